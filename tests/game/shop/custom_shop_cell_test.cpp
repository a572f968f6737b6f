// The shop cell and the price button: what a fill shows, what a refill clears, the lock looks,
// the countdowns, and the price button's layout and texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/clock.h"
#include "engine/testing/node_query.h"
#include "game/core/ui/popup_parts.h"
#include "game/shop/custom_shop_cell.h"
#include "game/shop/shop_item_card.h"
#include "game/shop/purchase_button.h"
#include "game/shop/purchase_test.h"
#include "game/shop/shop_parts.h"

namespace {

using Galdora::Currency;
using Galdora::CustomShopCell;
using Galdora::PurchaseButton;
using purchase_test::ShopPurchaseTest;

// Every test starts with one new cell in the scene. The refill tests fill that same cell several
// times, because what a fill leaves behind can only show on a reused cell.
class ShopCellTest : public ShopPurchaseTest {
  protected:
    void SetUp() override {
        // The base set-up has to run first: the scene that the cell joins below comes from it.
        ShopPurchaseTest::SetUp();
        Galdora::PopupParts::loadSheets({"ShopScene", "ConfirmPurchaseScene"});
        cell = CustomShopCell::create();
        // A fatal failure here makes gtest skip the test body, so the tests use the cell without
        // checking it again.
        ASSERT_NE(cell, nullptr);
        scene->addChild(cell.get());
    }
    void TearDown() override {
        // The fixture's own reference is dropped before the base tears down, so this member does
        // not keep the cell alive past that point.
        cell = nullptr;
        ShopPurchaseTest::TearDown();
    }
    // Whether the currency's price group shows, and the text of its price label.
    std::string price(Currency currency) const {
        // Only the group's own visible flag is read. A group inside a hidden item card would still
        // give its price text.
        const engine::Node* group = cell->getPriceGroup(currency);
        if (!group->isVisible()) {
            return "hidden";
        }
        return textOf(cell->getPriceLabel(currency));
    }
    // Adds up the strike lines under all three price labels. A result of 1 therefore also says
    // that the other two labels have none. The final price labels are not searched.
    size_t strokes() const {
        size_t count = 0;
        for (Currency currency : {Currency::Gold, Currency::Gem, Currency::RealMoney}) {
            count += engine::NodeQuery::findAll(cell->getPriceLabel(currency), [](const auto* n) {
                         return n->getName() == Galdora::ShopParts::kStrokeName;
                     }).size();
        }
        return count;
    }
    bool timerRunning() const { return cell->isScheduled(CustomShopCell::kTimerKey); }

