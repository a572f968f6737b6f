/*
 * Checks the eight-rooster bracket: pairs, masks and winner at each step, match statistics from
 * the logs, the popup on a touched match, and the round timer. The fixture creates the bracket for
 * the player's rooster and passes detail replies straight to its handler; the frames and the
 * transport matter only where requests are counted. Members, chart, logs, step and times are
 * separate JSON pieces, so a test can spoil one and keep the rest valid. What the screen shows
 * depends on the step and on where the fixed clock falls among the three times.
 */
#include "game/world/tournaments/tournament_table_scene.h"

#include <string>
#include <vector>

#include "engine/scene/sprite_frame.h"
#include "engine/storage/file_utils.h"
#include "engine/testing/node_query.h"
#include "game/core/data/game_helpers.h"
#include "game/roosters/rooster_system.h"
#include "game/world/map/world_map_test.h"
#include "game/world/tournaments/tournament_details_popup.h"

namespace {

using Galdora::TournamentData;
using Galdora::TournamentDetailsData;
using Galdora::TournamentDetailsPopup;
using Galdora::TournamentTableScene;

// The times in the replies are built from this value, so it has to equal the fixture's clock;
// SetUp asserts that.
constexpr int64_t kTournamentTableSceneClock = 1500000;
// The player's rooster: an id past 32 bits whose low 32 bits are another member's (42).
constexpr int64_t kPlayer = 4294967338;

// Eight roosters; round 0 pairs them in order, then the winners go on: the player beats 42,
// 11 beats 3000000001, 12 beats 13, 15 beats 14; the player beats 11, 12 beats 15; 12 wins.
const char* const kMembers = R"([{"Id": 4294967338, "Name": "Ace", "Race": 1, "Level": 30},)"
                             R"( {"Id": 42, "Name": "Low", "Race": 2, "Level": 12},)"
                             R"( {"Id": 3000000001, "Name": "Big", "Race": 3, "Level": 20},)"
                             R"( {"Id": 11, "Name": "Eleven", "Race": 4, "Level": 11},)"
                             R"( {"Id": 12, "Name": "Twelve", "Race": 1, "Level": 15},)"
                             R"( {"Id": 13, "Name": "Thirteen", "Race": 2, "Level": 13},)"
                             R"( {"Id": 14, "Name": "Fourteen", "Race": 3, "Level": 14},)"
                             R"( {"Id": 15, "Name": "Fifteen", "Race": 4, "Level": 16}])";
// Row r lists the roosters still in at round r, and neighbours form a match: places 0 and 1, 2 and
// 3, and so on. The winners of a row are the entries of the next, so the rows shrink 8, 4, 2, 1
// and the last holds the champion.
const char* const kChart =
    R"([[4294967338, 42, 3000000001, 11, 12, 13, 14, 15], [4294967338, 11, 12, 15],)"
    R"( [4294967338, 12], [12]])";

// Times of the current round around now: running (T0 < now < T1) or not started (now < T0).
std::string runningTimes() {
    // Gives 1499900, 1500100 and 1500200, so now lies between the first two times.
    return "[" + std::to_string(kTournamentTableSceneClock - 100) + ", " +
           std::to_string(kTournamentTableSceneClock + 100) + ", " +
           std::to_string(kTournamentTableSceneClock + 200) + "]";
}
std::string awaitedTimes() {
    // Gives 1500050, 1500100 and 1500200: even the first time is 50 s ahead, so the round has not
    // begun.
    return "[" + std::to_string(kTournamentTableSceneClock + 50) + ", " +
           std::to_string(kTournamentTableSceneClock + 100) + ", " +
           std::to_string(kTournamentTableSceneClock + 200) + "]";
}

// Each piece is inserted as raw JSON text without any check. That lets a test pass "{}" for the
// chart or a quoted step; the caller has to supply something that still parses.
std::string detailReply(const std::string& members, const std::string& chart,
                        const std::string& logs, const std::string& step,
                        const std::string& times) {
    return R"({"msg": "OK", "data": {"Data": {"Members": )" + members + R"(, "Chart": )" + chart +
           R"(, "Logs": )" + logs + R"(, "Step": )" + step + R"(, "Times": )" + times + "}}}";
}

// The sprites under the node showing the frame.
int countFrames(const engine::Node* root, const std::string& frame) {
    // Searches the tree under the node and counts matching sprites. Nodes of other types and
    // sprites without a frame are passed over, so the name is read only where there is one.
    return static_cast<int>(engine::NodeQuery::findAll(root, [&frame](const engine::Node* node) {
                                const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
                                return sprite && sprite->getSpriteFrame() &&
                                       sprite->getSpriteFrame()->getName() == frame;
                            }).size());
}

// Holds the tournament data and the bracket made from it. A bracket stays in place through a test,
// so consecutive replies also show that a new one fully replaces what the last one drew.
class TournamentTableSceneTest : public world_test::WorldMapTest {
  protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        ASSERT_EQ(kNow, kTournamentTableSceneClock);
        useScriptedServer("tournaments");
        engine::FileUtils::getInstance()->addSearchPath("world/tournaments", true);
        giveRoosters();
        // The roosters must exist before one can be made current, and the current one must be set
        // before the bracket is created, because its id goes into the detail request and decides
        // which ring is highlighted.
        roosters()->setCurrentRooster(kPlayer);
        tournament.id = 7;
        tournament.gemReward = 40;
        tournament.goldReward = 1500;
        bracket = TournamentTableScene::create(tournament);
        ASSERT_NE(bracket, nullptr);
        scene->addChild(bracket);
    }
    void TearDown() override {
        bracket = nullptr;
        WorldMapTest::TearDown();
    }
    void reply(const std::string& text) {
        rapidjson::Document document = parse(text);
        bracket->sendRequestSuccedded(TournamentTableScene::kDetailRequest, document);
    }
    // Uses the valid members and chart, so only step, times and logs vary. Without logs the
    // bracket is still complete; the statistics just stay at zero.
    void replyStep(const std::string& step, const std::string& times,
                   const std::string& logs = "[]") {
        reply(detailReply(kMembers, kChart, logs, step, times));
    }
    // The popup the bracket shows on top, or null.
    TournamentDetailsPopup* shownPopup() const {
        // Finds the first details popup among the direct children. A test that opens a second one
        // has to remove the first, or it would be handed the old popup again.
        for (engine::Node* child : bracket->getChildren()) {
            if (auto* popup = dynamic_cast<TournamentDetailsPopup*>(child)) {
                return popup;
            }
        }
        return nullptr;
    }

