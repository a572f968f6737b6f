/*
 * Drives the match details, leaderboard and reward inbox popups and checks the labels, buttons and
 * requests that come of it. A test scripts a server reply, pushes the popup on the fixture's layer
 * and runs a few frames, so that the request leaves and the reply is handled before anything is
 * read. The details popup is fed differently: match() builds it from two hand-made records and one
 * bracket screen kept for the whole test. The empty-inbox cases skip the transport and give a
 * parsed reply straight to the popup's handler.
 */
#include <string>
#include <vector>

#include "engine/media/audio_engine.h"
#include "engine/scene/particle_system.h"
#include "engine/storage/file_utils.h"
#include "engine/testing/node_query.h"
#include "game/core/services/sound_manager.h"
#include "game/world/map/world_map_test.h"
#include "game/world/tournaments/tournament_accept_opponent_scene.h"
#include "game/world/tournaments/tournament_claim_box_popup.h"
#include "game/world/tournaments/tournament_details_popup.h"
#include "game/world/tournaments/tournament_leaderboard_popup.h"
#include "game/world/tournaments/tournament_table_scene.h"

namespace {

using engine::ScriptedHttpTransport;
using Galdora::TournamentClaimBoxPopup;
using Galdora::TournamentDetailsData;
using Galdora::TournamentDetailsPopup;
using Galdora::TournamentLeaderboardPopup;
using Type = engine::HttpRequest::Type;

const engine::Color4B kGreen(0, 255, 0, 255);
const engine::Color4B kRed(255, 0, 0, 255);

// A record with the wins, fights and HP total.
TournamentDetailsData record(int wins, int fights, int64_t hp, int64_t id = 1) {
    // The id defaults to 1, so a record counts as an existing rooster unless a test passes 0. The
    // fight button cases rely on that difference; the leader cases ignore the id.
    TournamentDetailsData data;
    data.wins = wins;
    data.fights = fights;
    data.hpTotal = hp;
    data.roosterId = id;
    data.name = "R" + std::to_string(id);
    return data;
}

// Adds a layer to push popups on and a bracket that is created on first use. googletest builds a
// new fixture object for each test, so bracket starts out null each time although TearDown does
// not reset it.
class TournamentPopupsTest : public world_test::WorldMapTest {
  protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        useScriptedServer("tournaments");
        engine::FileUtils::getInstance()->addSearchPath("world/tournaments", true);
        giveRoosters();
        screen = Galdora::LayerExtension::create();
        scene->addChild(screen);
    }
    void TearDown() override {
        screen = nullptr;
        WorldMapTest::TearDown();
    }
    // Each sent request as its path and body.
    std::vector<std::string> sentRequests() const {
        // The address is cut after "/v1", keeping the slash that follows:
        // ".../v1/tournament/inbox" becomes "/tournament/inbox", then a space and the body. An
        // address without "/v1/" is kept whole, so a mismatch shows up in full in the failure
        // message.
        std::vector<std::string> requests;
        for (const auto& request : http->sent()) {
            const auto at = request.url.find("/v1/");
            requests.push_back(request.url.substr(at == std::string::npos ? 0 : at + 3) + " " +
                               request.body);
        }
        return requests;
    }
    TournamentDetailsPopup* match(const TournamentDetailsData& first,
                                  const TournamentDetailsData& second, bool mayFight = true) {
        // The details popup cannot be created without a bracket, so the first call makes one from
        // empty tournament data and later calls reuse it. The new popup is only returned, not
        // pushed: callers here inspect it without putting it on the layer.
        if (!bracket) {
            bracket = Galdora::TournamentTableScene::create(Galdora::TournamentData());
            screen->pushPopup(bracket);
        }
        return TournamentDetailsPopup::create(bracket, first, second, mayFight);
    }

    Galdora::LayerExtension* screen = nullptr;
    Galdora::TournamentTableScene* bracket = nullptr;
};

TEST_F(TournamentPopupsTest, TheDecidingRowColoursTheLeaderGreenAndTheOtherRed) {
    struct Case {
        const char* name;
        TournamentDetailsData first;
        TournamentDetailsData second;
        int row;   // -1: nothing coloured
        int side;  // the leader
    };
    // The rows are compared from the top and the first that differs decides. Case one has 2 of 4
    // (50%) against 1 of 1 (100%), yet row 0 settles it for side 0. Case two ties on wins, so 50%
    // against 100% gives row 1 to side 1, although side 0 has more HP. No fights at all must count
    // as a tie rather than divide by zero.
    const std::vector<Case> cases = {
        {"more wins, whatever the percentages", record(2, 4, 10), record(1, 1, 90), 0, 0},
        {"equal wins, a higher percentage", record(1, 2, 90), record(1, 1, 10), 1, 1},
        {"equal wins and percentages, more HP", record(1, 2, 40), record(1, 2, 30), 2, 0},
        {"all even", record(1, 2, 30), record(1, 2, 30), -1, -1},
        {"no fights", record(0, 0, 0), record(0, 0, 0), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TournamentDetailsPopup::Lead lead = TournamentDetailsPopup::leader(c.first, c.second);
        EXPECT_EQ(lead.row, c.row);
        EXPECT_EQ(lead.side, c.side);
        TournamentDetailsPopup* popup = match(c.first, c.second);
        ASSERT_NE(popup, nullptr);
        // Every cell is checked, not just the deciding row, so a colour leaking into another row
        // fails too. With row -1 no index matches and all cells are expected white.
        for (int row = 0; row < TournamentDetailsPopup::kRows; ++row) {
            for (int side = 0; side < 2; ++side) {
                engine::Color4B expected = engine::Color4B::WHITE;
                if (row == c.row) {
                    expected = side == c.side ? kGreen : kRed;
                }
                EXPECT_EQ(popup->getValueLabel(row, side)->getTextColor(), expected)
                    << row << " " << side;
            }
        }
    }
    // The rows read wins, win percentage and HP total.
    TournamentDetailsPopup* popup = match(record(1, 3, 25), record(2, 2, 60));
    // 1 win in 3 fights is 33.3%, shown as the bare whole number "33" without a percent sign.
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup->getValueLabel(0, 0)), "1");
    EXPECT_EQ(text(popup->getValueLabel(1, 0)), "33");
    EXPECT_EQ(text(popup->getValueLabel(2, 1)), "60");
}