    engine::RefPtr<CustomShopCell> cell;
};

TEST_F(ShopCellTest, PriceGroupsShowOnlyPositivePricesAndALoneGemPriceIsCentred) {
    // This item has two prices, so the gem group stands 30 to the right of the card's centre. Both
    // layouts put it 55 below the middle.
    cell->updateItem(item(30200), 0);
    EXPECT_EQ(price(Currency::Gold), "200");
    EXPECT_EQ(price(Currency::Gem), "20");
    EXPECT_EQ(price(Currency::RealMoney), "hidden");
    const engine::Size card = cell->getItemCard()->getContentSize();
    EXPECT_EQ(cell->getPriceGroup(Currency::Gem)->getPosition(),
              engine::Vec2(card.width / 2 + 30, card.height / 2 - 55));

    // Refilling the same cell with a gem-only item must hide the gold group that the first fill
    // showed and move the gem group back to the centre. The size read after the first fill is used
    // again for this position.
    cell->updateItem(item(30006), 1);
    EXPECT_EQ(price(Currency::Gold), "hidden");
    EXPECT_EQ(price(Currency::Gem), "10");
    EXPECT_EQ(cell->getPriceGroup(Currency::Gem)->getPosition(),
              engine::Vec2(card.width / 2, card.height / 2 - 55));
    // The second argument is the place in the row: place 1 puts the item card at x 100.
    EXPECT_FLOAT_EQ(cell->getItemCard()->getPositionX(), 100);

    // With no gold, gem or real money price, all three groups must go, including the gem group
    // left visible by the fill above.
    cell->updateItem(item(203), 0);
    for (Currency currency : {Currency::Gold, Currency::Gem, Currency::RealMoney}) {
        EXPECT_EQ(price(currency), "hidden") << "a feather price has no group";
    }
}

TEST_F(ShopCellTest, ARefilledCellLosesTheSaleLooksOfTheLastItem) {
    // Only the gold price of this item is reduced: the old price turns grey, shrinks to 0.9 and is
    // struck through, while the final price of 400 appears.
    cell->updateItem(item(201), 0);
    ASSERT_TRUE(cell->getSaleBadge()->isVisible());
    EXPECT_TRUE(showsText(cell->getSaleBadge(), "20%"));
    {
        Galdora::gdLabel* gold = cell->getPriceLabel(Currency::Gold);
        EXPECT_EQ(gold->getColor(), engine::Color3B::GRAY);
        EXPECT_FLOAT_EQ(gold->getScale(), 0.9f);
        EXPECT_TRUE(cell->getFinalPriceLabel(Currency::Gold)->isVisible());
        EXPECT_EQ(textOf(cell->getFinalPriceLabel(Currency::Gold)), "400");
        EXPECT_FALSE(cell->getFinalPriceLabel(Currency::Gem)->isVisible())
            << "only the gold price is on sale";
    }
    EXPECT_EQ(strokes(), 1u);
    // The same item again is the case where lines could pile up: the old stroke has to go before,
    // or be reused by, the new fill.
    cell->updateItem(item(201), 0);
    EXPECT_EQ(strokes(), 1u) << "a second fill draws one line, not two";

    // An item without a sale must undo each part of the sale look: stroke, badge, colour, scale
    // and final price. The loop covers all three currencies, so a reset of the gold label alone
    // would not be enough.
    cell->updateItem(item(30200), 0);
    EXPECT_EQ(strokes(), 0u);
    EXPECT_FALSE(cell->getSaleBadge()->isVisible());
    for (Currency currency : {Currency::Gold, Currency::Gem, Currency::RealMoney}) {
        EXPECT_EQ(cell->getPriceLabel(currency)->getColor(), engine::Color3B::WHITE);
        EXPECT_FLOAT_EQ(cell->getPriceLabel(currency)->getScale(), 1);
        EXPECT_FALSE(cell->getFinalPriceLabel(currency)->isVisible());
    }
}

// The lock looks: the card stays touchable in every state.
TEST_F(ShopCellTest, LockLooksGreyTheCardButKeepItTouchable) {
    // Brightness and icon tint are separate expectations because they do not always agree: an
    // owned item keeps a bright card but gets a grey icon.
    struct LookCase {
        const char* name;
        int itemId;
        int level;
        bool owned;
        bool bright;
        engine::Color3B tint;
    };
    // The order matters, since all cases go through one cell. The last case repeats the first item
    // right after a locked one, which shows that the grey look is taken back.
    const LookCase cases[] = {
        {"available", 30200, 10, false, true, engine::Color3B::WHITE},
        {"level too low", 201, 1, false, false, engine::Color3B::GRAY},
        {"owned", 101, 10, true, true, engine::Color3B::GRAY},
        {"store price unknown", 30002, 10, false, false, engine::Color3B::GRAY},
        {"available again", 30200, 10, false, true, engine::Color3B::WHITE},
    };
    for (const LookCase& c : cases) {
        // Level and inventory are set before the fill, because the looks are checked straight
        // after updateItem() with no frame in between.
        user()->level = c.level;
        if (c.owned) {
            // The added item stays in the inventory for the later cases. They use other ids, so it
            // does not change their result.
            Galdora::InventorySystem::getInstance()->addItemCount(c.itemId, 1);
        }
        cell->updateItem(item(c.itemId), 0);
        Galdora::TableButton* card = cell->getItemCard();
        // Touch and brightness are checked apart: a dimmed card must still take a tap.
        EXPECT_TRUE(card->isTouchEnabled()) << c.name;
        EXPECT_EQ(card->isBright(), c.bright) << c.name;
        EXPECT_EQ(cell->getIcon()->getColor(), c.tint) << c.name;
    }
}

TEST_F(ShopCellTest, AReleasedCardReachesTheBuySelectorWithTheItem) {
    std::vector<int> bought;
    cell->setBuySelector([&](engine::Ref* sender) {
        // The sender is the card, and itemOfCard() finds the item it shows. A card without an item
        // records -1, so that failure shows up in the comparison instead of as a null access.
        const Galdora::ShopItemBase* shown = CustomShopCell::itemOfCard(sender);
        bought.push_back(shown ? static_cast<int>(shown->getId()) : -1);
    });
    cell->updateItem(item(30200), 0);
    frames.tick();
    // The point (10, 10) is in the card's own coordinates, so it is converted to world space for
    // the tap.
    input.tap(cell->getItemCard()->convertToWorldSpace(engine::Vec2(10, 10)));
    EXPECT_EQ(bought, std::vector<int>{30200});
}

TEST_F(ShopCellTest, AnEasterEggCountdownRunsUntilItsTimeAndGoesWithTheNextFill) {
    const int64_t now = user()->getNowTime();
    // Ninety seconds ahead is far more than the two seconds of frames run below, so this countdown
    // cannot end by itself during the test.
    user()->easterEggNextTime = now + 90;
    cell->updateCategory(CustomShopCell::kEasterEggCategory, 2);
    Galdora::TableButton* button = cell->getCategoryButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    ASSERT_NE(cell->getEggTimerLabel(), nullptr);
    EXPECT_TRUE(timerRunning());
    EXPECT_FLOAT_EQ(button->getPositionX(), 250);

    // An item fill after a category fill must remove the button and the label, clear the getters
    // to null and stop the timer that served them.
    cell->updateItem(item(30200), 0);
    EXPECT_EQ(cell->getCategoryButton(), nullptr);
    EXPECT_EQ(cell->getEggTimerLabel(), nullptr);
    EXPECT_FALSE(timerRunning());
    EXPECT_TRUE(cell->getItemCard()->isVisible());
    // Running two more seconds gives any callback left behind by the removed countdown time to
    // fire while its label is gone.
    frames.runSeconds(2);

    // A time already passed: the box goes at once and the button works.
    user()->easterEggNextTime = now - 5;
    // With the time five seconds in the past no countdown is needed, so the button is enabled
    // directly after the fill, without a frame. The item card is hidden, as the cell shows either
    // an item or a category.
    cell->updateCategory(CustomShopCell::kEasterEggCategory, 0);
    EXPECT_TRUE(cell->getCategoryButton()->isEnabled());
    EXPECT_EQ(cell->getEggTimerBox(), nullptr);
    EXPECT_FALSE(timerRunning());
    EXPECT_FALSE(cell->getItemCard()->isVisible());
}

TEST_F(ShopCellTest, CategoryDotsFollowWhatIsNew) {
    // Zero lies in the past, so the free game is ready and its dot must show.
    user()->easterEggNextTime = 0;
    cell->updateCategory(CustomShopCell::kEasterEggCategory, 0);
    EXPECT_TRUE(
        engine::NodeQuery::findByName(cell->getCategoryButton(), CustomShopCell::kNotificationName)
            ->isVisible());
    // The dot node is expected to exist here too and only be hidden: the lookup result is used
    // without a null check.
    cell->updateCategory(CustomShopCell::kResourcesCategory, 0);
    EXPECT_FALSE(
        engine::NodeQuery::findByName(cell->getCategoryButton(), CustomShopCell::kNotificationName)
            ->isVisible())
        << "no package is new";
    EXPECT_TRUE(showsText(cell->getCategoryButton(), "Resources"));
}

// The item card's category variant: the cell's button, but the offers' button follows only the
// sales and is disabled without one.
TEST_F(ShopCellTest, AnItemCardAsCategoryButtonMarksOffersOnlyWhileASaleRuns) {
    // A missing dot and a hidden dot both count as no mark, so this helper works whether or not
    // the button creates one.
    const auto mark = [](engine::Node* button) {
        const engine::Node* found =
            engine::NodeQuery::findByName(button, Galdora::ShopCategoryButton::kNotificationName);
        return found != nullptr && found->isVisible();
    };
    std::vector<engine::Ref*> touched;
    // Each call makes a separate card, fills it with an item first and then turns it into the
    // offers button. The selector is set before updateCategory(), and the tap below expects it to
    // serve the new button as well.
    const auto offersCard = [&] {
        Galdora::ShopItemCard* card = Galdora::ShopItemCard::create();
        // The scene keeps the card alive, so the raw pointer returned here stays usable for the
        // rest of the test.
        scene->addChild(card);
        card->chestUpdateItem(item(30200), 0);
        card->setBuySelector([&](engine::Ref* sender) { touched.push_back(sender); });
        card->updateCategory(CustomShopCell::kOffersCategory, 1);
        return card;
    };
    // Spear 201 is on sale in the catalogue.
    Galdora::ShopItemCard* sale = offersCard();
    ASSERT_NE(sale->getCategoryButton(), nullptr);
    EXPECT_FALSE(sale->getBackground()->isVisible()) << "the card gives way to the button";
    EXPECT_EQ(sale->getCategoryButton()->getTag(), CustomShopCell::kOffersCategory);
    EXPECT_FLOAT_EQ(sale->getCategoryButton()->getPositionX(), 85);
    EXPECT_TRUE(sale->getCategoryButton()->isEnabled());
    EXPECT_TRUE(mark(sale->getCategoryButton()));
    // The selector receives the category button itself, not the card. Its tag, checked above,
    // tells which category was touched.
    input.tap(sale->getCategoryButton()->convertToWorldSpace(engine::Vec2(10, 10)));
    EXPECT_EQ(touched, std::vector<engine::Ref*>{sale->getCategoryButton()});

    // The same catalogue is loaded again with the "o" list of every entry emptied, so that the two
    // cards differ only in whether a sale runs.
    rapidjson::Document catalogue = fixture("shop/purchases/catalogue.json");
    for (auto& list : catalogue["data"].GetObject()) {
        if (!list.value.IsArray()) {
            continue;
        }
        for (rapidjson::Value& entry : list.value.GetArray()) {
            if (entry.IsObject() && entry.HasMember("o")) {
                // SetArray() turns the value into an empty array in place. The key stays in the
                // entry, and no allocator is needed.
                entry["o"].SetArray();
            }
        }
    }
    ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(catalogue));
    // Confirms that the edit really left no sale, so a failure below points at the button and not
    // at the data.
    ASSERT_EQ(Galdora::ShopSystem::getInstance()->getMaxSaleTime(), 0);
    Galdora::ShopItemCard* noSale = offersCard();
    EXPECT_FALSE(noSale->getCategoryButton()->isEnabled());
    EXPECT_FALSE(mark(noSale->getCategoryButton()));
    // The cell's offers button stays enabled and follows more than the sales.
    cell->updateCategory(CustomShopCell::kOffersCategory, 0);
    EXPECT_TRUE(cell->getCategoryButton()->isEnabled());
}

