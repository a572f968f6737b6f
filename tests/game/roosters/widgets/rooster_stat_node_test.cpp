/*
 * Checks the node that draws a rooster's four stats, each as a value label and a training boost
 * label placed at a given point. Values and boosts come from the rooster passed to create(), and
 * boosts can also be set by stat index or hidden together. The HP boost stays hidden throughout,
 * which is why several tests check it apart from the others.
 */
#include "game/roosters/widgets/rooster_stat_node.h"

#include <gtest/gtest.h>

#include "game/roosters/rooster_screens_test.h"

namespace {

using Galdora::RoosterStat;
using Galdora::RoosterStatNode;

// Indexed by the numeric value of RoosterStat, as the position checks below do with
// kPositions[stat].
const RoosterStatNode::Positions kPositions = {engine::Vec2(10, 20), engine::Vec2(40, 20),
                                               engine::Vec2(10, 0), engine::Vec2(40, 0)};
constexpr RoosterStat kStats[] = {RoosterStat::HP, RoosterStat::Strength, RoosterStat::Charisma,
                                  RoosterStat::Agility};

class RoosterStatNodeTest : public roosters_test::RoosterScreensTest {
  protected:
    // The first three "train" elements are the boosts of Strength, Charisma and Agility, here 2, 0
    // and 4. The argument becomes the fifth element, the training durability.
    static std::string roosterJson(int durability) {
        return R"({"roosterRace": 1, "id": 7, "name": "Red", "levelInfo": [4, 0],
                   "stats": [100, 10, 5, 3], "train": [2, 0, 4, 0, )" +
               std::to_string(durability) + R"(, 0], "equipment": []})";
    }
    // A null rooster is allowed and gives a node whose stats read 0.
    RoosterStatNode* make(const Galdora::RoosterData* rooster) {
        RoosterStatNode* node = RoosterStatNode::create(rooster, kPositions);
        EXPECT_NE(node, nullptr);
        scene->addChild(node);
        return node;
    }
    // Each stat as "value boost" with the boost text as set.
    static std::vector<std::string> shown(const RoosterStatNode* node) {
        std::vector<std::string> texts;
        for (RoosterStat stat : kStats) {
            texts.push_back(node->getValueLabel(stat)->getString() + "|" +
                            node->getBoostText(stat));
        }
        return texts;
    }
};

TEST_F(RoosterStatNodeTest, ValuesAndBoostsComeFromTheRooster) {
    struct Case {
        const char* what;
        std::unique_ptr<Galdora::RoosterData> rooster;
        std::vector<std::string> expected;
    };
    // A boost of 0 is an empty text rather than "+0", as Charisma shows. With durability 0 the
    // boosts of 2 and 4 disappear too, while the values stay the same. Each case owns its rooster,
    // so the pointer handed to the node stays valid through the loop.
    Case cases[] = {
        {"no rooster", nullptr, {" 0 |", " 0 |", " 0 |", " 0 |"}},
        {"training durability left",
         rooster(roosterJson(1)),
         {" 100 |", " 10 |+2", " 5 |", " 3 |+4"}},
        {"training durability used up",
         rooster(roosterJson(0)),
         {" 100 |", " 10 |", " 5 |", " 3 |"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoosterStatNode* node = make(c.rooster.get());
        EXPECT_EQ(shown(node), c.expected);
        EXPECT_FALSE(node->getBoostLabel(RoosterStat::HP)->isVisible());
    }
}

TEST_F(RoosterStatNodeTest, ValueAndBoostReadAsOneTextAcrossThePoint) {
    struct Case {
        std::string boost;
        engine::Vec2 valueAnchor;
        engine::TextHAlignment valueAlignment;
    };
    // With a boost, the value is anchored at its right edge and the boost at its left edge, so
    // they meet at the stat's point. Without one, the value is centred there. The empty text
    // stands between two boosts so that the change is checked in both directions on the same node.
    const Case cases[] = {
        {"+5", {1, 0}, engine::TextHAlignment::RIGHT},
        {"", {0.5f, 0}, engine::TextHAlignment::CENTER},
        {"+12", {1, 0}, engine::TextHAlignment::RIGHT},
    };
    RoosterStatNode* node = make(nullptr);
    const auto stat = static_cast<int>(RoosterStat::Charisma);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boost);
        node->setRoosterTrainingStatLabelText(stat, c.boost);
        const Galdora::gdLabel* value = node->getValueLabel(RoosterStat::Charisma);
        EXPECT_EQ(value->getAnchorPoint(), c.valueAnchor);
        EXPECT_EQ(value->getHorizontalAlignment(), c.valueAlignment);
        EXPECT_EQ(value->getPosition(), kPositions[stat]);
        if (!c.boost.empty()) {
            const Galdora::gdLabel* boost = node->getBoostLabel(RoosterStat::Charisma);
            EXPECT_EQ(boost->getAnchorPoint(), engine::Vec2(0, 0));
            EXPECT_EQ(boost->getPosition(), kPositions[stat]);
            EXPECT_EQ(boost->getTextColor(), engine::Color4B(107, 178, 60, 255));
        }
    }
    // Valid indices run from 0 to 3. The values 4 and -1 must be dropped and must not end up in
    // Agility's boost.
    node->setRoosterTrainingStatLabelText(4, "+9");
    node->setRoosterTrainingStatLabelText(-1, "+9");
    EXPECT_EQ(node->getBoostText(RoosterStat::Agility), "") << "outside the stats: ignored";
}

TEST_F(RoosterStatNodeTest, HidingBoostsKeepsTheHpBoostHidden) {
    // Durability 1 is needed here: with 0 there would be no boosts for the second half to bring
    // back.
    const auto red = rooster(roosterJson(1));
    RoosterStatNode* node = make(red.get());
    node->setTrainingVisible(false);
    for (RoosterStat stat : kStats) {
        EXPECT_FALSE(node->getBoostLabel(stat)->isVisible());
    }
    // Showing the boosts again must not simply turn on each label, or the HP boost would appear as
    // well.
    node->setTrainingVisible(true);
    EXPECT_FALSE(node->getBoostLabel(RoosterStat::HP)->isVisible());
    EXPECT_TRUE(node->getBoostLabel(RoosterStat::Strength)->isVisible());
    EXPECT_TRUE(node->getBoostLabel(RoosterStat::Agility)->isVisible());
}

}  // namespace
