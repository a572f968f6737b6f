/*
 * Builds the inventory bottom panel for its panel types and checks the main button, the item row,
 * the stat box and the tags that touches report. The fixture loads configuration, catalogue and
 * login data first, because what the panel shows depends on owned items, the default rooster, the
 * current gym room and the tutorial step. show() puts a panel into the scene and records the tags
 * its callback receives in a shared list. row() and buttonFrame() turn the built widgets into
 * short texts that can be compared with tables of expected results.
 */
#include "game/roosters/widgets/inventory_bottom_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/roosters/rooster_screens_test.h"

namespace {

using Galdora::InventoryBottomPanel;
using PanelType = InventoryBottomPanel::PanelType;

constexpr int64_t kRoosterId = 77;

// Equipped: an armour owned one level up (102), an armour and a weapon not owned (104, 202),
// an owned weapon (201) and an owned consumable (301).
std::string roosterJson(int64_t endOfTraining, int durability = 6) {
    // The raw string stops inside the "train" array so that both arguments become its fourth and
    // fifth elements. With end 0 and durability 6 the array reads [1, 2, 3, 0, 6, 0]. The id must
    // stay equal to kRoosterId, which the default-rooster cases rely on.
    return R"({"roosterRace": 1, "id": 77, "name": "Dotty", "levelInfo": [4, 10],
               "stats": [90, 9, 8, 7], "equipment": [102, 104, 0, 201, 202, 301],
               "train": [1, 2, 3, )" +
           std::to_string(endOfTraining) + ", " + std::to_string(durability) + ", 0]}";
}

class InventoryBottomPanelTest : public roosters_test::RoosterScreensTest {
  protected:
    void SetUp() override {
        RoosterScreensTest::SetUp();
        loadConfig();
        loadCatalogue();
        loadLogin();
    }
    // The panel gets a plain pointer, so the caller keeps the rooster alive while the panel is in
    // use.
    InventoryBottomPanel* show(PanelType type, Galdora::RoosterData* data, int gameType = 1) {
        InventoryBottomPanel* panel = InventoryBottomPanel::create(
            type, data, [this](int tag) { tags.push_back(tag); }, gameType);
        // EXPECT_NE rather than ASSERT_NE, because the ASSERT macros can only be used in functions
        // that return void. Hence the null check that follows and the possible null result.
        EXPECT_NE(panel, nullptr);
        if (panel) {
            panel->setPosition(engine::Vec2(240, 40));
            scene->addChild(panel);
        }
        return panel;
    }
    // The row's background, then the six slots: each as "tag picture [off]".
    static std::vector<std::string> row(const InventoryBottomPanel* panel) {
        std::vector<std::string> widgets;
        for (const engine::Node* child : panel->getItemRow()->getChildren()) {
            const auto* layout = dynamic_cast<const engine::ui::Layout*>(child);
            std::string text = std::to_string(layout->getTag());
            for (const engine::Node* content : layout->getChildren()) {
                const auto* picture = dynamic_cast<const engine::Sprite*>(content);
                // A sprite without a sprite frame is named by the file of its texture instead, so
                // both kinds of picture give a comparable name.
                text += " " + (picture->getSpriteFrame() ? picture->getSpriteFrame()->getName()
                                                         : picture->getTexture()->getFileName());
            }
            if (!layout->isEnabled()) {
                text += " off";
            }
            widgets.push_back(text);
        }
        return widgets;
    }
    static std::string buttonFrame(const InventoryBottomPanel* panel) {
        // The frame name is cut out of the text dump: 7 is the length of "normal=", and the name
        // ends at the next space or line break. If neither follows, the computed length is larger
        // than what is left and substr() stops at the end of the text. Without a "normal=" the
        // result is empty.
        const std::string tree = dump(panel->getButton());
        const size_t at = tree.find("normal=");
        return at == std::string::npos
                   ? ""
                   : tree.substr(at + 7, tree.find_first_of(" \n", at) - at - 7);
    }

