/*
 * Checks quest definitions, player progress and the star arithmetic built on both. Definitions are
 * loaded from the base info in SetUp, and progress then arrives through the request hook in the
 * way a server reply would bring it. Progress counts only for a kind that has a definition, so the
 * definitions have to be loaded first. Completion is observed from outside, by the toast, the
 * badge and the analytics event.
 */
#include "game/shop/quest_system.h"

#include <gtest/gtest.h>

#include "game/core/screens/request_hooks.h"
#include "game/core/services/attribution_service.h"
#include "game/core/services/notification_system.h"
#include "game/shop/shop_test.h"

namespace {

using Galdora::QuestBaseObject;
using Galdora::QuestNormalObject;

class QuestSystemTest : public shop_test::ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        // Gives the completion event of quest 3 a token of its own, by which completionReports()
        // finds it among the recorded events.
        Galdora::AnalyticsWrapper::eventTokenTable["quest_complete_3"] = "quest-3-token";
        // The quest badge is one of the login's badges.
        Galdora::NotificationSystem::getInstance()->initUINotifications(
            parse(R"({"notifications": [false, false, false, false, false]})"));
        ASSERT_TRUE(quests()->initBaseQuests(shopFixture("base_info.json")["data"]));
    }
    // A reply's data as the request layer hands it on.
    static void reply(const std::string& progress) {
        // Goes through the hook and not straight to updateData(), so the tests also cover the
        // connection between the request layer and the quests.
        Galdora::RequestHooks::get().updateQuestData(
            parse(R"({"questProgress": )" + progress + "}"));
    }
    static bool questBadge() {
        return Galdora::NotificationSystem::getInstance()->getUINotification(
            Galdora::UI_NOTIFICATION_QUESTS);
    }
    static size_t completionReports() {
        size_t count = 0;
        for (const auto& event : Galdora::AttributionService::getInstance()->getEvents()) {
            // The std::string makes this a comparison of the text and not of two pointers.
            count += event.token == std::string("quest-3-token") ? 1 : 0;
        }
        return count;
    }
};

TEST_F(QuestSystemTest, DefinitionsComeFromTheBaseInfoQuests) {
    const auto definitions = quests()->getAllBaseQuests();
    ASSERT_EQ(definitions.size(), 2u);
    const QuestBaseObject three = quests()->getBaseQuestByType(3);
    EXPECT_EQ(three.gemReward, 5);
    EXPECT_EQ(three.goldReward, 100);
    EXPECT_EQ(three.xpReward, 20);
    EXPECT_EQ(three.thresholds, (std::vector<int>{10, 30, 60}));
    const QuestBaseObject seven = quests()->getBaseQuestByType(7);
    EXPECT_EQ(seven.gemReward, 1);
    EXPECT_EQ(seven.goldReward, 0);
    EXPECT_TRUE(seven.thresholds.empty());
    // An unknown kind gives an empty definition with type 0 and no error, so a caller can tell by
    // the type that nothing was found.
    EXPECT_EQ(quests()->getBaseQuestByType(8).type, 0);
}

TEST_F(QuestSystemTest, DefinitionReadingEdges) {
    // Puts one quest into the progress list, so the last check can show that replacing the
    // definitions does not touch it.
    reply(R"({"3": [12, 0]})");
    // Without "quests", or with something else than an object, everything stays.
    EXPECT_FALSE(quests()->initBaseQuests(parse(R"({"quests": null})")));
    EXPECT_FALSE(quests()->initBaseQuests(parse(R"({"quests": []})")));
    EXPECT_EQ(quests()->getAllBaseQuests().size(), 2u);
    // Kinds read from their leading digits; values that are not arrays are skipped, and
    // thresholds that are not numbers are left out.
    ASSERT_TRUE(quests()->initBaseQuests(parse(R"({"quests": {"12abc": [[], [5, "x", 9]],
        "-2": [], "kind": [[1, 2, 3]], "4": {"gem": 1}}})")));
    // "12abc" reads as 12, "-2" as -2 and "kind", which has no digits, as 0. The object under "4"
    // is skipped, which leaves three, in the order of the JSON. Dropping "x" turns the thresholds
    // into 5 and 9.
    const auto definitions = quests()->getAllBaseQuests();
    ASSERT_EQ(definitions.size(), 3u);
    EXPECT_EQ(definitions[0].type, 12);
    EXPECT_EQ(definitions[0].thresholds, (std::vector<int>{5, 9}));
    EXPECT_EQ(definitions[1].type, -2);
    EXPECT_EQ(definitions[2].type, 0);
    // An empty "quests" empties the definitions; the progress list stays.
    ASSERT_TRUE(quests()->initBaseQuests(parse(R"({"quests": {}})")));
    EXPECT_TRUE(quests()->getAllBaseQuests().empty());
    EXPECT_EQ(quests()->getAllQuests().size(), 1u);
}

