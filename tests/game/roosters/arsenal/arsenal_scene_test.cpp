/*
 * Checks the arsenal screen: how owned and missing items are grouped into table rows, how the
 * table, slider and cards react, and how the screen is opened, refreshed and left on a log-out. A
 * test sets the inventory, and in pick mode the accepted rarities too, before the screen is
 * created, because the rows are built from them. The row model is compared as text, and the cells
 * are then scrolled into view, since the table only has cells for the rows it shows. Taps on cards
 * lead either to a repair panel or, in pick mode, to the callback.
 */
#include "game/roosters/arsenal/arsenal_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/services/service_hooks.h"
#include "game/roosters/arsenal/arsenal_item_card.h"
#include "game/roosters/arsenal/arsenal_test.h"
#include "game/roosters/arsenal/repair_panel.h"

namespace {

using Galdora::ArsenalItemCard;
using Galdora::ArsenalScene;

// Owned: four weapons (a full row) and the helmet at level 2 (its member 102).
constexpr const char* kFourWeaponsAndHelmet =
    "[201, 1, 20, 0, 0], [202, 1, 10, 0, 0], [203, 1, 20, 0, 0], [204, 1, 20, 0, 0],"
    "[101, 2, 12, 0, 0]";
// Owned: five weapons and no armour.
constexpr const char* kFiveWeapons =
    "[201, 1, 20, 0, 0], [202, 1, 10, 0, 0], [203, 1, 20, 0, 0], [204, 1, 20, 0, 0],"
    "[205, 1, 20, 0, 0]";

// Helpers to open the screen, print its rows and reach a card by row and column. Those that scroll
// leave the table where the row was found, so a test that cares about the offset has to set it
// afterwards.
class ArsenalSceneTest : public arsenal_test::ArsenalTest {
  protected:
    ArsenalScene* show(ArsenalScene::PickCallback pick = {}) {
        ArsenalScene* screen = ArsenalScene::create(std::move(pick));
        // ASSERT macros cannot be used in a function that returns a value, so a failed creation is
        // recorded here and the caller has to test the pointer.
        EXPECT_NE(screen, nullptr);
        if (screen) {
            scene->addChild(screen);
            // The background drops in and the table turns flat.
            frames.runFrames(150);
        }
        return screen;
    }
    // One line per row: "index kind: data".
    static std::vector<std::string> dumpRows(const ArsenalScene* screen) {
        std::vector<std::string> lines;
        const auto& rows = screen->getRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            // The kind is printed as its number, so the expected texts also fix the order of the
            // enum: 0 is a section header, 1 owned items, 2 other items and 3 a level title.
            std::string line =
                std::to_string(i) + " " + std::to_string(static_cast<int>(rows[i].kind)) + ":";
            for (const int value : rows[i].data) {
                line += " " + std::to_string(value);
            }
            lines.push_back(line);
        }
        return lines;
    }
    // The ids on the visible cards of the table's cell at an index, or "-" for none.
    static std::string cellIds(ArsenalScene* screen, long index) {
        // The table returns null for a row that is scrolled out of view, which is why callers go
        // through showRow first.
        engine::ui::TableViewCell* cell = screen->getTable()->cellAtIndex(index);
        if (!cell) {
            return "-";
        }
        std::string ids;
        for (int column = 0; column < ArsenalScene::kCardsPerRow; ++column) {
            auto* card = dynamic_cast<ArsenalItemCard*>(
                cell->getChildByTag(ArsenalScene::kFirstCardTag + column));
            // A row with fewer items can sit in a reused cell whose spare cards are hidden, so
            // hidden cards must not be counted.
            if (card && card->isVisible()) {
                ids += (ids.empty() ? "" : " ") + std::to_string(card->getItemId());
            }
        }
        return ids;
    }
    // Scrolls the table from its top until the row's cell is shown; false when it never is.
    static bool showRow(ArsenalScene* screen, long index) {
        // The smallest offset shows the top of the list and the largest its end. With limits -120
        // and 0 the offsets tried are -120, -70, -20 and 0: the last step is clamped so that the
        // end is tested too. When the rows are shorter than the table, top is already past bottom
        // and a single try is made.
        engine::ui::TableView* table = screen->getTable();
        const float top = table->minContainerOffset().y;
        const float bottom = table->maxContainerOffset().y;
        for (float y = top;; y += 50) {
            table->setContentOffset(engine::Vec2(0, std::min(y, bottom)));
            if (table->cellAtIndex(index)) {
                return true;
            }
            if (y >= bottom) {
                return false;
            }
        }
    }
    // The texts of every row, scrolled through from the top.
    static std::string allRowsTree(ArsenalScene* screen) {
        std::string tree;
        for (long index = 0; index < screen->numberOfCellsInTableView(screen->getTable());
             ++index) {
            // Rows are printed one at a time, because no single offset need have a cell for each
            // of them. A row that never shows adds nothing, which then fails the caller's search
            // for its title.
            if (showRow(screen, index)) {
                tree += dump(screen->getTable()->cellAtIndex(index));
            }
        }
        return tree;
    }
    // Null means that the row never came into view or has no card in that column. A hidden card is
    // still returned, so callers pick columns they know to be filled.
    static ArsenalItemCard* cardOf(ArsenalScene* screen, long index, int column) {
        if (!showRow(screen, index)) {
            return nullptr;
        }
        engine::ui::TableViewCell* cell = screen->getTable()->cellAtIndex(index);
        return cell ? dynamic_cast<ArsenalItemCard*>(
                          cell->getChildByTag(ArsenalScene::kFirstCardTag + column))
                    : nullptr;
    }
};

