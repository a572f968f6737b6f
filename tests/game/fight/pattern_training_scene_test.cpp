// The pattern training fight: the player attacks a dummy that never falls, the series counts
// go out with the commit, and failed commits are sent again up to the classic limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight_scene_test.h"
#include "game/core/services/socket_connection.h"
#include "game/fight/pattern/pattern_training_scene.h"
#include "game/roosters/drawing/rooster_skeleton.h"

namespace {

using Galdora::PatternTrainingScene;

// The socket node as the training sees it: only whether it was told the fight finished.
class RecordingSocket : public Galdora::SocketConnection {
  public:
    // Registers on construction, so a test that wants the fight's end recorded has to build this
    // before it confirms the exit.
    RecordingSocket() { registerConnection(); }
    ~RecordingSocket() = default;
    void emitSocketMessage(const std::string&, const std::string&) override {}
    bool getIsSocketRegistered() const override { return true; }
    void reconnectSocket() override {}
    void clanStatusChange() override {}
    void forceReconnectSocket() override {}
    void resetWatchdogTimer() override {}
    void setFightFinished() override { fightFinished = true; }
    bool fightFinished = false;
};

// Replaces the result popup by a recorder, so a test reads what the training would have shown.
// Pushing a training puts it on top of the fixture's own scene, and the training is over without a
// result when that scene runs again.
class PatternTrainingSceneTest : public fight_test::FightSceneTest {
  protected:
    static constexpr const char* kCommitPath = "/fight/pattern/commit";

    void SetUp() override {
        FightSceneTest::SetUp();
        // The exit button's sheet.
        engine::FileUtils::getInstance()->addSearchPath(
            testing_support::fixturePath("gallery/common"), true);
        login(2);
        // No patterns: every series ends at once as a perfect one.
        ASSERT_TRUE(fight_test::loadFightRulesConfig(R"({"p": "", "bp": ""})"));
        setFighters(
            fight_test::roosterJson(3000000001, 1, "[150, 20, 10, 20]", "[101, 0, 0, 211, 0, 0]"),
            fight_test::roosterJson(3000000002, 2, "[40, 18, 10, 20]", "[0, 0, 0, 0, 0, 0]"));
        Galdora::ScreenOpeners::get().trainEndingPopup.set(
            [this](Galdora::LayerExtension*, const rapidjson::Value& data, std::vector<int> counts,
                   int bestCombo) {
                // The type is checked from the outside in: rapidjson asserts when HasMember is
                // called on something that is not an object, or GetInt on something that is not an
                // int.
                endingData.push_back(data.IsObject() && data.HasMember("xp") && data["xp"].IsInt()
                                         ? data["xp"].GetInt()
                                         : -1);
                // Pushed together with endingData and combos, so the same index in the three
                // vectors belongs to the same popup.
                endings.push_back(counts);
                combos.push_back(bestCombo);
            });
    }

    // Wraps the training in a scene of its own, because the director pushes scenes and popped()
    // looks for the fixture's scene coming back. Returns null, with nothing pushed, if the
    // training cannot be created.
    PatternTrainingScene* pushTraining() {
        PatternTrainingScene* training =
            PatternTrainingScene::create(Galdora::GameType::PatternTraining, kFightId);
        if (training == nullptr) {
            return nullptr;
        }
        engine::Scene* own = engine::Scene::create();
        own->addChild(training);
        director()->pushScene(own);
        // One frame with the pushed scene before the caller looks at the training.
        frames.tick();
        return training;
    }
    // Also true before pushTraining, so it means something only after a push.
    bool popped() const { return director()->getRunningScene() == scene; }