// A side counts as new when its rooster id is 0 and it has fewer than five fights: 4 fights still
// show the button, 5 hide it. One such side is enough, but without the right to fight even two new
// records leave it hidden.
TEST_F(TournamentPopupsTest, TheFightButtonNeedsAnUnfoughtRecordAndTheRightToFight) {
    const struct {
        const char* name;
        TournamentDetailsData first;
        TournamentDetailsData second;
        bool mayFight;
        bool shown;
    } cases[] = {
        {"two known roosters", record(1, 2, 5, 7), record(0, 2, 0, 8), true, false},
        {"a new record on the first side", record(0, 0, 0, 0), record(1, 2, 5, 8), true, true},
        {"a new record on the second side", record(1, 2, 5, 7), record(4, 4, 0, 0), true, true},
        {"a record of five fights", record(3, 5, 9, 0), record(1, 2, 5, 8), true, false},
        {"no right to fight", record(0, 0, 0, 0), record(0, 0, 0, 0), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentDetailsPopup* popup = match(c.first, c.second, c.mayFight);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getFightButton()->isVisible(), c.shown);
    }
    // A missing bracket makes creation fail with null, whatever the records and the right to
    // fight.
    EXPECT_EQ(TournamentDetailsPopup::create(nullptr, record(0, 0, 0), record(0, 0, 0), true),
              nullptr);
}

TEST_F(TournamentPopupsTest, TheLeaderboardListsItsEntriesInRankOrder) {
    // The entry "junk" is no object and gets no row, but it still uses up its place: Bee, third in
    // the array, is ranked 3 and not 2. Cee's 1e300 is valid JSON but fits no 64-bit integer, so
    // the row stays and only its score is blank.
    script(
        Type::POST, "/tournament/leaderboard",
        ScriptedHttpTransport::Reply::of(
            200,
            R"({"msg": "OK", "data": {"Data": {"Leaderboard": [)"
            R"({"Id": 5, "Name": "Ace", "Score": 9}, "junk",)"
            R"( {"Id": 6, "Name": "Bee", "Score": 7}, {"Id": 7, "Name": "Cee", "Score": 1e300}]}}})"));
    auto* popup = TournamentLeaderboardPopup::create();
    ASSERT_NE(popup, nullptr);
    screen->pushPopup(popup);
    frames.runFrames(3);
    // Opening the popup is enough to send the request; the test triggers nothing itself. Exactly
    // one is expected, carrying the token alone.
    EXPECT_EQ(sentRequests(),
              (std::vector<std::string>{R"(/tournament/leaderboard {"token":"token-1"})"}));
    const auto& rows = popup->getRows();
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::vector<std::string>> expected = {
        {"1", "Ace", "9"}, {"3", "Bee", "7"}, {"4", "Cee", ""}};  // a score beyond 64 bits: none
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(text(rows[i].rank), expected[i][0]);
        EXPECT_EQ(text(rows[i].name), expected[i][1]);
        EXPECT_EQ(text(rows[i].score), expected[i][2]);
    }
    EXPECT_EQ(popup->getList()->getItems().size(), 3u);
}

