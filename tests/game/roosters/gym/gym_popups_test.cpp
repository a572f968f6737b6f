// The gym's level-up and pattern-training result popups and the level-up popup of the player
// and of a rooster after a fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "game/roosters/gym/gym_test.h"
#include "game/roosters/gym/levelup_popup.h"
#include "game/roosters/gym/train_ending_popup.h"
#include "game/roosters/gym/training_levelup_popup.h"
#include "game/roosters/widgets/rooster_stat_node.h"
#include "game/shop/piggy_bank_manager.h"

namespace {

using Galdora::LevelupPopup;
using Galdora::TrainEndingPopup;
using Galdora::TrainingLevelupPopup;

// The popups are made straight from reply documents or from the managers' state, and the tests
// read them back as the flat list of label texts that texts() gathers, so the order of the nodes
// in a popup is part of what is checked.
class GymPopupsTest : public gym_test::GymTest {
  protected:
    // The texts of the labels under a node, depth first.
    static std::vector<std::string> texts(const engine::Node* node) {
        // A label's own text goes in before the texts of its children, and siblings keep their
        // order, so the result reads like the tree from top to bottom. A node without children
        // gives an empty list, which ends the recursion.
        std::vector<std::string> found;
        for (const engine::Node* child : node->getChildren()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child)) {
                found.push_back(text(label));
            }
            for (const std::string& inner : texts(child)) {
                found.push_back(inner);
            }
        }
        return found;
    }
};

TEST_F(GymPopupsTest, GradesByTheShareOfPerfectPatterns) {
    const engine::Color3B green(0, 255, 0), orange(255, 127, 0), red(255, 0, 0);
    // The grade rests on the share of perfect results: 7 of 10 is an A, 5 of 10 a B+, 3 of 10 a B
    // and 2 of 10 a C. A run without patterns has a total of 0 and still gets a C.
    const struct {
        std::vector<int> results;
        int total;
        const char* grade;
        engine::Color3B colour;
    } cases[] = {
        {{10, 0, 0}, 10, "A+", green},
        {{7, 2, 1}, 10, "A", green},
        {{5, 5, 0}, 10, "B+", orange},
        {{3, 7, 0}, 10, "B", orange},
        {{2, 8, 0}, 10, "C", red},
        {{0, 0, 0}, 0, "C", red},
        // A negative count is shown as it is but counts as none.
        {{4, -3, 0}, 4, "A+", green},
    };
    for (const auto& c : cases) {
        // For {4, -3, 0} the total is 4 and not 1, so the share is 4 of 4 and the grade A+.
        const int total = TrainEndingPopup::getTotalPatternCount(c.results);
        EXPECT_EQ(total, c.total);
        const TrainEndingPopup::Grade grade = TrainEndingPopup::getFinalGradeText(
            static_cast<float>(c.results[0]), static_cast<float>(total));
        EXPECT_STREQ(grade.text, c.grade) << c.results[0] << "/" << total;
        EXPECT_EQ(grade.colour, c.colour) << c.grade;
    }
}

TEST_F(GymPopupsTest, TheResultPopupListsTheRunAndDropsItsGrade) {
    rapidjson::Document reply(rapidjson::kObjectType);
    // The total is 7 + 0 + 1 = 8 because the -2 adds nothing, and 7 of 8 stays below the full
    // share that earns an A+, so the last label is an A.
    TrainEndingPopup* popup = TrainEndingPopup::create(reply, {7, -2, 1}, 5);
    ASSERT_NE(popup, nullptr);
    root->pushPopup(popup);
    settle();
    const std::vector<std::string> shown = texts(popup->getFrame());
    const std::vector<std::string> expected = {
        "Patterns", "8",   "Quality", "Perfect",       "7", "Good",
        "-2",       "Bad", "1",       "Longest combo", "5", "A"};
    // The size is asserted first because the range below takes twelve texts from the start and
    // would run past the end of a shorter list. Labels after the twelfth are left unchecked.
    ASSERT_GE(shown.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 12), expected);
    EXPECT_EQ(popup->getGradeColour(), engine::Color3B(0, 255, 0));
    // The popup needs its three counts: a list of two is refused with a null pointer.
    EXPECT_EQ(TrainEndingPopup::create(reply, {1, 2}, 0), nullptr);

    // The rows fade by a fifth each: the count and the combo full, the results 80, 60, 40 %.
    std::vector<int> opacities;
    for (const engine::Node* child : popup->getFrame()->getChildren()) {
        // The frame's direct children include labels and other sprites, so a row is told by the
        // name of its background picture. The cast gives null for anything that is no sprite.
        const auto* row = dynamic_cast<const engine::Sprite*>(child);
        if (row && row->getSpriteFrame() &&
            row->getSpriteFrame()->getName() == "SP_Brown_Background.png") {
            opacities.push_back(row->getOpacity());
        }
    }
    // Of the full 255, 80 % is 204, 60 % is 153 and 40 % is 102.
    EXPECT_EQ(opacities, (std::vector<int>{255, 204, 153, 102, 255}));
}

