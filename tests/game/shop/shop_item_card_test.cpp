/*
 * Checks what an item card shows: its level bar or badge, the gold form used when a chest is
 * opened, the locked look and the choice of pictures. Cards are built by the fixture from the
 * player's own item if there is one, else from the catalogue, and are then read through their
 * getters. A card takes its look when the item is applied, so a test that changes the inventory
 * builds a new card.
 */
#include "game/shop/shop_item_card.h"

#include <gtest/gtest.h>

#include "engine/scene/sprite_frame.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/shop/chests/chest_screens_test.h"

namespace {

using Galdora::ShopItemCard;

// Armour 101 is owned at level 2 (member 102, 7 of 20 cards towards level 3); weapon 201 at
// its last level with 3 cards.
class ShopItemCardTest : public chest_test::ChestScreensTest {
  protected:
    void SetUp() override {
        ChestScreensTest::SetUp();
        // The bar pictures compared below belong to these two sheets, which therefore have to be
        // loaded before a card is made.
        Galdora::GameHelpers::addLocalizedSpriteFrames("Arsenal");
        Galdora::GameHelpers::addLocalizedSpriteFrames("ChestOpening");
    }
    ShopItemCard* card(int itemId, bool chestCard) {
        ShopItemCard* made = ShopItemCard::create();
        if (chestCard) {
            // Has to come before the item is applied, because the kind of card decides which bar
            // is built.
            made->setChestOpeningObject();
        }
        // An owned item is shown at the level the player has reached: asking for 101 gives the
        // level 2 member, whose next level needs 20 cards.
        made->chestUpdateItem(inventory()->getUserItem(itemId)
                                  ? inventory()->getUserItem(itemId)
                                  : shop()->getItemById(itemId),
                              0);
        scene->addChild(made);
        return made;
    }
    static std::string barPicture(const ShopItemCard* shown) {
        const engine::Sprite* renderer = shown->getBar() ? shown->getBar()->getRenderer() : nullptr;
        return renderer && renderer->getSpriteFrame() ? renderer->getSpriteFrame()->getName()
                                                      : "<none>";
    }
};

TEST_F(ShopItemCardTest, TheBarIsFullFromAllTheCardsTheNextLevelNeedsAndThenBlinks) {
    ShopItemCard* short1 = card(101, false);
    EXPECT_EQ(short1->getCardsToUpgrade(), 20);
    EXPECT_EQ(text(short1->getBarLabel()), "7/20");
    EXPECT_EQ(barPicture(short1), "ARSENAL_Armor_Level_Bar_Not_Full.png");
    EXPECT_EQ(short1->getBar()->getNumberOfRunningActions(), 0u);

    // Exactly the number needed, the smallest count that makes the bar full. The inventory record
    // is kept under 101 although the item shown is 102.
    inventory()->getInvetoryItemData(101)->setCards(20);
    ShopItemCard* full = card(101, false);
    EXPECT_EQ(barPicture(full), "ARSENAL_Armor_Level_Bar_Full.png");
    // The blinking is the one action running on the bar; the card with 7 of 20 has none.
    EXPECT_EQ(full->getBar()->getNumberOfRunningActions(), 1u);
    // A chest card uses the chest bar and never blinks.
    ShopItemCard* chest = card(101, true);
    EXPECT_EQ(barPicture(chest), "CHEST_OPENING_Level_Bar_Full.png");
    EXPECT_EQ(chest->getBar()->getNumberOfRunningActions(), 0u);
}

TEST_F(ShopItemCardTest, AnItemAtItsLastLevelShowsTheBadgeWithTheOwnedCount) {
    ShopItemCard* last = card(201, false);
    ASSERT_NE(last->getBadge(), nullptr);
    EXPECT_EQ(text(last->getBadge()->getNumberLabel()), "3");
    // The badge takes the place of the bar: at the last level there is no next one to count
    // towards, so the cards needed are 0.
    EXPECT_EQ(last->getBarBack(), nullptr);
    EXPECT_EQ(last->getCardsToUpgrade(), 0);
}

TEST_F(ShopItemCardTest, AChestCardOfGoldShowsTheAmountAndTheGoldReward) {
    rapidjson::Document catalogue = roosterFixture("base_info.json");
    rapidjson::Document package = parse(
        R"({"id": 404, "t": [7, 50], "n": "Gold Pack", "p": [0, 0, 0, 0, 0, 0],)"
        R"( "o": [0, 0, 0, 0, 0, 0], "od": [0, 0], "cur": [0, 0, 0, 0, 0, 0]})");
    rapidjson::Value gold;
    // A rapidjson value must live in the allocator of the document it is added to, so the package
    // is deep-copied into the catalogue's before PushBack moves it in.
    gold.CopyFrom(package, catalogue.GetAllocator());
    catalogue["data"]["packages"].PushBack(gold, catalogue.GetAllocator());
    ASSERT_TRUE(shop()->initFromServer(catalogue));

    ShopItemCard* shown = card(404, true);
    // The 50 passed here is the amount the card shows. The name comes out as "Gold" and not as the
    // package's own "Gold Pack".
    shown->reArrangeForChestOpening(true, 50);
    EXPECT_EQ(shown->getPricePair()->getIconName(), "CA_Gold.png");
    EXPECT_EQ(text(shown->getPricePair()->getMainLabel()), "50");
    EXPECT_EQ(text(shown->getNamePair()->getMainLabel()), "Gold");
    EXPECT_TRUE(shown->getBackCover()->isVisible());
}

TEST_F(ShopItemCardTest, LockGreysTheCardAndUnlockRemovesTheLockMark) {
    const engine::Color3B grey(128, 128, 128);
    rapidjson::Document catalogue = roosterFixture("base_info.json");
    // The same package as in the test above but with 100 in the fourth place of "p", so the card
    // has an enabled price that lock() can disable.
    rapidjson::Document package = parse(
        R"({"id": 404, "t": [7, 50], "n": "Gold Pack", "p": [0, 0, 0, 100, 0, 0],)"
        R"( "o": [0, 0, 0, 0, 0, 0], "od": [0, 0], "cur": [0, 0, 0, 0, 0, 0]})");
    rapidjson::Value gold;
    gold.CopyFrom(package, catalogue.GetAllocator());
    catalogue["data"]["packages"].PushBack(gold, catalogue.GetAllocator());
    ASSERT_TRUE(shop()->initFromServer(catalogue));

    ShopItemCard* shown = card(404, false);
    ASSERT_NE(shown->getPricePair(), nullptr);
    ASSERT_TRUE(shown->getPricePair()->isPairEnabled());
    auto* mark = engine::Node::create();
    // The test hangs the mark on the card itself, under the tag that unlock() looks for, so there
    // is something to remove.
    shown->addChild(mark, 5, ShopItemCard::kLockTag);
    shown->lock(1);
    EXPECT_EQ(shown->getLockState(), 1);
    EXPECT_EQ(shown->getBackground()->getColor(), grey);
    EXPECT_EQ(shown->getIcon()->getColor(), grey);
    // The label takes a colour with alpha: the same grey at full opacity, while the two pictures
    // are tinted by the plain colour.
    EXPECT_EQ(shown->getNewLabel()->getTextColor(), engine::Color4B(grey, 255));
    EXPECT_FALSE(shown->getPricePair()->isPairEnabled());

    shown->unlock();
    EXPECT_EQ(shown->getChildByTag(ShopItemCard::kLockTag), nullptr);
    // The background must still be a child of the card, which shows that unlock() removes by tag
    // and does not clear the children.
    EXPECT_EQ(shown->getBackground()->getParent(), shown) << "only the mark goes";
}

TEST_F(ShopItemCardTest, NamesFollowTypeRarityAndLockState) {
    EXPECT_EQ(ShopItemCard::getCardBackgroundName(Galdora::ShopItemType::Weapon),
              "SHOP_BACKGROUND_WEAPON.png");
    EXPECT_EQ(ShopItemCard::getCardBackgroundName(Galdora::ShopItemType::Armor),
              "SHOP_BACKGROUND_ARMOR.png");
    EXPECT_EQ(ShopItemCard::getCardBackgroundName(Galdora::ShopItemType::Package),
              "SHOP_BACKGROUND.png");
    // These helpers are static and build the picture name from their arguments, so no card is
    // needed: rarity 4 goes into the name as a digit, and the flag adds "_Dis".
    EXPECT_EQ(ShopItemCard::getItemRarityIconName(4, true), "ARSENAL_Rarity4_Dis.png");
    EXPECT_EQ(ShopItemCard::getItemBackGroundName(3), "ARSENAL_Card_Back_Dis.png");
    EXPECT_EQ(ShopItemCard::getCurrencyIcon(Galdora::Currency::RealMoney), "CA_Money.png");
}

}  // namespace
