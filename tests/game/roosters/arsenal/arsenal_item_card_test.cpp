/*
 * Checks what one arsenal card shows for an item: its lock state, the art chosen from that state,
 * the upgrade bar or card-count badge, and the labels. Each test sets the owned items first and
 * then fills a single card from the catalogue, because the card reads ownership, level and card
 * count at the moment it is filled. Filling the same card again is deliberate: the arsenal's table
 * reuses cards, so anything left over from the previous item would be shown for the wrong one.
 */
#include "game/roosters/arsenal/arsenal_item_card.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/data/game_helpers.h"
#include "game/roosters/arsenal/arsenal_test.h"
#include "game/roosters/rooster_shop_item.h"

namespace {

using Galdora::ArsenalItemCard;
using LockState = ArsenalItemCard::LockState;

// In the tuples given to own(), the second number is the item's level and the fourth the cards
// held: [201, 1, 20, 5, 0] is shown as level "1" with "5/5".
class ArsenalItemCardTest : public arsenal_test::ArsenalTest {
  protected:
    // Makes the card on first use and then returns the same one. The scene holds it, so the raw
    // pointer stays valid while the card is a child there.
    ArsenalItemCard* card() {
        if (!_card) {
            // The arsenal loads the sheet of the "new" badge.
            Galdora::GameHelpers::addLocalizedSpriteFrames("ShopScene");
            _card = ArsenalItemCard::create();
            scene->addChild(_card);
        }
        return _card;
    }
    // Fills the card with a catalogue item (none for a missing id).
    ArsenalItemCard* fill(int itemId, int column = 0) {
        // card() has to run before _card is read, since the first call is what sets it. An unknown
        // id such as 0 passes a null item on to the card.
        card()->updateItem(shop()->getItemById<Galdora::RoosterShopItem>(itemId), column);
        return _card;
    }
    // The bar's picture tells a full bar from a partly filled one; a renderer without a frame
    // reads as an empty name.
    static std::string barFrame(const ArsenalItemCard* card) {
        const engine::SpriteFrame* frame = card->getBar()->getRenderer()->getSpriteFrame();
        return frame ? frame->getName() : "";
    }
    // A node that was never made counts as hidden, so tests need not know whether the card creates
    // a part late or just hides it. Only the node's own flag is read, not that of its parents.
    static bool shown(const engine::Node* node) { return node && node->isVisible(); }