TEST_F(ArsenalSceneTest, RowsGroupOwnedItemsByTypeAndTheRestByLevelWithoutGaps) {
    struct Case {
        const char* what;
        const char* inventory;
        std::vector<std::string> rows;
    };
    // Nine missing items of level 3 split into rows of 4, 4 and 1. The texts start with the row
    // index, so this tail only fits after exactly seven rows.
    const std::vector<std::string> notOwnedFromLevel3 = {
        "7 3: 3",   "8 2: 221 222 223 224", "9 2: 225 226 227 228", "10 2: 229", "11 3: 12",
        "12 2: 231"};
    // Owning member 102 also takes its base 101 off the list still to find, so the first case has
    // only 105 and 205 at level 1. Owned weapons are not in id order: 202 comes before 201.
    const Case cases[] = {
        {"four weapons fill one row, the owned member of the helmet stands for it",
         kFourWeaponsAndHelmet,
         {"0 0: 1", "1 1: 202 201 203 204", "2 0: 2", "3 1: 102", "4 0: 3", "5 3: 1",
          "6 2: 105 205"}},
        {"five weapons give a row of four and a row of one; no armour, no armour rows",
         kFiveWeapons,
         {"0 0: 1", "1 1: 202 201 203 204", "2 1: 205", "3 0: 2", "4 0: 3", "5 3: 1",
          "6 2: 101 105"}},
        {"nothing owned: three headers, then every base item still to find",
         "",
         {"0 0: 1", "1 0: 2", "2 0: 3", "3 3: 1", "4 2: 101 105 201 202", "5 2: 203 204 205",
          "6 3: 3", "7 2: 221 222 223 224", "8 2: 225 226 227 228", "9 2: 229", "10 3: 12",
          "11 2: 231"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        own(c.inventory);
        ArsenalScene* screen = show();
        ASSERT_NE(screen, nullptr);
        std::vector<std::string> expected = c.rows;
        // The first two cases end at row 6 and get the shared tail, which makes 13 rows; the last
        // case has 12 of its own and is left as it is.
        if (expected.size() == 7) {
            expected.insert(expected.end(), notOwnedFromLevel3.begin(), notOwnedFromLevel3.end());
        }
        EXPECT_EQ(dumpRows(screen), expected);
        EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTable()),
                  static_cast<long>(expected.size()));

        // Item rows are 110 high and the others 40. In the first case 7 item rows and 6 others
        // make 770 + 240 = 1010, and the scroll range is what exceeds the height of the table.
        float height = 0;
        for (const auto& row : screen->getRows()) {
            const bool items = row.kind == ArsenalScene::RowKind::OwnedItems ||
                               row.kind == ArsenalScene::RowKind::OtherItems;
            height += items ? 110 : 40;
        }
        EXPECT_FLOAT_EQ(screen->getScrollRange(),
                        height - screen->getTable()->getContentSize().height);

        // Every row is reachable: scrolled to, each item row shows its cards.
        for (size_t index = 0; index < expected.size(); ++index) {
            // Headers and level titles have no cards to compare. For item rows the text after ": "
            // is the same list of ids that cellIds builds, so one expected string checks both the
            // model and the cells.
            const auto& row = screen->getRows()[index];
            if (row.kind != ArsenalScene::RowKind::OwnedItems &&
                row.kind != ArsenalScene::RowKind::OtherItems) {
                continue;
            }
            ASSERT_TRUE(showRow(screen, static_cast<long>(index))) << index;
            EXPECT_EQ(cellIds(screen, static_cast<long>(index)),
                      expected[index].substr(expected[index].find(':') + 2))
                << index;
        }
        // The screen has to leave before the next case changes the inventory, or two arsenals
        // would share the scene.
        screen->removeFromParent();
        frames.tick();
    }
}