    TournamentData tournament;
    TournamentTableScene* bracket = nullptr;
};

TEST_F(TournamentTableSceneTest, EachStepShowsItsPairsMasksAndWinner) {
    using Entry = TournamentTableScene::MatchEntry;
    // A match of a round not yet reached keeps its round number but has -1 for both roosters.
    const Entry none0{0, -1, -1};
    const Entry none1{1, -1, -1};
    const Entry none2{2, -1, -1};
    // Row 0 of the chart cut into neighbouring pairs. Nodes 0 to 3 are these matches, 4 and 5 the
    // second round, 6 the final.
    const std::vector<Entry> round0 = {
        {0, kPlayer, 42}, {0, 3000000001, 11}, {0, 12, 13}, {0, 14, 15}};
    const std::vector<Entry> round1 = {{1, kPlayer, 11}, {1, 12, 15}};
    const Entry finalMatch{2, kPlayer, 12};
    struct Case {
        const char* name;
        std::string step;
        std::string times;
        int displayed;
        std::vector<Entry> entries;
        std::vector<int> masks;  // per node
        std::string winner;
        bool finished;
    };
    // The displayed step is the reply's step while its round runs, and one less while the round is
    // awaited, hence -1 for step 0. Pairs are filled in up to the displayed round. Masks appear
    // only on decided rounds: at step 2 the nodes 0 to 5 have one each and the final has none, and
    // at step 3 the final gets its own.
    const std::vector<Case> cases = {
        {"waiting for the first round",
         "0",
         awaitedTimes(),
         -1,
         {none0, none0, none0, none0, none1, none1, none2},
         {0, 0, 0, 0, 0, 0, 0},
         "WINNER",
         false},
        {"the first round",
         "0",
         runningTimes(),
         0,
         {round0[0], round0[1], round0[2], round0[3], none1, none1, none2},
         {0, 0, 0, 0, 0, 0, 0},
         "WINNER",
         false},
        {"the second round",
         "1",
         runningTimes(),
         1,
         {round0[0], round0[1], round0[2], round0[3], round1[0], round1[1], none2},
         {1, 1, 1, 1, 0, 0, 0},
         "WINNER",
         false},
        {"the final",
         "2",
         runningTimes(),
         2,
         {round0[0], round0[1], round0[2], round0[3], round1[0], round1[1], finalMatch},
         {1, 1, 1, 1, 1, 1, 0},
         "WINNER",
         false},
        {"over",
         "3",
         runningTimes(),
         3,
         {round0[0], round0[1], round0[2], round0[3], round1[0], round1[1], finalMatch},
         {1, 1, 1, 1, 1, 1, 1},
         "Twelve",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replyStep(c.step, c.times);
        // Step 3 is past the last round, so the bracket counts as over even though the times are
        // those of a running round.
        EXPECT_EQ(bracket->getStep(), c.displayed);
        const auto& entries = bracket->getEntries();
        ASSERT_EQ(entries.size(), c.entries.size());
        ASSERT_EQ(bracket->getNodes().size(), c.entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(entries[i].round, c.entries[i].round);
            EXPECT_EQ(entries[i].first, c.entries[i].first);
            EXPECT_EQ(entries[i].second, c.entries[i].second);
            // The tag is the node's place in the entries, the same number that nodeCallback()
            // takes to open a match.
            EXPECT_EQ(bracket->getNodes()[i]->getTag(), static_cast<int>(i));
            EXPECT_EQ(countFrames(bracket->getNodes()[i], "TOUR_LoserMask.png"), c.masks[i]);
            // Race icons only on the rings of a reached round.
            const bool paired = c.entries[i].first != -1;
            // A reached match has one icon on each of its two rings. The four frames are added up
            // because the races differ from pair to pair.
            EXPECT_EQ(countFrames(bracket->getNodes()[i], "SHOP_Race_1.png") +
                          countFrames(bracket->getNodes()[i], "SHOP_Race_2.png") +
                          countFrames(bracket->getNodes()[i], "SHOP_Race_3.png") +
                          countFrames(bracket->getNodes()[i], "SHOP_Race_4.png"),
                      paired ? 2 : 0);
        }
        EXPECT_EQ(text(bracket->getWinnerLabel()), c.winner);
        EXPECT_EQ(countFrames(bracket->getBracketNode(), "TOUR_FinishedBadge.png"),
                  c.finished ? 1 : 0);
        // Once there is a champion the round's title and time give way to the finished badge, but
        // the timer stays scheduled.
        EXPECT_EQ(bracket->getRoundEndField()->isVisible(), !c.finished);
        EXPECT_EQ(bracket->getTitleLabel()->isVisible(), !c.finished);
        EXPECT_TRUE(bracket->isScheduled(TournamentTableScene::kRoundTimerKey));
    }
    EXPECT_EQ(text(bracket->getGoldLabel()), "1500");
    EXPECT_EQ(text(bracket->getGemLabel()), "40");
}

TEST_F(TournamentTableSceneTest, TheMaskCoversTheLoserAndTheNamesFollowTheMembers) {
    // At step 1 the first round is decided, so row 1 of the chart names its winners: the player
    // out of match 0 and 11 out of match 1.
    replyStep("1", runningTimes());
    // Match 0: the first (the player) won, so the second's ring is masked; match 1: the second.
    const struct {
        size_t node;
        engine::Vec2 maskedRing;
        std::string firstName;
        std::string secondLevel;
    } cases[] = {{0, engine::Vec2(-32, -10), "Ace", "12"}, {1, engine::Vec2(32, 10), "Big", "11"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        engine::ui::Button* node = bracket->getNodes()[c.node];
        // Ring positions are measured from the middle of the button. The first rooster's ring is
        // at (32, 10) and the second's at (-32, -10), which is why the mask changes sides between
        // the two cases.
        const engine::Vec2 centre(node->getContentSize().width / 2,
                                  node->getContentSize().height / 2);
        engine::Node* mask = engine::NodeQuery::findFirst(node, [](const engine::Node* n) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(n);
            return sprite && sprite->getSpriteFrame()->getName() == "TOUR_LoserMask.png";
        });
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->getPosition(), centre + c.maskedRing);
        EXPECT_FLOAT_EQ(mask->getScale(), 1.2f);
        // The labels pad name and level with a space on both sides, so the search text needs them
        // too. Level 12 belongs to 42 and level 11 to rooster 11, each the second of its pair.
        EXPECT_NE(engine::NodeQuery::findByText(node, " " + c.firstName + " "), nullptr);
        EXPECT_NE(engine::NodeQuery::findByText(node, " " + c.secondLevel + " "), nullptr);
    }
    // The rounds stand 80 apart, the final 160 above the first round.
    EXPECT_FLOAT_EQ(bracket->getNodes()[6]->getPositionY() - bracket->getNodes()[0]->getPositionY(),
                    160);
    // Nodes 0 and 3 are the first and last match of the first round, so this is the width of the
    // whole row.
    EXPECT_FLOAT_EQ(bracket->getNodes()[3]->getPositionX() - bracket->getNodes()[0]->getPositionX(),
                    360);
}