  private:
    ArsenalItemCard* _card = nullptr;
};

TEST_F(ArsenalItemCardTest, TheLockStateIsTestedInOrderLevelBeforeOwnership) {
    own("[201, 1, 20, 0, 0], [231, 1, 20, 0, 0]");
    struct Case {
        const char* what;
        int itemId;  // 0: no item
        LockState state;
        const char* background;
        const char* itemBackground;
        const char* rarityIcon;
    };
    // Item 231 is owned and above the player's level, so it proves the order: testing ownership
    // first would give Owned. Locked and not owned share the greyed card and rarity icon and
    // differ in the item background.
    const Case cases[] = {
        {"no item", 0, LockState::NoItem, "", "", ""},
        {"owned", 201, LockState::Owned, "ARSENAL_Weapon_Card.png", "ARSENAL_Card_Back.png",
         "CA_Rarity_1.png"},
        {"owned but above the player's level", 231, LockState::LevelLocked,
         "ARSENAL_Weapon_Card_Disable.png", "ARSENAL_Card_Back_Locked.png", "CA_Rarity_2_Dis.png"},
        {"not owned", 221, LockState::NotOwned, "ARSENAL_Weapon_Card_Disable.png",
         "ARSENAL_Card_Back_Dis.png", "CA_Rarity_1_Dis.png"},
        {"armour not owned", 105, LockState::NotOwned, "ARSENAL_Armor_Card_Disable.png",
         "ARSENAL_Card_Back_Dis.png", "CA_Rarity_4_Dis.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* item = shop()->getItemById<Galdora::RoosterShopItem>(c.itemId);
        EXPECT_EQ(ArsenalItemCard::getCardLockState(item), c.state);
        // Without an item there is no type or rarity to build the names from, so only the state is
        // checked.
        if (!item) {
            continue;
        }
        EXPECT_EQ(ArsenalItemCard::getCardBackgroundName(item->getType(), c.state), c.background);
        EXPECT_EQ(ArsenalItemCard::getItemBackGroundName(c.state), c.itemBackground);
        EXPECT_EQ(ArsenalItemCard::getItemRarityIconName(item->getRarity(), c.state), c.rarityIcon);
        // One card goes through all the cases in turn, so each fill has to replace the art of the
        // one before.
        ArsenalItemCard* shownCard = fill(c.itemId);
        EXPECT_EQ(shownCard->getLockState(), c.state);
        EXPECT_EQ(shownCard->getItemBackground()->getSpriteFrame()->getName(), c.itemBackground);
    }
}

TEST_F(ArsenalItemCardTest, AFullBarPulsesUntilTheCardShowsAnItemShortOfCards) {
    own("[201, 1, 20, 5, 0], [203, 1, 20, 1, 0]");
    ArsenalItemCard* shownCard = fill(201);
    ASSERT_NE(shownCard->getBar(), nullptr);
    EXPECT_TRUE(shown(shownCard->getBarBack()));
    EXPECT_FALSE(shown(shownCard->getFullUpgradeBadge()));
    EXPECT_EQ(barFrame(shownCard), "ARSENAL_Weapon_Level_Bar_Full.png");
    EXPECT_FLOAT_EQ(shownCard->getBar()->getPercent(), 100);
    EXPECT_EQ(text(shownCard->getCountLabel()), "5/5");
    EXPECT_TRUE(shownCard->isPulsing());
    // The flag and the running action are checked apart, because clearing the flag alone would
    // leave the bar moving.
    EXPECT_NE(shownCard->getBar()->getActionByTag(ArsenalItemCard::kPulseTag), nullptr);
    EXPECT_EQ(text(shownCard->getLevelLabel()), "1");

    // Item 203 holds 1 of the 4 cards it needs, so the bar drops from 100 to 25 and the pulse has
    // to stop on this refill.
    fill(203);
    EXPECT_FALSE(shownCard->isPulsing());
    EXPECT_EQ(shownCard->getBar()->getActionByTag(ArsenalItemCard::kPulseTag), nullptr);
    EXPECT_EQ(barFrame(shownCard), "ARSENAL_Weapon_Level_Bar_Not_Full.png");
    EXPECT_FLOAT_EQ(shownCard->getBar()->getPercent(), 25);
    EXPECT_EQ(text(shownCard->getCountLabel()), "1/4");
}

TEST_F(ArsenalItemCardTest, WithoutANextMemberOrCardsToUpgradeTheBadgeShowsTheCards) {
    // The helmet at the top of its class (member 102), and the sword, which has a next
    // member but needs no cards.
    own("[101, 2, 12, 7, 0], [202, 1, 10, 3, 0]");
    // The owned entry is 101 at level 2, but the card is filled with member 102, the one that
    // stands for that level. The badge shows the plain number of cards held, 7 and then 3, as
    // there is no needed amount to set it against.
    for (const int itemId : {102, 202}) {
        SCOPED_TRACE(itemId);
        ArsenalItemCard* shownCard = fill(itemId);
        ASSERT_EQ(shownCard->getLockState(), LockState::Owned);
        EXPECT_FALSE(shown(shownCard->getBarBack()));
        ASSERT_TRUE(shown(shownCard->getFullUpgradeBadge()));
        EXPECT_EQ(text(shownCard->getFullUpgradeBadge()->getNumberLabel()),
                  itemId == 102 ? "7" : "3");
        EXPECT_EQ(text(shownCard->getLevelLabel()), itemId == 102 ? "2" : "1");
    }
}

TEST_F(ArsenalItemCardTest, AnItemAboveThePlayersLevelIsUnknownWithoutPictureAndLocked) {
    own("[231, 1, 20, 0, 0]");
    ArsenalItemCard* shownCard = fill(231);
    // The name is withheld only for the level lock; an item that is merely not owned keeps its own
    // name.
    EXPECT_EQ(text(shownCard->getRarityPair()->getMainLabel()), "Unknown item");
    EXPECT_FALSE(shown(shownCard->getPicture()));
    EXPECT_TRUE(shown(shownCard->getLockedSign()));
    EXPECT_FALSE(shown(shownCard->getBarBack()));
    EXPECT_FALSE(shownCard->getButton()->isBright());
}

TEST_F(ArsenalItemCardTest, AReusedCardThatGoesFromOwnedToNotOwnedLosesItsProgress) {
    own("[201, 1, 20, 2, 0]");
    // The flag is set before the fill, since the card reads it from the inventory when it is
    // filled.
    inventory()->getInvetoryItemData(201)->setNewFlag(true);
    ArsenalItemCard* shownCard = fill(201, 2);
    EXPECT_TRUE(shown(shownCard->getBarBack()));
    EXPECT_TRUE(shown(shownCard->getNewBadge()));
    EXPECT_EQ(text(shownCard->getLevelLabel()), "1");
    EXPECT_FLOAT_EQ(shownCard->getButton()->getPosition().x, 2 * ArsenalItemCard::kColumnWidth);

    fill(221, 0);
    EXPECT_EQ(shownCard->getLockState(), LockState::NotOwned);
    EXPECT_FALSE(shown(shownCard->getBarBack()));
    EXPECT_FALSE(shown(shownCard->getFullUpgradeBadge()));
    EXPECT_FALSE(shown(shownCard->getNewBadge()));
    EXPECT_EQ(text(shownCard->getLevelLabel()), "");
    EXPECT_FALSE(shownCard->getButton()->isBright());
    // The button carries the item as its user data; a refill that left the old pointer would make
    // a tap refer to the item shown before.
    EXPECT_EQ(shownCard->getButton()->getUserData(), shownCard->getItem());
    // The column places the button only when it is first made.
    EXPECT_FLOAT_EQ(shownCard->getButton()->getPosition().x, 2 * ArsenalItemCard::kColumnWidth);
    EXPECT_EQ(text(shownCard->getRarityPair()->getMainLabel()), "Blade 1");
}

}  // namespace
