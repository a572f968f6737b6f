/*
 * Tests the barracks' item panel, first the plain layout of its rows and then the live panel. The
 * live tests open it on a working copy of a stored rooster, hand cards to its item callback and
 * read the result from the copy's six equipment slots. Three recorders show what the panel told
 * its opener: dones gets the save request when closing starts, closes gets an entry after the
 * slide-out, and itemChanges counts the changes to the slots. Refused touches must leave both the
 * slots and that count as they were.
 */
#include "game/roosters/barracks/inventory_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/roosters/barracks/barracks_test.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/widgets/inventory_bottom_panel.h"

namespace {

using Galdora::InventoryCell;
using Galdora::InventoryPanel;
using Galdora::InventoryRows;
using Galdora::RoosterData;

// The fixture owns the copy and the panel points to it, so the copy has to stay alive while its
// panel is used. The stored rooster is not touched by these tests, which keeps each opening at the
// fixture's equipment.
class InventoryPanelTest : public barracks_test::BarracksTest {
  protected:
    // A panel on a working copy of the player's rooster of the race, pushed on a screen of the
    // scene and slid in.
    InventoryPanel* open(int tab, Galdora::Race race, int gameType = 1) {
        copy = std::make_unique<RoosterData>();
        copy->initWithRoosterData(roosters()->getRoosterDataByRace(race));
        screen = Galdora::LayerExtension::create();
        scene->addChild(screen);
        InventoryPanel* panel = InventoryPanel::create(
            tab, copy.get(),
            [this](bool itemPanel, bool newRooster) {
                // The first flag marks an item panel, so a close here is expected as {true,
                // false}.
                closes.push_back({itemPanel, newRooster});
            },
            [this](bool save) { dones.push_back(save); }, [this] { ++itemChanges; }, gameType);
        EXPECT_NE(panel, nullptr);
        // Names of frames that were asked for but not found while the panel was built. Each
        // becomes a failure of its own, so a wrong image name shows up in any test that opens the
        // panel.
        for (const auto& name : engine::SpriteFrameCache::getInstance()->getMissedFrameNames()) {
            ADD_FAILURE() << "missed " << name;
        }
        if (panel) {
            // From here on the screen keeps the panel alive. A test that looks at the panel after
            // it has closed holds a counted reference of its own.
            screen->pushPopup(panel);
            panel->openThis();
            frames.runFrames(40);
        }
        return panel;
    }
    // Calls the callback with the card as the sender, so no touch position is involved.
    static void touch(InventoryPanel* panel, int itemId) {
        panel->itemCallback(card(panel, itemId));
    }