TEST_F(TournamentPopupsTest, AClaimCongratulatesAndReloadsTheInbox) {
    // Type 9 has no title picture: it is not listed, and the rows after it claim their own.
    const std::string inbox =
        R"({"msg": "OK", "data": {"Data": [{"Id": 11, "Gold": 100, "Gem": 5, "Type": 1},)"
        R"( {"Id": 12, "Gold": 1, "Gem": 1, "Type": 9},)"
        R"( {"Id": 5000000000, "Gold": 0, "Gem": 9, "Type": 2}]}})";
    script(Type::POST, "/tournament/inbox", ScriptedHttpTransport::Reply::of(200, inbox));
    script(Type::POST, "/tournament/claim",
           ScriptedHttpTransport::Reply::of(200, R"({"msg": "OK", "data": {}})"));
    auto* popup = TournamentClaimBoxPopup::create();
    ASSERT_NE(popup, nullptr);
    screen->pushPopup(popup);
    frames.runFrames(3);
    // All three rewards are stored, but only two get a list item and a button. The second button
    // therefore has tag 2, its reward's place in the stored array, and not 1, its place among the
    // buttons. Claiming by button position would pick the hidden Type 9 reward.
    ASSERT_EQ(popup->getRewards().size(), 3u);
    ASSERT_EQ(popup->getPickButtons().size(), 2u);
    EXPECT_EQ(popup->getList()->getItems().size(), 2u);
    EXPECT_EQ(popup->getPickButtons()[1]->getTag(), 2);
    EXPECT_FALSE(popup->getNoRewardImage()->isVisible());

    // Sound is turned up and the recorded calls are cleared just before the claim, so that the
    // search for the claim sound below sees only calls made from here on.
    Galdora::SoundManager::setSoundVolume(100);
    engine::AudioEngine::getInstance()->clearCalls();
    // Tag 2 leads to the reward with id 5000000000, which is beyond 32 bits and has to reach the
    // claim request undamaged.
    popup->rewardsCallback(static_cast<size_t>(popup->getPickButtons()[1]->getTag()));
    EXPECT_EQ(popup->getClaimingIndex(), 2);
    frames.runFrames(3);
    const std::vector<std::string> sent = sentRequests();
    // Request 0 is the inbox load on opening; the claim is request 1, and its success makes the
    // popup ask for the inbox again as request 2.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], R"(/tournament/claim {"token":"token-1","rewardId":5000000000})");
    EXPECT_EQ(sent[2], R"(/tournament/inbox {"token":"token-1"})");
    engine::Node* congrats =
        engine::NodeQuery::findByName(popup, TournamentClaimBoxPopup::kCongratsName);
    ASSERT_NE(congrats, nullptr);
    // The cast checks the type as well: a node of that name that is not a particle system gives
    // null and fails the assertion below.
    auto* particles = dynamic_cast<engine::ParticleSystem*>(
        engine::NodeQuery::findByName(popup, TournamentClaimBoxPopup::kCongratsParticlesName));
    ASSERT_NE(particles, nullptr);
    EXPECT_FLOAT_EQ(particles->getScale(), 0.5f);
    // The lower z order draws the particles behind the congratulation.
    EXPECT_LT(particles->getLocalZOrder(), congrats->getLocalZOrder());
    bool sounded = false;
    for (const std::string& call : engine::AudioEngine::getInstance()->getCalls()) {
        sounded = sounded || call.find(TournamentClaimBoxPopup::kClaimSound) != std::string::npos;
    }
    EXPECT_TRUE(sounded);
    // The congratulation plays once and goes.
    frames.runSeconds(2);
    EXPECT_EQ(engine::NodeQuery::findByName(popup, TournamentClaimBoxPopup::kCongratsName),
              nullptr);
    EXPECT_EQ(engine::NodeQuery::findByName(popup, TournamentClaimBoxPopup::kCongratsParticlesName),
              nullptr);
    EXPECT_EQ(popup->getRewards().size(), 3u);

    // A position outside the inbox claims nothing.
    popup->rewardsCallback(7);
    // The inbox holds positions 0 to 2, so 7 is out of range. The frames give a wrongly queued
    // request time to leave before the count is compared with the earlier 3.
    frames.runFrames(2);
    EXPECT_EQ(http->sent().size(), 3u);
}

TEST_F(TournamentPopupsTest, AnEmptyInboxShowsTheNoRewardImageAndABadOneShowsNothing) {
    const struct {
        const char* name;
        const char* reply;
        bool noReward;
    } cases[] = {
        {"empty", R"({"msg": "OK", "data": {"Data": []}})", true},
        {"not an array", R"({"msg": "OK", "data": {"Data": {"Id": 1}}})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popup = TournamentClaimBoxPopup::create();
        ASSERT_NE(popup, nullptr);
        rapidjson::Document reply = parse(c.reply);
        // An empty array is a valid answer and brings up the image. An object in its place is
        // malformed: list and rewards stay empty as well, but the image must not claim that there
        // is nothing to collect.
        popup->sendRequestSuccedded(TournamentClaimBoxPopup::kInboxRequest, reply);
        EXPECT_EQ(popup->getNoRewardImage()->isVisible(), c.noReward);
        EXPECT_TRUE(popup->getList()->getItems().empty());
        EXPECT_TRUE(popup->getRewards().empty());
    }
}

TEST_F(TournamentPopupsTest, TheOpponentScreenIsNeverBuilt) {
    // Valid records do not help: create() gives null, while createScene() still returns a scene,
    // so a caller that switches to it gets an empty one and not a null pointer.
    EXPECT_EQ(Galdora::TournamentAcceptOpponentScene::create(record(1, 1, 1), record(0, 1, 0), 3),
              nullptr);
    engine::Scene* placeholder =
        Galdora::TournamentAcceptOpponentScene::createScene(record(1, 1, 1), record(0, 1, 0), 3);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->getChildren().empty());
}

}  // namespace