TEST_F(ShopCellTest, AnItemCardAsEasterEggButtonCountsDownToTheFreeGame) {
    const int64_t now = user()->getNowTime();
    user()->easterEggNextTime = now + 2;
    Galdora::ShopItemCard* card = Galdora::ShopItemCard::create();
    scene->addChild(card);
    card->updateCategory(CustomShopCell::kEasterEggCategory, 0);
    ASSERT_NE(card->getCategoryButton(), nullptr);
    EXPECT_FALSE(card->getCategoryButton()->isEnabled());
    ASSERT_NE(card->getCategoryTimerLabel(), nullptr);
    // The expected text comes from the game's own formatter, so the test does not fix a time
    // format.
    EXPECT_EQ(textOf(card->getCategoryTimerLabel()),
              Galdora::GameHelpers::GetTimeFormattedShort(2));
    EXPECT_TRUE(card->isScheduled(Galdora::ShopCategoryButton::kTimerKey));

    // The free time comes.
    user()->easterEggNextTime = now - 1;
    // The time was moved into the past instead of waiting for the two seconds to run out. The card
    // has to notice the change within 1.1 seconds of frames and then stop its timer.
    frames.runSeconds(1.1f);
    EXPECT_EQ(card->getCategoryTimerLabel(), nullptr) << "the countdown goes at its time";
    EXPECT_TRUE(card->getCategoryButton()->isEnabled());
    EXPECT_FALSE(card->isScheduled(Galdora::ShopCategoryButton::kTimerKey));
}