TEST_F(ArsenalSceneTest, HeadersAndLevelRowsCarryTheirTitles) {
    own(kFourWeaponsAndHelmet);
    ArsenalScene* screen = show();
    ASSERT_NE(screen, nullptr);
    const std::string tree = allRowsTree(screen);
    // The blanks around each title make the match exact: " LEVEL 1 " is not found inside " LEVEL
    // 12 ", which is also a row here.
    EXPECT_NE(tree.find(" My weapons "), std::string::npos) << tree;
    EXPECT_NE(tree.find(" My armour "), std::string::npos);
    EXPECT_NE(tree.find(" Still to find "), std::string::npos);
    EXPECT_NE(tree.find(" LEVEL 1 "), std::string::npos);
}

TEST_F(ArsenalSceneTest, PickModeListsOnlyOwnedItemsOfTheClansRaritiesAndHandsTheBaseId) {
    own(kFourWeaponsAndHelmet);
    struct Case {
        std::vector<int> rarities;
        std::vector<std::string> rows;
        int pickedColumnRow;
        int expectedPick;
    };
    // A row of -1 marks a case without any item to pick. Section rows stay even when they have no
    // items, so the empty rarity list still gives three.
    const Case cases[] = {
        // Common (201) and epic (203) weapons; no armour of those.
        {{1, 4}, {"0 0: 1", "1 1: 201 203", "2 0: 2", "3 0: 3"}, 1, 201},
        // Rare: the sword and the helmet, whose member 102 hands its class base 101.
        {{2}, {"0 0: 1", "1 1: 202", "2 0: 2", "3 1: 102", "4 0: 3"}, 3, 101},
        // A clan that accepts nothing known lists no items at all.
        {{}, {"0 0: 1", "1 0: 2", "2 0: 3"}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        // The hook has to be in place before show(), as the rows are filtered while the screen is
        // built. The lambda keeps its own copy of the list.
        Galdora::ServiceHooks::get().clanDonateTypes = [rarities = c.rarities] { return rarities; };
        // The key starts as true so that the pick has something to change. Its read below defaults
        // to true as well, so only a stored false passes.
        engine::KeyValueStore::getInstance()->setBoolForKey(ArsenalScene::kDonateCompleteKey, true);
        std::vector<int> picks;
        // The callback writes to a local vector by reference; the screen is removed at the end of
        // the pass, before that vector dies.
        ArsenalScene* screen = show([&picks](int id) { picks.push_back(id); });
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->isPickMode());
        EXPECT_EQ(dumpRows(screen), c.rows);
        // The not-owned header is left out.
        ASSERT_TRUE(showRow(screen, static_cast<long>(c.rows.size()) - 1));
        engine::ui::TableViewCell* last =
            screen->getTable()->cellAtIndex(static_cast<long>(c.rows.size()) - 1);
        ASSERT_NE(last, nullptr);
        // The third section keeps its row in the model, but in pick mode its cell must have no
        // header node.
        EXPECT_EQ(last->getChildByName(ArsenalScene::kHeaderName), nullptr);
        if (c.pickedColumnRow >= 0) {
            ArsenalItemCard* card = cardOf(screen, c.pickedColumnRow, 0);
            ASSERT_NE(card, nullptr);
            screen->buyCallback(card->getButton());
            // The card shows member 102, yet the callback gets 101: a pick is named by the base of
            // its class, whatever level the player owns. Item 201 is its own base and comes back
            // unchanged.
            EXPECT_EQ(picks, std::vector<int>{c.expectedPick});
            EXPECT_FALSE(engine::KeyValueStore::getInstance()->getBoolForKey(
                ArsenalScene::kDonateCompleteKey, true));
        }
        screen->removeFromParent();
        frames.tick();
    }
}