    // Tags in the order the callback received them; a test that checks several panels clears the
    // list in between.
    std::vector<int> tags;
};

TEST_F(InventoryBottomPanelTest, TheMainButtonDependsOnTypeTrainingAndDefault) {
    struct Case {
        const char* what;
        PanelType type;
        int gameType;
        int tutorialStep;
        int room;
        int64_t endOfTraining;
        int64_t defaultId;
        // Expected: frame, tag, title, enabled; "" for no button.
        const char* frame;
        int tag;
        const char* title;
        bool enabled;
        bool tutorialButton;
    };
    // For an owned rooster, "Skip training" needs both a gym room and an end later than now: kNow
    // + 60 with room 2 qualifies, while kNow itself or room 0 does not. Otherwise the button is
    // "Make default", disabled when the default id is already 77. Fight panels pass over the
    // training state, as the "fight entry" case shows with room 2 and kNow + 60, and game type 12
    // changes the title to "Start training".
    const Case cases[] = {
        {"another rooster than the default", PanelType::OwnedRooster, 1, 0, 0, 0, 5,
         "IS_BlueButton.png", 0, " Make default ", true, false},
        {"the default rooster", PanelType::OwnedRooster, 1, 0, 0, 0, kRoosterId,
         "IS_BlueButton.png", 0, " Make default ", false, false},
        {"training with a gym room", PanelType::OwnedRooster, 1, 0, 2, kNow + 60, kRoosterId,
         "IS_OrangeButton.png", 1, " Skip training ", true, false},
        {"a stored end of training but no gym room", PanelType::OwnedRooster, 1, 0, 0, kNow + 60, 5,
         "IS_BlueButton.png", 0, " Make default ", true, false},
        {"training just over", PanelType::OwnedRooster, 1, 0, 2, kNow, 5, "IS_BlueButton.png", 0,
         " Make default ", true, false},
        {"first-run tutorial", PanelType::OwnedRooster, 1, 3, 0, 0, 5, "IS_BlueButton.png", 0,
         " Make default ", true, true},
        {"a rooster to create", PanelType::NewRooster, 1, 0, 0, 0, 5, "IS_Button.png", 8,
         " Create ", true, false},
        {"a rooster to create in the tutorial", PanelType::NewRooster, 1, 3, 0, 0, 5, "", 0, "",
         true, false},
        {"fight entry", PanelType::Fight, 4, 0, 2, kNow + 60, kRoosterId, "IS_OrangeButton.png", 2,
         " Fight ", true, false},
        {"pattern training", PanelType::Fight, 12, 0, 0, 0, 5, "IS_OrangeButton.png", 2,
         " Start training ", true, false},
        {"dungeon fight entry", PanelType::DungeonFight, 11, 0, 0, 0, 5, "IS_OrangeButton.png", 2,
         " Fight ", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Step, room and default id are set before show(), because nothing refreshes the panel
        // between its creation and the checks.
        user()->setTutorialStep(c.tutorialStep);
        training()->setCurrentRoomId(c.room);
        roosters()->setDefaultRoosterId(c.defaultId);
        auto dotty = rooster(roosterJson(c.endOfTraining));
        InventoryBottomPanel* panel = show(c.type, dotty.get(), c.gameType);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getTutorialButton() != nullptr, c.tutorialButton);
        // An empty frame name stands for "no button". The checks below would go through a null
        // pointer, so the case ends here after taking its panel out of the scene.
        if (!*c.frame) {
            EXPECT_EQ(panel->getButton(), nullptr);
            panel->removeFromParent();
            continue;
        }
        ASSERT_NE(panel->getButton(), nullptr);
        EXPECT_EQ(buttonFrame(panel), c.frame);
        EXPECT_EQ(panel->getButton()->getTag(), c.tag);
        EXPECT_NE(engine::NodeQuery::findByText(panel->getButton(), c.title), nullptr)
            << dump(panel->getButton());
        EXPECT_EQ(panel->getButton()->isEnabled(), c.enabled);
        panel->removeFromParent();
    }
}

TEST_F(InventoryBottomPanelTest, TheItemRowShowsOwnedItemsAndTheTagsOfEachType) {
    struct Case {
        PanelType type;
        int gameType;
        std::vector<std::string> row;
    };
    // The equipment [102, 104, 0, 201, 202, 301] as drawn: 102, 201 and 301 are owned and show
    // their own pictures. 104 is not owned and the third slot is empty, and both fall back to the
    // armour placeholder; 202 falls back to the weapon placeholder. The first entry is the row's
    // background, which has a tag but no picture.
    const std::vector<std::string> owned = {
        "4",
        "4 item_icons/helmet2.pvr.ccz",
        "5 IBP_Armor.png",
        "6 IBP_Armor.png",
        "3 item_icons/spear.pvr.ccz",
        "3 IBP_Weapon.png",
        "7 item_icons/no.pvr.ccz",
    };
    // Game type 12 leaves the two weapon slots enabled and turns the armour and consumable slots
    // off. The dungeon fight covers everything but the consumable with question marks and gives
    // the whole row tag 7.
    const Case cases[] = {
        {PanelType::OwnedRooster, 1, owned},
        {PanelType::Fight, 4, owned},
        {PanelType::Fight,
         12,
         {"4", "4 item_icons/helmet2.pvr.ccz off", "5 IBP_Armor.png off", "6 IBP_Armor.png off",
          "3 item_icons/spear.pvr.ccz", "3 IBP_Weapon.png", "7 item_icons/no.pvr.ccz off"}},
        {PanelType::DungeonFight,
         11,
         {"7", "7 IBP_QuestionMark.png", "7 IBP_QuestionMark.png", "7 IBP_QuestionMark.png",
          "7 IBP_QuestionMark.png", "7 IBP_QuestionMark.png", "7 item_icons/no.pvr.ccz"}},
    };
    auto dotty = rooster(roosterJson(0));
    for (const Case& c : cases) {
        // Joins type and game type into one number for the failure message, since the type alone
        // does not tell the two Fight cases apart.
        SCOPED_TRACE(static_cast<int>(c.type) * 100 + c.gameType);
        InventoryBottomPanel* panel = show(c.type, dotty.get(), c.gameType);
        EXPECT_EQ(row(panel), c.row) << dump(panel);
        panel->removeFromParent();
    }
    // A panel for a new rooster has no item row, so row() must not be called on it.
    InventoryBottomPanel* created = show(PanelType::NewRooster, dotty.get());
    EXPECT_EQ(created->getItemRow(), nullptr) << "a rooster to create wears nothing";
    EXPECT_EQ(created->getBackgroundSize(), engine::Size(300, 80));
}

TEST_F(InventoryBottomPanelTest, TouchesHandTheirTagsToTheOwner) {
    auto dotty = rooster(roosterJson(0));
    InventoryBottomPanel* panel = show(PanelType::Fight, dotty.get(), 12);
    // In game type 12 the six slots report 4, 4, 4, 3, 3, 4: the weapons give their own tag 3, and
    // the others end up at the background's tag 4. The two taps after the loop add 4 for the
    // background and 2 for the button.
    for (const engine::Node* slot : panel->getItemRow()->getChildren()) {
        // The first child is the background, not a slot.
        if (slot != panel->getItemRow()->getChildren().front()) {
            input.tap(onScreen(slot));
        }
    }
    // The row's background beside the slots, then the main button.
    const engine::Node* background = panel->getItemRow()->getChildren().front();
    input.tap(onScreen(background) - engine::Vec2(95, 0));
    input.tap(onScreen(panel->getButton()));
    // Pattern training: a dimmed slot passes its touch to the row's background.
    EXPECT_EQ(tags, (std::vector<int>{4, 4, 4, 3, 3, 4, 4, 2}));

    tags.clear();
    InventoryBottomPanel* inventory = show(PanelType::OwnedRooster, dotty.get());
    // The first panel is still in the scene at height 40, so this one is moved up to keep the taps
    // from landing on both.
    inventory->setPosition(engine::Vec2(240, 200));
    for (const engine::Node* slot : inventory->getItemRow()->getChildren()) {
        if (slot != inventory->getItemRow()->getChildren().front()) {
            input.tap(onScreen(slot));
        }
    }
    EXPECT_EQ(tags, (std::vector<int>{4, 5, 6, 3, 3, 7}));
}

TEST_F(InventoryBottomPanelTest, AnotherRoosterObjectRedrawsOnlyTheItems) {
    auto dotty = rooster(roosterJson(0));
    InventoryBottomPanel* panel = show(PanelType::OwnedRooster, dotty.get());
    auto copy = std::make_unique<Galdora::RoosterData>();
    ASSERT_TRUE(copy->initWithRoosterData(dotty.get()));
    // Emptied slots and a changed HP make the copy differ from the original in both places, so the
    // checks can tell which parts were redrawn: the row turns to placeholders while the HP label
    // stays at 90.
    copy->setAssignedItems({0, 0, 0, 0, 0, 0});
    copy->setRoosterStat(Galdora::RoosterStat::HP, 500);
    panel->changeRoosterData(copy.get());
    EXPECT_EQ(row(panel)[1], "4 IBP_Armor.png");
    EXPECT_EQ(row(panel)[6], "7 IBP_Consumable.png");
    EXPECT_EQ(panel->getRoosterStats()->getValueLabel(Galdora::RoosterStat::HP)->getString(),
              " 90 ")
        << "the stat box keeps the rooster it was built with";
    // Null is accepted, and the row keeps its background and six slots.
    panel->changeRoosterData(nullptr);
    EXPECT_EQ(row(panel).size(), 7u);

    panel->setFightButtonBright(false);
    EXPECT_FALSE(panel->getFightButtonIsBright());
    panel->setButtonEnable(false);
    EXPECT_FALSE(panel->getButton()->isEnabled());
}

TEST_F(InventoryBottomPanelTest, StatBoxAndDurability) {
    auto dotty = rooster(roosterJson(0, 6));
    InventoryBottomPanel* panel = show(PanelType::OwnedRooster, dotty.get());
    EXPECT_EQ(panel->getRoosterStats()->getPosition(), engine::Vec2(-12.43f, 30.5f));
    EXPECT_EQ(
        panel->getRoosterStats()->getValueLabel(Galdora::RoosterStat::Strength)->getPosition(),
        engine::Vec2(161.95f, 1.14f));
    // The boost is the first element of the "train" array, 1, and shows because the durability of
    // 6 is not used up.
    EXPECT_EQ(panel->getRoosterStats()->getBoostText(Galdora::RoosterStat::Strength), "+1");
    const auto* durability = engine::NodeQuery::findByName(panel, "durability");
    ASSERT_NE(durability, nullptr);
    EXPECT_EQ(durability->getDisplayText(), " 6 ");

    // The same rooster in a panel for a new rooster: the boost exists in the data but is hidden,
    // and no durability node is built.
    InventoryBottomPanel* created = show(PanelType::NewRooster, dotty.get());
    EXPECT_FALSE(
        created->getRoosterStats()->getBoostLabel(Galdora::RoosterStat::Strength)->isVisible());
    EXPECT_EQ(created->getButton()->getPosition(), engine::Vec2(150, 67.14f));
    EXPECT_EQ(engine::NodeQuery::findByName(created, "durability"), nullptr);

    // A null rooster or a type value of 4 makes create() return null, so callers have to check the
    // result.
    EXPECT_EQ(InventoryBottomPanel::create(PanelType::Fight, nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(InventoryBottomPanel::create(static_cast<PanelType>(4), dotty.get(), nullptr, 1),
              nullptr);
}

TEST_F(InventoryBottomPanelTest, RaceMaxHpReadsTheServerList) {
    // Indexed by race. Races 1 to 4 have an entry; 0 and 5 lie just outside the list and give 0.
    const std::vector<int> expected = {0, 100, 110, 120, 130, 0};
    for (int race = 0; race <= 5; ++race) {
        EXPECT_EQ(InventoryBottomPanel::getRaceMaxHp(race), expected[race]) << race;
    }
}

}  // namespace