    std::unique_ptr<RoosterData> copy;
    Galdora::LayerExtension* screen = nullptr;
    std::vector<std::pair<bool, bool>> closes;
    // One entry for each done call, true when the panel asks for the equipment to be saved.
    std::vector<bool> dones;
    int itemChanges = 0;
};

// Catalogue items of the fixture by id, as the inventory's groups hold them.
std::vector<Galdora::RoosterShopItem*> items(std::initializer_list<int> ids) {
    // The order of the ids is kept, and the expected rows rely on it.
    std::vector<Galdora::RoosterShopItem*> list;
    for (int id : ids) {
        list.push_back(
            Galdora::ShopSystem::getInstance()->getItemById<Galdora::RoosterShopItem>(id));
    }
    return list;
}

// Three items in group 1 give a header, the row 501 and 502, the row 503 and an empty row: four
// rows and a height of 24 + 3 * 54 = 186. The empty row comes once, after the last group, and an
// inventory with nothing in it has no rows at all.
TEST_F(InventoryPanelTest, RowsPutAHeaderAboveEachGroupAndTwoItemsPerRowEndingInAnEmptyRow) {
    struct Case {
        const char* name;
        Galdora::InventorySystem::ItemsByKey groups;
        std::vector<std::string> rows;  // "H<key>" or "I" with the ids
    };
    const std::vector<Case> cases = {
        {"three in one group", {{1, items({501, 502, 503})}}, {"H1", "I501,502", "I503", "I"}},
        {"two groups",
         {{1, items({501})}, {4, items({502, 503})}},
         {"H1", "I501", "H4", "I502,503", "I"}},
        {"an empty group is left out", {{1, {}}, {2, items({501, 502})}}, {"H2", "I501,502", "I"}},
        {"nothing owned", {}, {}},
    };
    for (const Case& c : cases) {
        const InventoryRows rows = InventoryRows::build(c.groups);
        std::vector<std::string> shown;
        float height = 0;
        for (const auto& [row, kind] : rows.kinds) {
            // The rows have to be numbered from 0 without gaps, since the table asks for them by
            // index.
            EXPECT_EQ(row, static_cast<int>(shown.size())) << c.name;
            if (kind.first == InventoryRows::Header) {
                shown.push_back("H" + std::to_string(kind.second));
                height += 24;
                continue;
            }
            std::string text = "I";
            // The closing empty row may have no entry among the items, so the lookup can end at
            // end(); the loop condition tests for that before it reads the list.
            const auto ids = rows.items.find(row);
            for (size_t i = 0; ids != rows.items.end() && i < ids->second.size(); ++i) {
                text += (i ? "," : "") + std::to_string(ids->second[i]);
            }
            shown.push_back(text);
            height += 54;
        }
        EXPECT_EQ(shown, c.rows) << c.name;
        EXPECT_EQ(rows.count(), static_cast<int>(c.rows.size())) << c.name;
        EXPECT_FLOAT_EQ(rows.height(), height) << c.name;
    }
}

// Weapons use slots 3 and 4. Race 2 starts with both free, so 501 and 502 fill them, and 503 then
// replaces 501 in slot 3 because slot 4 was filled last.
TEST_F(InventoryPanelTest, NewWeaponsFillAFreeSlotFirstAndOtherwiseAlternate) {
    InventoryPanel* panel = open(InventoryPanel::Weapon, 2);
    ASSERT_NE(panel, nullptr);
    touch(panel, 501);
    EXPECT_EQ(slots(*copy), (std::vector<int>{0, 0, 0, 501, 0, 0}));
    touch(panel, 502);
    EXPECT_EQ(slots(*copy), (std::vector<int>{0, 0, 0, 501, 502, 0}));
    touch(panel, 503);
    EXPECT_EQ(slots(*copy), (std::vector<int>{0, 0, 0, 503, 502, 0}));
    // A touched weapon already worn comes off, from whichever slot holds it.
    touch(panel, 502);
    EXPECT_EQ(slots(*copy), (std::vector<int>{0, 0, 0, 503, 0, 0}));
    // Slot 3 filled and 4 free: the next goes to 4 whatever the switch held.
    touch(panel, 501);
    EXPECT_EQ(slots(*copy), (std::vector<int>{0, 0, 0, 503, 501, 0}));
    // Each of the five touches changed the slots, the removal included.
    EXPECT_EQ(itemChanges, 5);
    EXPECT_TRUE(errors.empty());
}

TEST_F(InventoryPanelTest, ArmourReplacesItsSubtypeAndConsumablesToggle) {
    InventoryPanel* panel = open(InventoryPanel::Helmet, 1);
    ASSERT_NE(panel, nullptr);
    // Checks the starting equipment first: the next touch is to replace a worn helmet, not to fill
    // an empty slot.
    ASSERT_EQ(slots(*copy), (std::vector<int>{511, 0, 0, 501, 0, 0}));
    touch(panel, 512);
    EXPECT_EQ(slots(*copy)[0], 512);
    touch(panel, 512);
    EXPECT_EQ(slots(*copy)[0], 0);
    panel->changeTab(InventoryPanel::Consumable);
    touch(panel, 521);
    EXPECT_EQ(slots(*copy)[5], 521);
    touch(panel, 521);
    EXPECT_EQ(slots(*copy)[5], 0);
    // On and off for the helmet, on and off for the potion. Replacing 511 with 512 counts as one
    // change, not two.
    EXPECT_EQ(itemChanges, 4);
}

TEST_F(InventoryPanelTest, RefusalsShowOneMessageInTheirOrderAndChangeNothing) {
    struct Case {
        const char* name;
        int itemId;
        std::function<void()> setUp;
        const char* message;
    };
    // The first four cases meet one refusal each. The last three make two apply at once and so fix
    // the order: uses and repair come before the race, and the race before the level.
    const std::vector<Case> cases = {
        {"no uses left", 506, [] {}, "Repair this item first"},
        {"under repair", 507, [] {}, "This item is being repaired"},
        {"another race", 504, [] {}, "Not for this race"},
        {"level too low", 505, [] {}, "Your level is too low"},
        {"no uses before the race", 504,
         [] { inventory()->getInvetoryItemData(504)->setRemainingUses(0); },
         "Repair this item first"},
        {"repair before the race", 504,
         [] { inventory()->getInvetoryItemData(504)->repairItem(600); },
         "This item is being repaired"},
        {"the race before the level", 504, [] { user()->level = 0; }, "Not for this race"},
    };
    for (const Case& c : cases) {
        InventoryPanel* panel = open(InventoryPanel::Weapon, 2);
        ASSERT_NE(panel, nullptr);
        // Runs after the panel is open, so the refusal has to come from the item's state at the
        // touch and not from what was read at opening.
        c.setUp();
        errors.clear();
        itemChanges = 0;
        touch(panel, c.itemId);
        EXPECT_EQ(errors, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(slots(*copy), std::vector<int>(6, 0)) << c.name;
        EXPECT_EQ(itemChanges, 0) << c.name;
        // The next case starts from the fixture's records again.
        user()->level = 10;
        // Reading the inventory again undoes the changed uses and the started repair; without it
        // item 504 would carry them into the next case.
        ASSERT_TRUE(inventory()->init(roosterFixture("barracks/login.json")["data"]));
    }
}

TEST_F(InventoryPanelTest, CardsShowTheLockAndStatusMarks) {
    InventoryPanel* panel = open(InventoryPanel::Weapon, 1);
    ASSERT_NE(panel, nullptr);
    struct Mark {
        int itemId;
        bool locked, assigned, broken, hammer;
    };
    // The marks match the refusals: 504 and 505 are locked for race and level, 506 has no uses
    // left and 507 is under repair. Item 501 is marked as worn because the race 1 rooster holds
    // it.
    for (const Mark& m :
         {Mark{501, false, true, false, false}, Mark{502, false, false, false, false},
          Mark{504, true, false, false, false}, Mark{505, true, false, false, false},
          Mark{506, false, false, true, false}, Mark{507, false, false, false, true}}) {
        InventoryCell* cell = card(panel, m.itemId);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getLock()->isVisible(), m.locked) << m.itemId;
        EXPECT_EQ(cell->getAssignedMark()->isVisible(), m.assigned) << m.itemId;
        EXPECT_EQ(cell->getBrokenMark()->isVisible(), m.broken) << m.itemId;
        EXPECT_EQ(cell->getHammer()->isVisible(), m.hammer) << m.itemId;
        EXPECT_FALSE(cell->getUsesBox()->isVisible()) << m.itemId;
    }
    panel->changeTab(InventoryPanel::Consumable);
    InventoryCell* potion = card(panel, 521);
    ASSERT_NE(potion, nullptr);
    EXPECT_TRUE(potion->getUsesBox()->isVisible());
    // The blanks around the 3 keep a count such as 13 or 30 from matching.
    EXPECT_NE(dump(potion).find("text= 3 "), std::string::npos) << dump(potion);
}

TEST_F(InventoryPanelTest, OpensGroupedByLevelAndTheFilterSwitchesToRarity) {
    InventoryPanel* panel = open(InventoryPanel::Weapon, 2);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getFilter(), 0);
    EXPECT_EQ(panel->getFilterLabel()->getString(), " By level ");
    // The key of a header row is the value the items are grouped by, here level 1.
    EXPECT_EQ(panel->getRows().kinds.at(0), std::make_pair(InventoryRows::Header, 1));
    std::string header = dump(panel->tableCellAtIndex(panel->getTable(), 0));
    EXPECT_NE(header.find("Level 1"), std::string::npos) << header;

