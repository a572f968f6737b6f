// The icon and label pair, with and without an old price struck through, and the upgrade badge.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/draw_node.h"
#include "game/core/ui/full_upgrade_badge.h"
#include "game/core/ui/icon_label_pair.h"
#include "game/core/ui/ui_kit_test.h"

namespace {

using engine::Size;
using engine::Vec2;
using Galdora::FullUpgradeBadge;
using Galdora::IconLabelPair;

// English labels: font size x 1.2, lines 1.2 x that high, and one space of padding at each end.
// coin.png is 20 x 16, gem.png 24 x 18.
class IconLabelPairTest : public ui_kit_test::UiKitTest {};

TEST_F(IconLabelPairTest, TheTextFollowsTheIconFromThePairsOrigin) {
    IconLabelPair* priced = IconLabelPair::create("coin.png", 250, 10, 0);
    ASSERT_NE(priced, nullptr);
    EXPECT_EQ(priced->getMainLabel()->getString(), " 250 ");
    // The icon is placed by its centre: at x 10 the 20 wide coin spans 0 to 20, and the text,
    // anchored at its left edge, begins right there.
    EXPECT_EQ(priced->getIcon()->getPosition(), Vec2(10, 0));
    EXPECT_EQ(priced->getMainLabel()->getPosition(), Vec2(20, -1));
    EXPECT_EQ(priced->getMainLabel()->getAnchorPoint(), Vec2(0, 0.5f));
    const float text = priced->getMainLabel()->getContentSize().width;
    // At font size 10 the label is 10 x 1.2 x 1.2 = 14.4 high, less than the icon's 16.
    EXPECT_EQ(priced->getSize(), Size(text + 20, 16)) << "the taller icon";

    priced->setIconScale(2);
    EXPECT_EQ(priced->getIcon()->getPosition(), Vec2(20, 0));
    EXPECT_EQ(priced->getMainLabel()->getPosition(), Vec2(40, -1));
    // The distance comes on top of the scaled icon: 20 x 2 + 5 = 45.
    priced->setDistance(5);
    EXPECT_EQ(priced->getMainLabel()->getPosition(), Vec2(45, -1));
    EXPECT_EQ(priced->getSize(), Size(text + 40 + 5, 16));

    IconLabelPair* bounded = IconLabelPair::create("coin.png", "A long name", 10, 100);
    EXPECT_EQ(bounded->getMainLabel()->getWidth(), 80) << "the width less the icon's";

    // An empty icon name is allowed and gives a pair of text alone. The text then starts at the
    // origin without the one unit drop and has the full width of 100.
    IconLabelPair* plain = IconLabelPair::create("", "Just text", 10, 100);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getIcon(), nullptr);
    EXPECT_TRUE(engine::NodeQuery::findByType(plain, "Sprite").empty());
    EXPECT_EQ(plain->getMainLabel()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(plain->getMainLabel()->getWidth(), 100);

    // A name without an image, in contrast to an empty one, makes both forms of create return
    // null, so callers have to check the result.
    EXPECT_EQ(IconLabelPair::create("missing.png", 1, 10, 0), nullptr);
    EXPECT_EQ(IconLabelPair::create("missing.png", 1, 2, 10, 0), nullptr);
}

TEST_F(IconLabelPairTest, UpdatesSwapRemoveAndRestoreTheIcon) {
    IconLabelPair* pair = IconLabelPair::create("coin.png", 5, 10, 0);
    engine::Sprite* icon = pair->getIcon();
    engine::SpriteFrame* coin = icon->getSpriteFrame();
    // Greyed out first, to show that an update enables the pair again even when the icon stays the
    // same.
    pair->setPairEnable(false);
    EXPECT_EQ(icon->getColor(), engine::Color3B::GRAY);

    pair->updatePair("coin.png", 6, 10, 0);
    EXPECT_EQ(pair->getIcon(), icon);
    EXPECT_EQ(icon->getSpriteFrame(), coin) << "the same name leaves the sprite untouched";
    EXPECT_TRUE(pair->isPairEnabled());
    EXPECT_EQ(icon->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(pair->getMainLabel()->getString(), " 6 ");

    // A different name swaps the frame inside the existing sprite, so pointers to the icon stay
    // valid.
    pair->updatePair("gem.png", "7", 12, 0);
    EXPECT_EQ(pair->getIcon(), icon);
    EXPECT_EQ(icon->getSpriteFrame()->getOriginalSize(), Size(24, 18));
    // create multiplies the size by 1.2, but an update takes it as given: 12 stays 12 and doesn't
    // become 14.4.
    EXPECT_FLOAT_EQ(pair->getMainLabel()->getFontSize(), 12) << "without the label's factors";
    EXPECT_EQ(pair->getMainLabel()->getPosition(), Vec2(24, -1));

    // This takes the sprite out of the pair, so the icon pointer from above must not be used from
    // here on.
    pair->updatePair("", "8", 10, 0);
    EXPECT_EQ(pair->getIcon(), nullptr);
    EXPECT_TRUE(engine::NodeQuery::findByType(pair, "Sprite").empty());
    EXPECT_EQ(pair->getMainLabel()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(pair->getIconName(), "");

    pair->updatePair("coin.png", "9", 10, 0);
    ASSERT_NE(pair->getIcon(), nullptr);
    EXPECT_EQ(pair->getIcon()->getPosition(), Vec2(10, 0));
    EXPECT_EQ(pair->getMainLabel()->getPosition(), Vec2(20, -1));
}

TEST_F(IconLabelPairTest, AnOffValueStandsAboveTheTextStruckThrough) {
    // The price in force comes first, the old one second.
    IconLabelPair* sale = IconLabelPair::create("gem.png", 12000, 15000, 10, 0);
    ASSERT_NE(sale, nullptr);
    Galdora::gdLabel* main = sale->getMainLabel();
    Galdora::gdLabel* off = sale->getOffLabel();
    EXPECT_EQ(main->getString(), " 12,000 ");
    EXPECT_EQ(off->getString(), " 15,000 ");
    EXPECT_EQ(off->getParent(), main);
    // Two less than the main label's 10, then multiplied by 1.2.
    EXPECT_FLOAT_EQ(off->getFontSize(), 8 * 1.2f);
    const Size mainSize = main->getContentSize();
    // The off label is a child of the main one, so this is in the main label's own coordinates:
    // centred, 2 above its top edge.
    EXPECT_EQ(off->getPosition(), Vec2(mainSize.width / 2, mainSize.height + 2));
    EXPECT_EQ(off->getOpacity(), 255);

    auto* stroke = dynamic_cast<engine::DrawNode*>(off->getChildByName("stroke"));
    ASSERT_NE(stroke, nullptr);
    ASSERT_EQ(stroke->getPrimitives().size(), 1u);
    const auto& line = stroke->getPrimitives()[0];
    EXPECT_EQ(line.points, (std::vector<Vec2>{Vec2(0, 5), Vec2(off->getContentSize().width,
                                                               off->getContentSize().height)}));
    EXPECT_FLOAT_EQ(line.thickness, 4);
    EXPECT_EQ(line.lineColor, engine::Color4F(1, 0, 0, 0.8f));
    // The two rows add up: the icon's 18 beats the main label's 14.4, and the off label's height
    // comes on top.
    EXPECT_FLOAT_EQ(sale->getSize().height,
                    std::max(18.0f, mainSize.height) + off->getContentSize().height);

    // An update without an off value hides the label and removes the stroke but keeps the label
    // itself, which the next update shows again.
    sale->updatePair("gem.png", "100", 10, 0);
    EXPECT_FALSE(off->isVisible());
    EXPECT_EQ(off->getChildByName("stroke"), nullptr);
    EXPECT_FLOAT_EQ(sale->getSize().height, 18) << "a hidden off value takes no room";
    sale->updatePair("gem.png", "90", "120", 10, 0);
    EXPECT_TRUE(off->isVisible());
    EXPECT_EQ(off->getString(), " 120 ");
    EXPECT_NE(off->getChildByName("stroke"), nullptr);

    // An empty text clears the stroke and the grouping of digits, while the old text stays.
    sale->resetOffLabel("");
    EXPECT_EQ(off->getChildByName("stroke"), nullptr);
    EXPECT_FALSE(off->getIsPointNumber());
    EXPECT_EQ(off->getString(), " 120 ");
}

TEST_F(IconLabelPairTest, AnOffValueAddedByAnUpdateIsFaintAndUngrouped) {
    IconLabelPair* pair = IconLabelPair::create("coin.png", 12000, 10, 0);
    EXPECT_EQ(pair->getOffLabel(), nullptr);
    pair->resetOffLabel("x");  // without an off value: nothing
    pair->updatePair("coin.png", 12000, 15000, 10, 0);
    Galdora::gdLabel* off = pair->getOffLabel();
    ASSERT_NE(off, nullptr);
    // An off label made by create has opacity 255; one added later has 200.
    EXPECT_EQ(off->getOpacity(), 200);
    EXPECT_EQ(off->getString(), " 15000 ");
    EXPECT_EQ(pair->getMainLabel()->getString(), " 12000 ");
    EXPECT_NE(off->getChildByName("stroke"), nullptr);

    // The off label again follows at two less, this time without the factor: 14 gives 12.
    pair->setFontSize(14);
    EXPECT_FLOAT_EQ(pair->getMainLabel()->getFontSize(), 14);
    EXPECT_FLOAT_EQ(off->getFontSize(), 12);
    pair->setMainLabelColor(engine::Color3B(10, 20, 30));
    EXPECT_EQ(pair->getMainLabel()->getTextColor(), engine::Color4B(10, 20, 30, 255));
    pair->setShadowForLabel(false);
    EXPECT_FALSE(pair->getMainLabel()->isShadowEnabled());
    EXPECT_FALSE(off->isShadowEnabled());
}

TEST_F(IconLabelPairTest, TheUpgradeBadgeAppearsWithItsFirstNumber) {
    FullUpgradeBadge* badge = FullUpgradeBadge::create();
    // setNumber alone builds nothing; updateItem creates the badge and its label.
    badge->setNumber(2);
    EXPECT_TRUE(badge->getChildren().empty()) << "nothing before the first update";
    badge->updateItem(3);
    ASSERT_NE(badge->getBadge(), nullptr);
    EXPECT_EQ(badge->getBadge()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(badge->getNumberLabel()->getPosition(), Vec2(0, -1));
    EXPECT_EQ(badge->getNumberLabel()->getString(), " 3 ");
    badge->setNumber(4);
    badge->updateItem(5);
    // Still the badge and one label: a second update reuses them instead of adding more.
    EXPECT_EQ(badge->getChildren().size(), 2u);
    EXPECT_EQ(badge->getNumberLabel()->getString(), " 5 ");
}

}  // namespace