TEST_F(TournamentTableSceneTest, TheFull64BitIdAsksForTheBracketAndMarksOnlyThePlayer) {
    // The bracket asks for its data by itself; the frames only give the request time to leave.
    frames.runFrames(2);
    ASSERT_FALSE(http->sent().empty());
    // The id is written in full. Cut to 32 bits it would read 42, which is another member of this
    // bracket.
    EXPECT_EQ(http->sent().front().body, R"({"roosterId":4294967338,"tournamentId":7})");
    EXPECT_NE(http->sent().front().url.find("/tournament/detail"), std::string::npos);

    // In the displayed round only: the player's ring in round 1, not in round 0, and never the
    // rooster whose id shares the player's low 32 bits.
    replyStep("1", runningTimes());
    // Nodes 0 and 4 both contain the player, but round 1 is displayed, so only node 4 is marked.
    const std::vector<int> highlights = {0, 0, 0, 0, 1, 0, 0};
    for (size_t i = 0; i < highlights.size(); ++i) {
        EXPECT_EQ(countFrames(bracket->getNodes()[i], "HUD_Profile_Ind_FX.png"), highlights[i])
            << i;
    }
}

TEST_F(TournamentTableSceneTest, ShortOrMalformedRepliesLeaveTheBracketEmpty) {
    // Each case breaks one thing. A bad row spoils the reply even if the step does not need it:
    // the 5 in place of a second round is refused at step 0. A step also needs its rows at full
    // length: step 1 wants four winners, step 2 wants two finalists and gets one, step 3 wants a
    // champion and finds an empty row.
    const struct {
        const char* name;
        std::string reply;
    } cases[] = {
        {"chart not an array", detailReply(kMembers, "{}", "[]", "1", runningTimes())},
        {"a round not an array",
         detailReply(kMembers, "[[1, 2, 3, 4, 5, 6, 7, 8], 5]", "[]", "0", runningTimes())},
        {"an id given as text",
         detailReply(kMembers, R"([[1, 2, 3, 4, 5, 6, 7, "8"]])", "[]", "0", runningTimes())},
        {"an id given as a fraction",
         detailReply(kMembers, "[[1, 2, 3, 4, 5, 6, 7, 8.5]]", "[]", "0", runningTimes())},
        {"a first round of seven",
         detailReply(kMembers, "[[1, 2, 3, 4, 5, 6, 7]]", "[]", "0", runningTimes())},
        {"no winners for a second round",
         detailReply(kMembers, "[[1, 2, 3, 4, 5, 6, 7, 8]]", "[]", "1", runningTimes())},
        {"a final step with a short chart",
         detailReply(kMembers, "[[1, 2, 3, 4, 5, 6, 7, 8], [1, 3, 5, 7], [1]]", "[]", "2",
                     runningTimes())},
        {"an over step without a champion",
         detailReply(kMembers, "[[1, 2, 3, 4, 5, 6, 7, 8], [1, 3, 5, 7], [1, 5], []]", "[]", "3",
                     runningTimes())},
        {"an empty chart", detailReply(kMembers, "[]", "[]", "0", runningTimes())},
        {"a step past the end", detailReply(kMembers, kChart, "[]", "7", runningTimes())},
        {"a negative step", detailReply(kMembers, kChart, "[]", "-2", runningTimes())},
        {"a step as text", detailReply(kMembers, kChart, "[]", R"("1")", runningTimes())},
        {"two times", detailReply(kMembers, kChart, "[]", "1", "[1, 2]")},
        {"a time as text", detailReply(kMembers, kChart, "[]", "1", R"([1, 2, "3"])")},
        {"members not an array", detailReply("{}", kChart, "[]", "1", runningTimes())},
        {"logs not an array", detailReply(kMembers, kChart, "{}", "1", runningTimes())},
        {"no data", R"({"msg": "OK", "data": {"Data": 3}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good bracket is built before each bad reply. Otherwise the empty bracket below could
        // simply be left over from the case before.
        replyStep("1", runningTimes());
        ASSERT_EQ(bracket->getNodes().size(), 7u);
        reply(c.reply);
        EXPECT_TRUE(bracket->getNodes().empty());
        EXPECT_TRUE(bracket->getBracketNode()->getChildren().empty());
        // The timer has to stop as well, since there are no valid times left for it to work with.
        EXPECT_FALSE(bracket->isScheduled(TournamentTableScene::kRoundTimerKey));
        // Touching a match after the bracket was emptied must find no entry and open nothing.
        bracket->nodeCallback(0);
        EXPECT_EQ(shownPopup(), nullptr);
    }
}

TEST_F(TournamentTableSceneTest, LogsMakeTheRoundStatisticsThatATouchedMatchShows) {
    // Round 0: the player won twice (10 and 20 HP left), 42 won once and lost twice; a
    // non-member's log still counts in its round.
    const std::string logs =
        R"([[{"FirstRoosterId": 4294967338, "Status": 1, "RemainingHp": 10},)"
        R"(  {"FirstRoosterId": 4294967338, "Status": 1, "RemainingHp": 20},)"
        R"(  {"FirstRoosterId": 42, "Status": 1, "RemainingHp": 5},)"
        R"(  {"FirstRoosterId": 42, "Status": 2, "RemainingHp": 50},)"
        R"(  {"FirstRoosterId": 42, "Status": 0, "RemainingHp": 50},)"
        R"(  {"FirstRoosterId": 999, "Status": 1, "RemainingHp": 7}, "not a log"],)"
        R"( [{"FirstRoosterId": 4294967338, "Status": 2, "RemainingHp": 0}]])";
    // Only Status 1 counts as a win and adds its remaining HP; the other values count as a fight.
    // So the player has 10 + 20 = 30 HP, and 42 has 1 win in 3 fights with 5 HP, its two entries
    // of 50 being left out. The text entry among the logs is skipped without spoiling the round.
    replyStep("1", runningTimes(), logs);
    const TournamentDetailsData* player = bracket->getStatistics(0, kPlayer);
    const TournamentDetailsData* low = bracket->getStatistics(0, 42);
    const TournamentDetailsData* stranger = bracket->getStatistics(0, 999);
    // The records come back as pointers, so they are checked before use. Rooster 999 has one made
    // from its log alone, and therefore no name.
    ASSERT_TRUE(player && low && stranger);
    EXPECT_EQ(player->name, "Ace");
    EXPECT_EQ(player->wins, 2);
    EXPECT_EQ(player->hpTotal, 30);
    EXPECT_EQ(low->wins, 1);
    EXPECT_EQ(low->fights, 3);
    EXPECT_EQ(low->hpTotal, 5);
    EXPECT_EQ(stranger->name, "");
    EXPECT_EQ(stranger->wins, 1);
    // Logs are grouped by round: the player's single defeat is in the second group and must not be
    // mixed into round 0.
    EXPECT_EQ(bracket->getStatistics(1, kPlayer)->fights, 1);
    // The champion's row has a record too, with zero fights, although there are no logs for it.
    EXPECT_EQ(bracket->getStatistics(3, 12)->fights, 0);

    // A match of a decided round shows its statistics without the fight.
    bracket->nodeCallback(0);
    TournamentDetailsPopup* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    // The popup has a z order of its own, so that its place among the bracket's other children is
    // fixed.
    EXPECT_EQ(popup->getLocalZOrder(), TournamentTableScene::kMatchPopupZOrder);
    EXPECT_EQ(popup->getFirst().wins, 2);
    EXPECT_EQ(popup->getSecond().wins, 1);
    EXPECT_EQ(popup->getSecond().roosterId, 42);
    // Removed so that the next search cannot find this popup and take it for a new one.
    popup->removeFromParent();

    // The final is beyond the displayed step: nothing opens.
    bracket->nodeCallback(6);
    // Node 6 exists, but its entry still holds -1 for both roosters at step 1.
    EXPECT_EQ(shownPopup(), nullptr);
}

TEST_F(TournamentTableSceneTest, AnUnreachedPairOfTheDisplayedRoundOffersTheFight) {
    // While the round runs, its matches may be fought; their ids without statistics give new
    // records, which offer the fight.
    reply(detailReply("[]", kChart, "[]", "0", runningTimes()));
    // The chart names the player and 42, but with no members and no logs neither has a record. The
    // popup therefore gets new ones with id 0, which is the condition for the fight button.
    bracket->nodeCallback(0);
    TournamentDetailsPopup* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFirst().roosterId, 0);
    EXPECT_TRUE(popup->getFightButton()->isVisible());
    popup->removeFromParent();

    // Awaiting the next round grants no fight.
    reply(detailReply("[]", kChart, "[]", "1",
                      "[" + std::to_string(kTournamentTableSceneClock - 300) + ", " +
                          std::to_string(kTournamentTableSceneClock - 100) + ", " +
                          std::to_string(kTournamentTableSceneClock + 200) + "]"));
    // Now is past the second time (1499900) and before the third (1500200), so step 1 is still
    // awaited and the bracket displays round 0. The records are as new as before, but waiting
    // takes away the right to fight.
    ASSERT_TRUE(bracket->isWaiting());
    ASSERT_EQ(bracket->getStep(), 0);
    bracket->nodeCallback(0);
    popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getFightButton()->isVisible());
}