    std::vector<std::vector<int>> endings;
    // The reply's "xp" each ending was opened with (-1 without).
    std::vector<int> endingData;
    std::vector<int> combos;
};

// Follows one training from the first series to the popup: the counts grow, the exit question
// pauses, the confirmation tells the socket and sends the commit, and the reply opens the result.
TEST_F(PatternTrainingSceneTest, TheCommitCarriesTheSeriesCountsAndTheResultShows) {
    scriptCommit(kCommitPath, engine::ScriptedHttpTransport::Reply::of(
                                  200, R"({"msg": "OK", "data": {"xp": 3}})"));
    PatternTrainingScene* training = pushTraining();
    ASSERT_NE(training, nullptr);
    EXPECT_FALSE(training->getSkeleton(false)->isVisible()) << "the dummy stands in its place";
    // With empty pattern lists each series ends as a perfect one, so the first of the three counts
    // grows without any taps.
    ASSERT_TRUE(runUntil([&] { return training->getPatternCounts()[0] >= 3; }));
    EXPECT_TRUE(training->getLeftAttacks()) << "only the player attacks";
    EXPECT_GT(training->getRightSide().hp, PatternTrainingScene::kRefillHp) << "never falls";

    RecordingSocket socket;
    training->exitButtonCallback();
    EXPECT_EQ(timeScale(), 0) << "the question pauses the training";
    // Asking the question is not yet the end of the fight; the socket hears of it after the
    // confirmation.
    EXPECT_FALSE(socket.fightFinished);
    training->onConfirmExitCallback();
    EXPECT_TRUE(socket.fightFinished) << "the socket node hears that the fight finished";
    ASSERT_TRUE(runUntil([&] { return !endings.empty(); }));

    const auto sent = sentTo(kCommitPath);
    // A commit that succeeded is not sent again.
    ASSERT_EQ(sent.size(), 1u);
    const rapidjson::Document body = parse(sent[0].body);
    const std::array<int, 3>& counts = training->getPatternCounts();
    // The commit carries the sum of the three counts, while the popup below gets them one by one.
    EXPECT_EQ(body["patternCount"].GetInt(), counts[0] + counts[1] + counts[2]);
    EXPECT_EQ(body["comboCount"].GetInt(), training->getStatistics().longestCombo);
    EXPECT_EQ(body["perfectCount"].GetInt(), training->getStatistics().highGradeActions);
    EXPECT_EQ(endings[0], (std::vector<int>{counts[0], counts[1], counts[2]}));
    // The scene stays under the result popup; it is popped here neither by the exit nor by the
    // reply.
    EXPECT_FALSE(popped());
}

// A reply number that reads as infinity, which JSON text cannot hold, keeps the reply whole and
// the result shows.
TEST_F(PatternTrainingSceneTest, AReplyWithAnInfiniteNumberStillShowsTheResult) {
    // 2e308 lies above the largest double, about 1.8e308.
    scriptCommit(kCommitPath, engine::ScriptedHttpTransport::Reply::of(
                                  200, R"({"msg": "OK", "data": {"xp": 3, "gold": 2e308}})"));
    PatternTrainingScene* training = pushTraining();
    ASSERT_NE(training, nullptr);
    training->exitButtonCallback();
    training->onConfirmExitCallback();
    // Waits for either outcome, so a reply taken as a failure ends the wait through popped() and
    // the checks below then tell which one happened.
    ASSERT_TRUE(runUntil([&] { return !endings.empty() || popped(); }));
    EXPECT_EQ(endingData, std::vector<int>{3});
    EXPECT_FALSE(popped());
}

// A server error on the commit leads to another attempt; the fifth failure gives up and leaves the
// training.
TEST_F(PatternTrainingSceneTest, FiveFailedCommitsPopTheScene) {
    scriptCommit(kCommitPath, engine::ScriptedHttpTransport::Reply::of(500));
    PatternTrainingScene* training = pushTraining();
    ASSERT_NE(training, nullptr);
    ASSERT_TRUE(runUntil([&] { return training->getPatternCounts()[0] >= 1; }));
    // Confirms without pressing the exit button first, so the commit does not depend on the
    // question having been asked.
    training->onConfirmExitCallback();
    ASSERT_TRUE(runUntil([&] { return popped(); }));
    // Gives a sixth commit ten frames to appear, so the count below is the limit and not a
    // snapshot taken too early.
    frames.runFrames(10);
    EXPECT_EQ(sentTo(kCommitPath).size(), 5u);
    EXPECT_TRUE(endings.empty()) << "no result popup";
}

}  // namespace