TEST_F(QuestSystemTest, CompletionIsAnnouncedOnlyWhenAKnownQuestIsUpdated) {
    // The second number marks the quest as complete. On the first sight of a quest it is only
    // stored, so a player who logs in with finished quests gets no toast for them.
    reply(R"({"3": [12, 1]})");
    ASSERT_EQ(quests()->getAllQuests().size(), 1u);
    EXPECT_EQ(quests()->getAllQuests()[0].progress, 12);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(questBadge());

    reply(R"({"3": [40, 0]})");
    EXPECT_TRUE(messages.empty());
    // The quest is known now and the mark is set, so this update brings the toast, the badge and
    // one analytics event. The 40 before it was known too, but not complete.
    reply(R"({"3": [60, 1]})");
    EXPECT_EQ(quests()->getAllQuests()[0].progress, 60);
    EXPECT_EQ(messages, (std::vector<std::string>{"Quest complete!"}));
    EXPECT_TRUE(questBadge());
    EXPECT_EQ(completionReports(), 1u);
}

TEST_F(QuestSystemTest, ProgressForUnknownKindsIsIgnored) {
    // Kinds 8 and 0 have no definition, "x" reads as 0, and 7 is defined but its array is empty,
    // so nothing is added.
    reply(R"({"8": [3, 1], "0": [4, 0], "7": [], "x": [1]})");
    EXPECT_TRUE(quests()->getAllQuests().empty());
    EXPECT_FALSE(quests()->updateData(parse(R"({"wallet": [1, 2, 3, 4, 5]})")));
    EXPECT_FALSE(quests()->updateData(parse(R"({"questProgress": null})")));
    EXPECT_FALSE(quests()->updateData(parse("null")));
    // The progress alone is enough; the completion mark may be left out.
    EXPECT_TRUE(quests()->updateData(parse(R"({"questProgress": {"7": [2]}})")));
    EXPECT_EQ(quests()->getAllQuests().size(), 1u);
}

// The thresholds are 10, 30 and 60, and reaching one exactly earns its star. A progress of 42 has
// passed two, so its range runs from 30 to 60 and it shows 12 of 30. From 60 on, all three stars
// are earned and the range is again 0 to 10, with the progress shown in full.
TEST_F(QuestSystemTest, StarsAndTheRangeOfTheCurrentStar) {
    const struct {
        int progress;
        int stars;
        int previous;
        int current;
        int shown;
        int of;
    } cases[] = {{5, 0, 0, 10, 5, 10},   {30, 2, 30, 60, 0, 30}, {42, 2, 30, 60, 12, 30},
                 {60, 3, 0, 10, 60, 10}, {75, 3, 0, 10, 75, 10}, {10, 1, 10, 30, 0, 20}};
    const QuestBaseObject definition = quests()->getBaseQuestByType(3);
    for (const auto& c : cases) {
        QuestNormalObject quest;
        quest.init(definition, c.progress);
        EXPECT_EQ(quest.getAchieveStars(), c.stars) << c.progress;
        EXPECT_EQ(quest.getPreviousMaxValue(), c.previous) << c.progress;
        EXPECT_EQ(quest.getCurrentMaxValue(), c.current) << c.progress;
        EXPECT_EQ(quest.getValueStartFromZero(), c.shown) << c.progress;
        EXPECT_EQ(quest.getCurrentMaxValueFromZero(), c.of) << c.progress;
    }
    // A quest without thresholds has no star to earn and no range, whatever its progress; the
    // getters must return 0 and not index into the empty list.
    QuestNormalObject noSteps;
    noSteps.init(quests()->getBaseQuestByType(7), 4);
    EXPECT_EQ(noSteps.getAchieveStars(), 0);
    EXPECT_EQ(noSteps.getCurrentMaxValue(), 0);
}

TEST_F(QuestSystemTest, LogoutEmptiesBothLists) {
    // Fills the progress list first; SetUp has already filled the definitions, so both lists have
    // something to lose.
    reply(R"({"3": [12, 0]})");
    user()->resetUserSystem();
    EXPECT_TRUE(quests()->getAllBaseQuests().empty());
    EXPECT_TRUE(quests()->getAllQuests().empty());
}

}  // namespace