TEST_F(TournamentTableSceneTest, TheRoundTimerNamesTheRoundAndAsksAgainWhenItTurns) {
    struct Case {
        const char* name;
        std::string step;
        int64_t offset;  // of now from the reply's clock
        std::string title;
        int64_t shownSeconds;  // -1: the time is not rewritten
        bool waiting;
        bool asksAgain;
        int stepAfter;
    };
    // The round's times are T0 = now - 100, T1 = now + 100, T2 = now + 200.
    const std::vector<Case> cases = {
        {"the round runs", "0", 0, "Round ends in", 100, false, false, 0},
        {"before the round", "0", -150, "Next round in", 50, true, false, 0},
        {"between the rounds", "1", 150, "Next round in", 50, true, false, 1},
        {"the round starts", "0", -100, "", -1, false, true, 0},
        {"the round ends", "1", 100, "", -1, false, true, 1},
        {"the final runs after its end", "2", 150, "Final ends in", 50, false, false, 2},
        {"the final's last second", "2", 199, "Final ends in", 1, false, true, 3},
        {"the final is over", "2", 200, "", -1, false, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock goes back before the reply, because the reply is judged against now: each case
        // has to start inside a running round, whatever time the previous one ended on.
        engine::Clock::setFixedSeconds(kTournamentTableSceneClock);
        replyStep(c.step, runningTimes());
        // Title and request count are taken after the reply and before the clock moves, so the
        // differences below come from the timer step alone.
        const std::string titleBefore = text(bracket->getTitleLabel());
        const size_t sentBefore = http->sent().size();
        engine::Clock::setFixedSeconds(kTournamentTableSceneClock + c.offset);
        // Calls the timer's handler once by hand instead of waiting for the scheduler; the single
        // frame afterwards lets a request leave.
        bracket->updateTimes(1);
        frames.runFrames(1);
        EXPECT_EQ(text(bracket->getTitleLabel()), c.title.empty() ? titleBefore : c.title);
        if (c.shownSeconds >= 0) {
            EXPECT_EQ(text(bracket->getTimeLabel()),
                      Galdora::GameHelpers::GetTimeFormattedShort(c.shownSeconds));
        }
        EXPECT_EQ(bracket->isWaiting(), c.waiting);
        EXPECT_EQ(http->sent().size() > sentBefore, c.asksAgain);
        // Asking again also stops the timer, so that the same turn of the round does not send a
        // request each second. The next reply schedules it again.
        EXPECT_EQ(bracket->isScheduled(TournamentTableScene::kRoundTimerKey), !c.asksAgain);
        EXPECT_EQ(bracket->getStep(), c.stepAfter);
    }
}

TEST_F(TournamentTableSceneTest, WithoutACurrentRoosterNothingIsAsked) {
    // Removes the roosters after the bracket was made, so there is no current id left to put into
    // a request.
    roosters()->purge();
    const size_t sentBefore = http->sent().size();
    replyStep("1", runningTimes());
    // An explicit refresh sends nothing without a rooster. The reply before it is still drawn with
    // its seven matches, so showing a bracket does not depend on having one.
    bracket->refreshData();
    frames.runFrames(1);
    EXPECT_EQ(http->sent().size(), sentBefore);
    EXPECT_EQ(bracket->getNodes().size(), 7u);
}

}  // namespace