TEST_F(ArsenalSceneTest, AnOwnedCardOpensItsRepairPanelAndANotOwnedOneDoesNothing) {
    own(kFourWeaponsAndHelmet);
    ArsenalScene* screen = show();
    ASSERT_NE(screen, nullptr);
    // The search runs anew on each call, so a panel opened after this point is found.
    auto panels = [screen] { return engine::NodeQuery::findAllOf<Galdora::RepairPanel>(screen); };

    // Row 6 holds 105 and 205, neither owned.
    ArsenalItemCard* notOwned = cardOf(screen, 6, 1);
    ASSERT_NE(notOwned, nullptr);
    ASSERT_EQ(notOwned->getItemId(), 205);
    // The callback is called directly, so the result does not depend on whether the greyed button
    // accepts touches. The screen itself has to ignore an item that is not owned.
    screen->buyCallback(notOwned->getButton());
    EXPECT_TRUE(panels().empty());

    // The owned helmet, by a tap on its card.
    ArsenalItemCard* helmet = cardOf(screen, 3, 0);
    ASSERT_NE(helmet, nullptr);
    tap(helmet->getButton());
    ASSERT_EQ(panels().size(), 1u);
    // The panel gets the member the player owns, not the class base that a pick would hand over.
    EXPECT_EQ(panels()[0]->getItem()->getId(), 102);
}

TEST_F(ArsenalSceneTest, ALogOutReplyWhileARepairRunsPurgesTheItemsOnlyOnceTheScreensHaveLeft) {
    prepareLogOut();
    // The helmet is in repair for ten more minutes: its panel counts down each second.
    own("[201, 1, 20, 0, 0], [202, 1, 10, 0, 0], [203, 1, 20, 0, 0], [204, 1, 20, 0, 0],"
        "[101, 2, 12, 0, " +
        std::to_string(kNow + 600) + "]");
    // The last number of the helmet's tuple is the time its repair ends, 600 s after the fixture's
    // clock, so the repair is still running throughout this test.
    ArsenalScene* screen = show();
    ASSERT_NE(screen, nullptr);
    ArsenalItemCard* helmet = cardOf(screen, 3, 0);
    ASSERT_NE(helmet, nullptr);
    tap(helmet->getButton());
    const auto panels = engine::NodeQuery::findAllOf<Galdora::RepairPanel>(screen);
    ASSERT_EQ(panels.size(), 1u);
    frames.runFrames(40);
    ASSERT_EQ(panels[0]->getBoxState(), Galdora::RepairState::Repairing);
    // The reply must be scripted before the request is sent. It is a 200, so the log-out has to be
    // recognised from its message rather than from the status.
    script("/shop/upgrade", Reply::of(200, R"({"msg": "LOGOUT"})"));
    rapidjson::Document body(rapidjson::kObjectType);
    panels[0]->sendRequest(Galdora::RepairPanel::kUpgradeApi, body, true);
    // Two seconds take in at least one tick of the panel's countdown, so items purged while the
    // panel was still on the scene would be read after they were gone.
    frames.runSeconds(2);
    expectLoggedOut();
    // The owned helmet is the proof that the purge did happen in the end, and not merely that it
    // was put off.
    EXPECT_EQ(inventory()->getUserItem(102), nullptr);
}