// The price button.
class PriceButtonTest : public ShopCellTest {};

TEST_F(PriceButtonTest, RealMoneyPricesAreNotGrouped) {
    // The same amount in two currencies shows the difference: 1000 stays "1000" as real money and
    // becomes "1,000" as gold.
    PurchaseButton* money = PurchaseButton::create(Currency::RealMoney, 1000, "", -1, false);
    PurchaseButton* gold = PurchaseButton::create(Currency::Gold, 1000, "", 7, true);
    ASSERT_NE(money, nullptr);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(textOf(money->getPriceLabel()), "1000");
    EXPECT_EQ(textOf(gold->getPriceLabel()), "1,000");
    EXPECT_EQ(gold->getTag(), 7);
    // A later price has to pass through the same formatting as the first: 25000 reads "25,000".
    gold->setPrice(25000);
    EXPECT_EQ(gold->getPrice(), 25000);
    EXPECT_EQ(textOf(gold->getPriceLabel()), "25,000");
}

TEST_F(PriceButtonTest, ATitleMovesTheIconAndThePrice) {
    // Positions are fractions of the button's width. At a width of 200 the icon moves from 40 to
    // 114 and the price from 100 to 190 once a title is present, and the icon shrinks to make
    // room.
    for (const bool titled : {false, true}) {
        PurchaseButton* button =
            PurchaseButton::create(Currency::Gem, 30, titled ? "Repair" : "", -1, true);
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        ASSERT_NE(button->getIcon(), nullptr);
        EXPECT_FLOAT_EQ(button->getIcon()->getPositionX(), (titled ? 0.57f : 0.2f) * size.width);
        EXPECT_FLOAT_EQ(button->getIcon()->getScale(), titled ? 0.5f : 0.85f);
        EXPECT_FLOAT_EQ(button->getPriceLabel()->getPositionX(),
                        (titled ? 0.95f : 0.5f) * size.width);
        EXPECT_EQ(button->getTitleLabel() != nullptr, titled);
    }
}

TEST_F(PriceButtonTest, TheTopTitleIsMadeOnceWithItsFirstColour) {
    PurchaseButton* button = PurchaseButton::create(Currency::Gold, 5, "", -1, true);
    ASSERT_NE(button, nullptr);
    button->setTopTitle("Open now", 10, engine::Color3B::RED);
    // The second call changes the text only. The label keeps its first red, and no second label is
    // added: with an empty title, the price and the top title are the only two.
    button->setTopTitle("Open later", 12, engine::Color3B::GREEN);
    const auto labels = engine::NodeQuery::findAllOf<Galdora::gdLabel>(button);
    EXPECT_EQ(labels.size(), 2u) << "the price and one top title";
    EXPECT_EQ(textOf(button->getTopTitleLabel()), "Open later");
    EXPECT_EQ(button->getTopTitleLabel()->getColor(), engine::Color3B::RED);
}

}  // namespace
