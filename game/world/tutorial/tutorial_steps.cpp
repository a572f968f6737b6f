/*
 * Keeps the tutorial as data: one table row per numbered step, built on first use and constant
 * after that. makeRows spells out the first-run steps field by field and leaves the hints, which
 * differ only in number, screen and texts, to hint(). Callers read the whole table through rows()
 * or a single step through find(). The tutorial system takes a step's kind, guide, keepInPlace,
 * analyticsEvent and hand from its row, so an edit here changes behaviour directly, while lifts
 * and then are notes for readers.
 */
#include "game/world/tutorial/tutorial_steps.h"

#include <algorithm>

namespace Galdora {

namespace {

using Kind = TutorialKind;
using Hand = TutorialHandPlace;
// Leaves the row's optional hand empty: isSetHand is then false, and showHand returns before it
// moves or shows the hand.
constexpr std::nullopt_t kNoHand = std::nullopt;
// Names for the two neighbouring bools of a row. Rows are filled by position, so with bare true
// and false a swapped guide and keepInPlace would still compile.
constexpr bool kGuide = true;
constexpr bool kNoGuide = false;
// With kInPlace, addNode records no parent and keeps the node's position numbers, so
// NodeObjects::putBack only detaches the node and returns false; the receiver of the close
// callback has to add it to its home again. With kMoved the parent is recorded and the position
// converted, so the node does not shift on screen.
constexpr bool kInPlace = true;
constexpr bool kMoved = false;

// A hint: texts only, with the guide, opened over the screen at any time.
TutorialStepRow hint(TutorialSteps step, const char* startedBy, std::vector<std::string> texts) {
    // Filled by position, so the values must follow the field order of TutorialStepRow. startedBy
    // is stored as a bare pointer and must live as long as the table, as a string literal does;
    // texts is this function's own copy and is moved in.
    return {step,    startedBy, Kind::TextsOnly, kGuide, kMoved, std::move(texts),
            kNoHand, "",        "none",          "none"};
}

// A new row needs a number not yet in use, because find stops at the first match and would never
// reach a second row. The kind decides how the step is started: TextsOnly rows need no nodes, the
// other kinds need the init overload that takes them. A hand belongs on a row that lifts nodes,
// since addNode is what calls showHand.
std::vector<TutorialStepRow> makeRows() {
    // For the hand of step 15 on a visible area 320 high, y is 320 * 0.5 - 73.35 = 86.65. Step 4
    // has share 1 and so hangs from the top edge: 320 - 65.13 = 254.87. Step 37 holds a format
    // with %d instead of a finished key, so it must be formatted before it is looked up.
    std::vector<TutorialStepRow> rows = {
        // clang-format off
        // step, started by, kind, guide, keep in place,
        //  texts, hand, analytics,
        //  lifts, then
        // The first-run road.
        {1, "MapScene", Kind::NodesTapToEnd, kNoGuide, kMoved,
         {}, kNoHand, "",
         "the have-an-account button the tutorial adds (it opens the migration code popup)",
         "the map starts step 2"},
        {2, "MapScene", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_STEP_TEXT_1", "TUT_STEP_TEXT_1_2"}, kNoHand, "tutorial_1",
         "none",
         "the map enables only the barracks"},
        {3, "InventoryScene", Kind::TextsThenWaitForNode, kGuide, kMoved,
         {"TUT_STEP_TEXT_2"}, kNoHand, "",
         "the rooster choice strip and the create button",
         "the create button starts the rooster creation; step 4 replaces this step"},
        {4, "InventoryScene", Kind::WaitForNode, kNoGuide, kMoved,
         {}, Hand{45.64f, 1, -65.13f}, "tutorial_2",
         "a copy of the resources bar's back button",
         "the back button returns to the map, which points at the campaign"},
        {5, "CampaignScene", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_STEP_TEXT_4", "TUT_STEP_TEXT_4_2"}, kNoHand, "",
         "none",
         "the player picks the level, whose popup opens the pre-fight screen"},
        {6, "FightSceneLoader", Kind::WaitForNode, kNoGuide, kMoved,
         {}, Hand{274.68f, 0, 62.33f}, "tutorial_3",
         "the fight button of the bottom panel",
         "the fight starts"},
        {7, "FightScene", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_STEP_WHEEL"}, kNoHand, "",
         "none",
         "time runs again"},
        {8, "FightScene", Kind::TextsThenTapToEnd, kGuide, kInPlace,
         {"TUT_STEP_RAGE"}, kNoHand, "",
         "the left rage bar background of the fight HUD",
         "the bar returns to the HUD, time runs, the engine resumes"},
        {9, "TutPatternActionPopup", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_STEP_PERFECT_HIT"}, kNoHand, "",
         "none",
         "the pattern popup goes on"},
        {10, "TutPatternActionPopup", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_STEP_COMBO"}, kNoHand, "",
         "none",
         "the pattern popup goes on"},
        {11, "TutPatternActionPopup", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_STEP_TEXT_7"}, kNoHand, "",
         "none",
         "the pattern popup goes on"},
        {12, "TutPatternActionPopup", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_STEP_TEXT_8"}, kNoHand, "",
         "none",
         "the pattern popup goes on"},
        {13, "TutPatternActionPopup", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_STEP_TEXT_9"}, kNoHand, "",
         "none",
         "the pattern popup goes on"},
        {14, "", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_STEP_TEXT_10"}, kNoHand, "",
         "none",
         "none"},
        {15, "GameEndingPopup", Kind::TextsThenTapToEnd, kGuide, kMoved,
         {"TUT_STEP_TEXT_11"}, Hand{262.66f, 0.5f, -73.35f}, "",
         "the rewards row",
         "the popup puts the row back and starts step 16"},
        {16, "GameEndingPopup", Kind::TextsThenTapToEnd, kGuide, kMoved,
         {"TUT_STEP_TEXT_12"}, Hand{262.66f, 0.5f, -73.35f}, "tutorial_4",
         "an empty marker 30 points from the right edge, 50 points above the middle",
         "the next tap on the ending popup opens the chest screen"},
        {17, "ChestScene", Kind::TextsThenWaitForNode, kGuide, kMoved,
         {"TUT_STEP_TEXT_13"}, Hand{184.06f, 0.5f, 48.61f}, "",
         "the first chest",
         "the chest's touch opens its confirm popup, which starts step 18"},
        {18, "ChestOpenConfirmPopup", Kind::WaitForNode, kNoGuide, kInPlace,
         {}, Hand{298.02f, 0.5f, -21.09f}, "",
         "the popup's action button, moved near the middle",
         "the chest is activated; the chest screen starts step 20"},
        // Guide only: no screen starts it.
        {19, "", Kind::TextsOnly, kGuide, kMoved,
         {}, kNoHand, "",
         "none",
         "none"},
        {20, "ChestScene", Kind::TextsThenWaitForNode, kGuide, kMoved,
         {"TUT_STEP_TEXT_16"}, Hand{184.06f, 0.5f, 48.61f}, "",
         "the first chest",
         "the chest's touch opens its confirm popup, which starts step 24"},
        // The second road: shop, barracks and repair.
        {21, "", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_AUTO_FIGHT"}, kNoHand, "",
         "none",
         "the map enables only the shop"},
        {22, "ShopScene", Kind::TextsThenWaitForNode, kGuide, kInPlace,
         {"TUT_AUTO_FIGHT"}, Hand{327.73f, 0, 196.33f}, "",
         "the chests category cell",
         "the cell opens the chest shop"},
        {23, "ShopChestsScene", Kind::TextsThenWaitForNode, kGuide, kMoved,
         {"TUT_AUTO_FIGHT", "TUT_CAMPAIGN_MAP"}, Hand{183.39f, 0, 196.91f}, "",
         "the first chest",
         "the chest opens its confirm popup"},
        {24, "ChestOpenConfirmPopup", Kind::WaitForNode, kNoGuide, kInPlace,
         {}, Hand{298.02f, 0.5f, -21.09f}, "",
         "the popup's action button",
         "the chest opens; leaving its opening popup ends the tutorial on the map"},
        {25, "ChestOpenConfirmPopup", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_AUTO_FIGHT"}, kNoHand, "",
         "none",
         "the close callback sends the purchase; the map starts step 26"},
        {26, "MapScene", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_AUTO_FIGHT"}, kNoHand, "",
         "none",
         "the map enables only the barracks"},
        {27, "InventoryScene", Kind::TextsThenTapToEnd, kGuide, kMoved,
         {"TUT_FIRST_CREATE_ROOSTER", "TUT_FIRST_CREATE_ROOSTER"}, Hand{253.34f, 0, 98.46f}, "",
         "the level number and the level label of the rooster details",
         "the barracks starts step 28"},
        {28, "InventoryScene", Kind::TextsThenTapToEnd, kNoGuide, kMoved,
         {"TUT_FIRST_CREATE_ROOSTER"}, Hand{429.3f, 0, 62.35f}, "",
         "the rooster stats of the bottom panel",
         "the barracks starts step 29"},
        {29, "InventoryScene", Kind::TextsThenWaitForNode, kGuide, kMoved,
         {"TUT_FIRST_CREATE_ROOSTER"}, Hand{129.97f, 0, 68.67f}, "",
         "the tutorial button of the bottom panel",
         "none"},
        {30, "InventoryPopup", Kind::TextsThenWaitForNode, kGuide, kMoved,
         {"TUT_AUTO_FIGHT", "TUT_AUTO_FIGHT"}, Hand{244.58f, 0, 137.6f}, "",
         "the child tagged 10011 of the first list item",
         "none"},
        {31, "RepairPanel", Kind::TextsThenWaitForNode, kGuide, kMoved,
         {"TUT_FIRST_CREATE_ROOSTER"}, Hand{173.35f, 0, 71.33f}, "",
         "the repair button",
         "the map starts step 32"},
        {32, "MapScene", Kind::TextsOnly, kGuide, kMoved,
         {"TUT_AUTO_FIGHT"}, kNoHand, "",
         "none",
         "the tutorial ends: default buildings, the nickname popup, the back button enabled"},
        // clang-format on
        // Hints.
        hint(34, "ArsenalScene", {"HINT_ARSENAL_1", "HINT_ARSENAL_2", "HINT_ARSENAL_3"}),
        hint(35, "InventoryScene",
             {"HINT_BARACKS_1", "HINT_BARACKS_2", "HINT_BARACKS_3", "HINT_BARACKS_4",
              "HINT_BARACKS_5", "HINT_BARACKS_6"}),
        hint(36, "LeaguePanel", {"HINT_ARENA_1", "HINT_ARENA_2", "HINT_ARENA_3"}),
        hint(37, "CampaignScene", {TutorialStepsTable::kCampaignHintFormat}),
        hint(38, "DailyLoginPanel", {"HINT_DAILY_LOGIN_1", "HINT_DAILY_LOGIN_2"}),
        hint(39, "TrainingScene", {"HINT_GYM_1", "HINT_GYM_2", "HINT_GYM_3"}),
        hint(40, "DungeoneScene",
             {"TUT_STEP_TEXT_17", "TUT_STEP_TEXT_18", "TUT_STEP_TEXT_19", "TUT_STEP_TEXT_20"}),
        hint(41, "DungeoneScene",
             {"TUT_STEP_TEXT_21", "TUT_STEP_TEXT_22", "TUT_STEP_TEXT_23", "TUT_STEP_TEXT_24"}),
        hint(42, "GDClanScene",
             {"HINT_GD_CLAN_1", "HINT_GD_CLAN_2", "HINT_GD_CLAN_3", "HINT_GD_CLAN_4"}),
        hint(43, "GDClanWarScene",
             {"HINT_GD_CLAN_WAR_1", "HINT_GD_CLAN_WAR_2", "HINT_GD_CLAN_WAR_3",
              "HINT_GD_CLAN_WAR_4", "HINT_GD_CLAN_WAR_5"}),
        hint(44, "FightSceneLoader",
             {"HINT_ONLINE_FIGHT_1", "HINT_ONLINE_FIGHT_2", "HINT_ONLINE_FIGHT_3"}),
    };
    return rows;
}

}  // namespace

// The function-local static is built once, even if several threads arrive together, and does not
// depend on the order in which other globals are set up. The table is const, so row pointers taken
// from it stay valid until static objects are destroyed at exit.
const std::vector<TutorialStepRow>& TutorialStepsTable::rows() {
    static const std::vector<TutorialStepRow> table = makeRows();
    return table;
}

// The result points into the shared table: the caller does not own it and must test it for null
// before reading.
const TutorialStepRow* TutorialStepsTable::find(TutorialSteps step) {
    const auto& table = rows();
    // Compares the step field instead of indexing, because numbers and positions part at the gap:
    // step 32 is at index 31, step 34 at index 32, and find(33) runs to the end.
    const auto it = std::find_if(table.begin(), table.end(),
                                 [step](const TutorialStepRow& row) { return row.step == step; });
    return it == table.end() ? nullptr : &*it;
}

}  // namespace Galdora