TEST_F(ArsenalSceneTest, TheSliderAndTheTableFollowEachOther) {
    own(kFourWeaponsAndHelmet);
    ArsenalScene* screen = show();
    ASSERT_NE(screen, nullptr);
    const float range = screen->getScrollRange();
    ASSERT_GT(range, 0);
    engine::ui::TableView* table = screen->getTable();
    engine::ui::Slider* slider = screen->getSlider();

    // The slider runs from 0 at the top of the list to 1000 at its end, while the offset runs from
    // -range to 0. So 250 gives -range * (1 - 0.25). Setting the percentage does not report a
    // change here, so the callback is called by hand.
    slider->setPercent(250);
    screen->sliderCallback(slider, engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -range * 0.75f);

    // In the other direction moving the table is enough: the scroll itself updates the slider,
    // with -range giving 0 and half the range 500.
    table->setContentOffset(engine::Vec2(0, -range));
    EXPECT_EQ(slider->getPercent(), 0);
    table->setContentOffset(engine::Vec2(0, -range / 2));
    EXPECT_EQ(slider->getPercent(), 500);
}

TEST_F(ArsenalSceneTest, RowsNoTallerThanTheTableKeepTheSliderFull) {
    own(kFourWeaponsAndHelmet);
    // Accepting rarity 1 alone leaves item 201 and the three section rows, 110 + 3 * 40 = 230
    // high, which fits in the table.
    Galdora::ServiceHooks::get().clanDonateTypes = [] { return std::vector<int>{1}; };
    ArsenalScene* screen = show([](int) {});
    ASSERT_NE(screen, nullptr);
    ASSERT_LE(screen->getScrollRange(), 0);
    engine::ui::Slider* slider = screen->getSlider();
    // Starting from 100 makes the reset to 1000 visible. With a range of 0 or less an offset gives
    // no usable percentage, so full is the fixed answer.
    slider->setPercent(100);
    screen->scrollViewDidScroll(screen->getTable());
    EXPECT_EQ(slider->getPercent(), 1000);
    const engine::Vec2 offset = screen->getTable()->getContentOffset();
    // The slider must not move the table either, since there is nowhere to scroll to.
    screen->sliderCallback(slider, engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
    EXPECT_EQ(screen->getTable()->getContentOffset(), offset);
}

TEST_F(ArsenalSceneTest, ClosingAPopupRebuildsTheRowsAndKeepsTheScrollPlace) {
    own(kFiveWeapons);
    ArsenalScene* screen = show();
    ASSERT_NE(screen, nullptr);
    screen->getTable()->setContentOffset(engine::Vec2(0, -100));
    // A new armour arrives while a popup is open.
    inventory()->addItemCount(105, 1);
    // Item 105 gets an armour row at index 4, where the third header stood, and leaves the level 1
    // row, which still holds 101. The rows grow by 110 in all, yet the raw offset of -100 has to
    // survive the reload.
    screen->refreshPopup();
    EXPECT_EQ(dumpRows(screen)[4], "4 1: 105");
    EXPECT_FLOAT_EQ(screen->getTable()->getContentOffset().y, -100);
}

TEST_F(ArsenalSceneTest, TheSceneOpenerPushesTheArsenalAndTheBarMovesOntoIt) {
    own(kFiveWeapons);
    Galdora::RoosterServices::installScreenOpeners();
    std::vector<Galdora::ScreenOpenerCall> calls;
    Galdora::ScreenOpenerLog::setRecorder(
        [&calls](const Galdora::ScreenOpenerCall& call) { calls.push_back(call); });
    // The opener is called after the recorder is set, because the bar and hint calls are made
    // while the arsenal is being opened and would otherwise be missed.
    Galdora::ScreenOpeners::get().arsenalScene();
    // The running scene changes as frames pass, not inside the opener call, so it is read only
    // after them.
    frames.runFrames(2);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, scene);
    EXPECT_EQ(engine::NodeQuery::findAllOf<ArsenalScene>(running).size(), 1u);
    bool barMoved = false;
    bool hint = false;
    for (const auto& call : calls) {
        // Any one matching call is enough; other recorded calls and their order do not matter. All
        // the arguments have to match, with objects logged simply as "object".
        barMoved |= call.name == "topBar" &&
                    call.arguments == std::vector<std::string>{"object", "true", "true", "true"};
        hint |= call.name == "hintButton" &&
                call.arguments == std::vector<std::string>{"object", "object", "34", "2"};
    }
    EXPECT_TRUE(barMoved);
    EXPECT_TRUE(hint);
    // The recorder refers to the local vector, so it has to be cleared before that vector goes out
    // of scope.
    Galdora::ScreenOpenerLog::setRecorder({});
}

}  // namespace