    panel->filterCallback(panel->getFilterButton(), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(panel->getFilter(), 1);
    EXPECT_EQ(panel->getFilterLabel()->getString(), " By rarity ");
    // Row 0 is built anew after the switch. Its key now means a rarity, so the header shows a name
    // and an image in place of a level.
    header = dump(panel->tableCellAtIndex(panel->getTable(), 0));
    EXPECT_NE(header.find("CA_Rarity_1.png"), std::string::npos) << header;
    EXPECT_NE(header.find("Common"), std::string::npos) << header;
}

TEST_F(InventoryPanelTest, DisablingTabsMovesOnAndDisablingTheLastClosesWithoutSaving) {
    // The panel leaves its screen in this test, and the reference keeps it readable for the last
    // check.
    engine::RefPtr<InventoryPanel> panel(open(InventoryPanel::Helmet, 1));
    ASSERT_NE(panel, nullptr);
    panel->setTabEnable(InventoryPanel::Helmet, false);
    EXPECT_EQ(panel->getCurrentTab(), InventoryPanel::Armor);
    // Asking for a disabled tab is ignored, and the current tab stays.
    panel->changeTab(InventoryPanel::Helmet);
    EXPECT_EQ(panel->getCurrentTab(), InventoryPanel::Armor);
    for (int tab = 1; tab < InventoryPanel::kTabCount; ++tab) {
        panel->setTabEnable(tab, false);
    }
    frames.runFrames(40);
    // With no tab left the panel closes by itself and does not ask for a save.
    EXPECT_TRUE(dones.empty());
    EXPECT_EQ(closes, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(panel->getParent(), nullptr);
}

TEST_F(InventoryPanelTest, ClosingSavesOnceThenSlidesOutAndTellsTheOpener) {
    engine::RefPtr<InventoryPanel> panel(open(InventoryPanel::Weapon, 2));
    ASSERT_NE(panel, nullptr);
    input.keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    input.keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    // A second request to close while the panel is already sliding out. It must not save again,
    // which the single entry in dones proves.
    panel->popThis();
    EXPECT_EQ(dones, std::vector<bool>{true});
    // The opener hears of the close after the slide and not at the key press, while the save
    // request has already been made.
    EXPECT_TRUE(closes.empty());
    frames.runFrames(40);
    EXPECT_EQ(closes, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_EQ(panel->getParent(), nullptr);
}

TEST_F(InventoryPanelTest, PatternTrainingDimsTheTabsAndIgnoresTheirTouches) {
    InventoryPanel* panel =
        open(InventoryPanel::Weapon, 2, Galdora::InventoryBottomPanel::kPatternTrainingGameType);
    ASSERT_NE(panel, nullptr);
    for (engine::ui::Button* button : panel->getTabButtons()) {
        EXPECT_FALSE(button->isEnabled());
        // Dimmed as well as disabled, so the player can see that the tabs do not answer.
        EXPECT_LT(button->getOpacity(), 255);
    }
    tap(panel->getTabButtons()[0]);
    EXPECT_EQ(panel->getCurrentTab(), InventoryPanel::Weapon);
}

TEST_F(InventoryPanelTest, TheSliderFollowsTheTableAndStaysFullWithNothingToScroll) {
    InventoryPanel* panel = open(InventoryPanel::Weapon, 2);
    ASSERT_NE(panel, nullptr);
    // Weapons: the level-1 header and three full rows, the level-50 header (in the row left
    // empty after the first group), its row and the empty last row.
    const float range = 24 * 2 + 54 * 5 - InventoryPanel::kTableHeight;
    // Two headers and five item rows make 48 + 270 = 318; what exceeds the height of the table can
    // be scrolled.
    EXPECT_FLOAT_EQ(panel->getScrollRange(), range);
    // Half the range, and so half of the slider's way.
    panel->getTable()->setContentOffset(engine::Vec2(0, -range / 2));
    panel->scrollViewDidScroll(panel->getTable());
    EXPECT_EQ(panel->getSlider()->getPercent(), 500);

    panel->changeTab(InventoryPanel::Shield);
    EXPECT_LE(panel->getScrollRange(), 0);
    // When the content fits, the range is zero or below and gives no usable ratio, so the slider
    // is put at its maximum.
    EXPECT_EQ(panel->getSlider()->getPercent(), InventoryPanel::kSliderMaxPercent);
}

TEST_F(InventoryPanelTest, TheInfoButtonOpensTheRepairPanelAndItsClosingRefreshesTheCopy) {
    InventoryPanel* panel = open(InventoryPanel::Weapon, 1);
    ASSERT_NE(panel, nullptr);
    engine::RefPtr<Galdora::LayerExtension> repair;
    std::vector<int> shown;
    Galdora::ScreenOpeners::get().repairPanel.set([&](Galdora::LayerExtension* on, int itemId) {
        shown.push_back(itemId);
        repair = Galdora::LayerExtension::create();
        on->pushPopup(repair.get());
    });
    // The first card of the first item row, as the table shows it.
    ASSERT_EQ(panel->getRows().items.at(1).front(), 501);
    // Row 0 is the header, so the first card is in row 1. The cell is taken from the table itself,
    // because the tap needs a button that is on the screen.
    auto* cell = dynamic_cast<InventoryCell*>(
        panel->getTable()->cellAtIndex(1)->getChildByTag(InventoryPanel::kFirstCellTag));
    ASSERT_NE(cell, nullptr);
    tap(cell->getInfoButton());
    EXPECT_EQ(shown, std::vector<int>{501});
    ASSERT_EQ(repair->getParent(), panel);
    // The worn weapon broke while the repair panel was open: closing it takes it off the copy.
    inventory()->getInvetoryItemData(501)->setRemainingUses(0);
    repair->popThis();
    frames.runFrames(5);
    EXPECT_EQ(slots(*copy)[3], 0);
    // The removal counts as a change, although the player touched no card.
    EXPECT_EQ(itemChanges, 1);
    EXPECT_TRUE(card(panel, 501)->getBrokenMark()->isVisible());
}

}  // namespace