// The picture and the colour are looked up apart: levels 1 and 10 share a picture but not a
// colour, and levels 9 and 10 share the white but not the picture.
TEST_F(GymPopupsTest, BeltsOfTheRoomLevels) {
    EXPECT_STREQ(TrainingLevelupPopup::getBeltNameByLevel(1), "TLU_Belt1.png");
    EXPECT_EQ(TrainingLevelupPopup::getBeltColorByLevel(1), engine::Color3B(215, 215, 215));
    EXPECT_EQ(TrainingLevelupPopup::getBeltColorByLevel(8), engine::Color3B(38, 38, 38));
    EXPECT_STREQ(TrainingLevelupPopup::getBeltNameByLevel(9), "TLU_Belt2.png");
    EXPECT_EQ(TrainingLevelupPopup::getBeltColorByLevel(9), engine::Color3B::WHITE);
    EXPECT_STREQ(TrainingLevelupPopup::getBeltNameByLevel(10), "TLU_Belt1.png");
    EXPECT_EQ(TrainingLevelupPopup::getBeltColorByLevel(10), engine::Color3B::WHITE);

    // create() takes no room, so the current room has to be set before it: the popup reads its
    // level and boosts from there.
    training()->setCurrentRoomId(3);
    TrainingLevelupPopup* popup = TrainingLevelupPopup::create();
    ASSERT_NE(popup, nullptr);
    // The level and the boosts per slot of room 3.
    EXPECT_EQ(texts(popup->getContentNode()),
              (std::vector<std::string>{"GYM LEVEL UP", "3", "Attack", "7", "Defence", "8",
                                        "Chance", "9"}));
}

TEST_F(GymPopupsTest, TheRoosterLevelUpFromFightReplies) {
    // The replies name no rooster, so the one that levelled up is set as the current rooster
    // before a popup is made.
    roosters()->setCurrentRooster(roosters()->getRoosterDataByRace(1)->getId());
    // In the first reply 45 is the third element of the player's first entry, 150 the second
    // element of the rooster's last pair and 7 the sixth of "train". With only five entries in
    // "train" the durability reads 0, and without the level entries the durability is the one text
    // left.
    const struct {
        const char* reply;
        std::vector<std::string> rewards;  // experience, gold, durability as shown
    } cases[] = {
        // The player's entry with its experience element.
        {R"({"stats": [120, 14, 6, 4], "train": [1, 2, 3, 0, 0, 7],
             "playerLevelInfo": [[8, 300, 45], [2, 0]], "roosterLevelInfo": [[8, 10], [0, 150]]})",
         {"45", "150", "7"}},
        // [level, experience] only: the row goes without experience.
        {R"({"train": [1, 2, 3, 0, 0], "playerLevelInfo": [[8, 300], [2, 0]],
             "roosterLevelInfo": [[8, 10], [0, 150]]})",
         {"150", "0"}},
        {R"({"stats": [1, 2, 3]})", {"0"}},
    };
    for (const auto& c : cases) {
        LevelupPopup* popup = LevelupPopup::create(parse(c.reply));
        ASSERT_NE(popup, nullptr) << c.reply;
        EXPECT_EQ(texts(popup->getRewardsNode()), c.rewards) << c.reply;
        ASSERT_NE(popup->getStatNode(), nullptr);
    }
    // The first entry of "stats" is the one shown as HP.
    LevelupPopup* popup = LevelupPopup::create(parse(cases[0].reply));
    EXPECT_EQ(text(popup->getStatNode()->getValueLabel(Galdora::RoosterStat::HP)), "120");
}

TEST_F(GymPopupsTest, TheRoosterLevelUpPresentsThePiggyBanksGems) {
    roosters()->setCurrentRooster(roosters()->getRoosterDataByRace(1)->getId());
    std::vector<Galdora::ScreenOpenerCall> calls;
    Galdora::ScreenOpenerLog::setRecorder(
        [&calls](const Galdora::ScreenOpenerCall& call) { calls.push_back(call); });
    // With no gems waiting in the piggy bank the popup opens no other screen, which makes the
    // single call counted at the end the work of the second popup.
    ASSERT_NE(LevelupPopup::create(Galdora::LevelupType::Rooster), nullptr);
    EXPECT_TRUE(calls.empty());
    Galdora::PiggyBankManager::getInstance()->setPendingLevelUpGems(6);
    ASSERT_NE(LevelupPopup::create(Galdora::LevelupType::Rooster), nullptr);
    // The recorder holds a reference to the local vector, so it is taken out once the last popup
    // is made. The piggy bank goes with it, so that its gems do not reach the next test.
    Galdora::ScreenOpenerLog::setRecorder({});
    Galdora::PiggyBankManager::destroyInstance();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "piggyBankPresentation");
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"object", "6"}));
}

TEST_F(GymPopupsTest, AHiddenLevelUpLetsTouchesThrough) {
    // The level and the gem reward are read from the player while the popup is made, so both are
    // set first. The level is the first text and the reward the last.
    user()->level = 12;
    user()->levelUpGemReward = 30;
    LevelupPopup* popup = LevelupPopup::create(Galdora::LevelupType::User);
    ASSERT_NE(popup, nullptr);
    const std::vector<std::string> shown = texts(popup->getContentNode());
    EXPECT_EQ(shown.front(), "12");
    EXPECT_EQ(shown.back(), "30");
    root->pushPopup(popup);
    settle();
    popup->setVisible(false);
    // A false answer leaves the touch unclaimed, for whatever lies below the popup. Touch and
    // event are null in both calls, so visibility alone makes the difference.
    EXPECT_FALSE(popup->onTouchBegan(nullptr, nullptr));
    popup->setVisible(true);
    EXPECT_TRUE(popup->onTouchBegan(nullptr, nullptr));
}

}  // namespace
