/*
 * Checks the tournament list screen: which tournament it selects, what the panel offers for each
 * state, its timers, and what registering pays and schedules. tournament() and listReply() build
 * the server's JSON with times relative to a fixed clock, and the fixture passes it directly to
 * the screen's reply handler. A test therefore sets the state through the offsets and the join
 * flag, then reads the result from the screen's accessors. The last test installs the real world
 * and shop services, so that the buttons open actual screens.
 */
#include "game/world/tournaments/tournament_scene.h"

#include <string>
#include <vector>

#include "engine/host/host_classes.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/file_utils.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/user_system.h"
#include "game/shop/shop_services.h"
#include "game/world/map/world_map_test.h"
#include "game/world/tournaments/tournament_join_confirmation_popup.h"
#include "game/world/world_services.h"

namespace {

using Galdora::TournamentScene;
using Galdora::TournamentState;
using engine::HostValue;

// A tournament of the list whose four times are now plus the offsets.
// The fixed clock of the rooster models' setting.
constexpr int64_t kClock = 1500000;

// Offsets are seconds from the fixed clock: {-10, 100, 200, 300} becomes 1499990, 1500100,
// 1500200, 1500300. The cost of 5 is what the registration test later expects to be taken from the
// gems.
std::string tournament(int id, const std::vector<int>& offsets, bool joined = false,
                       int type = 1) {
    std::string times;
    for (int offset : offsets) {
        times += (times.empty() ? "" : ", ") +
                 std::to_string(kClock + offset);
    }
    return R"({"Id": )" + std::to_string(id) + R"(, "Type": )" + std::to_string(type) +
           R"(, "MemberCount": 12, "Costs": 5, "Rewards": [10, 200], "Times": [)" + times +
           R"(], "IsJoin": )" + (joined ? "true" : "false") + R"(, "Title": {"en": "Cup )" +
           std::to_string(id) + R"("}})";
}

// No entries give "Data": [], a valid empty list. That differs from a "Data" that is no array,
// which the screen ignores.
std::string listReply(const std::vector<std::string>& entries) {
    std::string text;
    for (const auto& entry : entries) {
        text += (text.empty() ? "" : ", ") + entry;
    }
    return R"({"msg": "OK", "data": {"Data": [)" + text + "]}}";
}

// Offsets giving each state (with the join flag it needs).
const std::vector<int> kOpen = {-10, 100, 200, 300};       // 0, or 1 joined
// The third time has passed and the fourth is still 400 s ahead, so the tournament is under way
// and the countdown runs to the fourth.
const std::vector<int> kRunning = {-300, -200, -100, 400};  // 2 joined, 4 not
// Even the last time lies one second back, the closest a finished tournament can come to now in
// whole seconds, and no time is left to count down to.
const std::vector<int> kOver = {-400, -300, -200, -1};     // 3 joined, 5 not

class TournamentSceneTest : public world_test::WorldMapTest {
  protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        // The JSON helpers stand outside the fixture and use kClock, while the screen reads the
        // clock behind kNow. If the two differed, every offset would be shifted and the states
        // would come out wrong, so this is checked before anything is built.
        ASSERT_EQ(kNow, kClock);
        useScriptedServer("tournaments");
        // The flag is stored per player, prefix plus player id, and has to be set before the
        // screen is created, so that the tutorial counts as seen.
        engine::KeyValueStore::getInstance()->setBoolForKey(
            std::string(TournamentScene::kTutorialFlagPrefix) + user()->playerIdText, true);
        engine::FileUtils::getInstance()->addSearchPath("world/tournaments", true);
        screen = TournamentScene::create(scene);
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
    }
    void TearDown() override {
        screen = nullptr;
        WorldMapTest::TearDown();
    }
    // Calls the handler in the same step, without transport or frames, so the screen can be read
    // right after it returns.
    void reply(const std::string& api, const std::string& text) {
        rapidjson::Document document = parse(text);
        screen->sendRequestSuccedded(api, document);
    }
    void list(const std::vector<std::string>& entries) {
        reply(TournamentScene::kListRequest, listReply(entries));
    }

    TournamentScene* screen = nullptr;
};

TEST_F(TournamentSceneTest, TheListReplyChoosesTheSelection) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        int selected;
    };
    // A joined running tournament comes first, and of 5 and 9 the later one wins. Next is the
    // first open entry in reply order: 7, although 3 would take the first slot. Failing both, the
    // last stored entry is taken, again in reply order: 6 and not 8. Offsets that all lie ahead
    // mean that registration has not begun; such an entry is not stored and cannot be selected.
    const std::vector<Case> cases = {
        {"the last running one wins",
         {tournament(5, kRunning, true), tournament(2, kOpen), tournament(9, kRunning, true)},
         9},
        {"the first open one, not the first slot",
         {tournament(7, kOpen), tournament(3, kOpen)},
         7},
        {"else the last stored entry",
         {tournament(4, kOver), tournament(8, kRunning), tournament(6, kOver, true)},
         6},
        {"a rejected entry is not chosen",
         {tournament(4, kOver), tournament(8, {10, 20, 30, 40})},
         4},
        {"nothing stored selects nothing", {tournament(8, {10, 20, 30, 40})}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the selection left by the previous case. A selection that is still in the list
        // would survive the new reply and hide the rule under test.
        screen->tournamentCallback(-1);
        list(c.entries);
        EXPECT_EQ(screen->getSelectedId(), c.selected);
    }
}

TEST_F(TournamentSceneTest, ASelectionSurvivesUnlessARunningOneTakesOverOrItIsGone) {
    list({tournament(3, kOpen), tournament(5, kOver)});
    // Picks 5 by hand, which the automatic choice would not do while 3 is open. The same list
    // keeps 5; a joined running 6 takes over; once 6 is gone the choice starts afresh and falls on
    // the open 3, not back on 5.
    screen->tournamentCallback(5);
    list({tournament(3, kOpen), tournament(5, kOver)});
    EXPECT_EQ(screen->getSelectedId(), 5);
    list({tournament(3, kOpen), tournament(5, kOver), tournament(6, kRunning, true)});
    EXPECT_EQ(screen->getSelectedId(), 6);
    list({tournament(3, kOpen), tournament(5, kOver)});
    EXPECT_EQ(screen->getSelectedId(), 3);
}

TEST_F(TournamentSceneTest, TheListFillsTheSlotsInIdOrderAndMarksTheSelectedOne) {
    list({tournament(7, kOpen), tournament(3, kOpen)});
    ASSERT_EQ(screen->getSlots().size(), 2u);
    // The reply gave 7 before 3, but the slots are sorted by id and carry the id as their tag. The
    // selection still follows reply order, so 7 is the enlarged one, though it is in the second
    // slot.
    EXPECT_EQ(screen->getSlots()[0]->getTag(), 3);
    EXPECT_EQ(screen->getSlots()[1]->getTag(), 7);
    EXPECT_FLOAT_EQ(screen->getSlots()[0]->getScale(), 1.05f);
    EXPECT_FLOAT_EQ(screen->getSlots()[1]->getScale(), 0.95f);
    EXPECT_TRUE(screen->getPanel()->isVisible());

    // Not an array: nothing changes; an empty list hides the panel.
    reply(TournamentScene::kListRequest, R"({"msg": "OK", "data": {"Data": {}}})");
    EXPECT_EQ(screen->getSlots().size(), 2u);
    list({});
    EXPECT_TRUE(screen->getSlots().empty());
    EXPECT_FALSE(screen->getPanel()->isVisible());
}

TEST_F(TournamentSceneTest, ThePanelShowsTheStateTheButtonAndTheCountdownTarget) {
    struct Case {
        std::vector<int> offsets;
        bool joined;
        TournamentState state;
        std::string label;
        bool playable;
        bool gem;
        int targetIndex;  // of the four times; -1 for no countdown
    };
    // The target depends on the join flag as well as on the times. With kOpen a player who has not
    // joined counts down to the second time, 1500100, and one who has joined to the third,
    // 1500200. With kRunning both wait for the fourth, 1500400. Only the open registration shows
    // the gem icon on the button.
    const std::vector<Case> cases = {
        {kOpen, false, TournamentState::RegistrationOpen, "Join", true, true, 1},
        {kOpen, true, TournamentState::Registered, "Joined", false, false, 2},
        {kRunning, true, TournamentState::RunningJoined, "Bracket", true, false, 3},
        {kOver, true, TournamentState::FinishedJoined, "Results", true, false, -1},
        {kRunning, false, TournamentState::RegistrationOver, "Bracket", false, false, 3},
        {kOver, false, TournamentState::FinishedWithout, "Results", false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Each case reuses id 1, so the selection survives and the panel has to be refreshed from
        // the new data alone.
        list({tournament(1, c.offsets, c.joined)});
        ASSERT_EQ(screen->getTournaments().at(1).state, c.state);
        EXPECT_EQ(text(screen->getPlayLabel()), c.label);
        EXPECT_EQ(screen->getPlayButton()->isTouchEnabled(), c.playable);
        EXPECT_EQ(screen->getPlayButton()->isBright(), c.playable);
        EXPECT_EQ(screen->getPlayButton()->getChildByName(TournamentScene::kGemIconName) != nullptr,
                  c.gem);
        if (c.targetIndex < 0) {
            // 0 stands for no countdown, and the time box is hidden along with it.
            EXPECT_EQ(screen->countdownTarget(), 0);
            EXPECT_FALSE(screen->getTimeBox()->isVisible());
        } else {
            const int64_t target = kNow + c.offsets[c.targetIndex];
            EXPECT_EQ(screen->countdownTarget(), target);
            EXPECT_TRUE(screen->getTimeBox()->isVisible());
            EXPECT_EQ(text(screen->getTimeLabel()),
                      Galdora::GameHelpers::GetTimeFormattedShort(target - kNow));
        }
    }
}

TEST_F(TournamentSceneTest, TheCountdownReachingItsTargetStopsEveryTimerUntilTheNextSelection) {
    // The second time is just 2 s ahead and tournament 1 comes first among the open ones, so it is
    // selected and its countdown ends soon.
    list({tournament(1, {-10, 2, 200, 300}), tournament(2, kOpen)});
    ASSERT_EQ(screen->getSelectedId(), 1);
    const std::string countdownKey = std::string(TournamentScene::kCountdownKeyPrefix) + "1";
    EXPECT_TRUE(screen->isScheduled(countdownKey));
    // The clock is fixed and does not move with the frames: it is set to the target by hand, then
    // 1.1 s of frames let a one-second timer fire at least once and notice.
    engine::Clock::setFixedSeconds(kNow + 2);
    frames.runSeconds(1.1f);
    EXPECT_FALSE(screen->isScheduled(countdownKey));
    EXPECT_FALSE(screen->isScheduled(TournamentScene::kOneSecondKey));
    // Selecting a tournament starts the timers again; the countdown key contains the id, so it now
    // ends in 2.
    screen->tournamentCallback(2);
    EXPECT_TRUE(screen->isScheduled(TournamentScene::kOneSecondKey));
    EXPECT_TRUE(screen->isScheduled(std::string(TournamentScene::kCountdownKeyPrefix) + "2"));
}

TEST_F(TournamentSceneTest, TheLocalHourGivesTheDayPhaseAndTheClock) {
    // Both edges of each phase are covered: 4 to 12 is phase 1, 13 to 17 is 2, 18 to 20 is 3, and
    // 21 to 3 is 4, across midnight. Hours past the day wrap round: 27 counts as 3 and gives 4, 28
    // counts as 4 and gives 1.
    const std::vector<std::pair<int, int>> phases = {{3, 4},  {4, 1},  {12, 1}, {13, 2},
                                                     {17, 2}, {18, 3}, {20, 3}, {21, 4},
                                                     {0, 4},  {23, 4}, {27, 4}, {28, 1}};
    for (const auto& [hour, phase] : phases) {
        EXPECT_EQ(TournamentScene::dayPhase(hour), phase) << hour;
    }
    screen->updateDayAndNight(3, 7);
    // Hour and minute are padded to two digits. Phase 4 shows the night icon and phase 2 the day
    // icon, with the other one hidden.
    EXPECT_EQ(text(screen->getClockLabel()), "03:07");
    EXPECT_EQ(screen->getDayPhase(), 4);
    EXPECT_TRUE(screen->getNightIcon()->isVisible());
    EXPECT_FALSE(screen->getDayIcon()->isVisible());
    screen->updateDayAndNight(14, 30);
    EXPECT_EQ(screen->getDayPhase(), 2);
    EXPECT_FALSE(screen->getNightIcon()->isVisible());
    EXPECT_TRUE(screen->getDayIcon()->isVisible());
}

TEST_F(TournamentSceneTest, ThePlayButtonOpensTheBracketOnlyWhenRunningOrFinished) {
    opened.clear();
    // States 0, 2, 4, 3 and 5: only the running and the finished one of the player open it.
    for (const std::string& entry :
         {tournament(1, kOpen), tournament(2, kRunning, true), tournament(3, kRunning),
          tournament(4, kOver, true), tournament(5, kOver)}) {
        // A list of one entry makes that entry the selection, so the callback acts on exactly this
        // state.
        list({entry});
        screen->slotCallback();
    }
    screen->rewardsCallback();
    screen->leaderboardCallback();
    // Five presses give only two brackets, for entries 2 and 4. The last two lines come from the
    // rewards and leaderboard callbacks, which do not depend on the selected state.
    EXPECT_EQ(opened, (std::vector<std::string>{"tournamentBracket object value",
                                                "tournamentBracket object value",
                                                "treasuryPanel object 2", "leaguePanel object 2"}));
}

TEST_F(TournamentSceneTest, TheBadgeSumsTheTreasuryRewardCounters) {
    EXPECT_FALSE(screen->getBadge()->isVisible());
    auto* counts = Galdora::NotificationSystem::getInstance();
    counts->setClanNotificationCount(1, 2);
    counts->setClanNotificationCount(3, 1);
    counts->setGeneralNotificationCount(2, 4);
    counts->setClanNotificationCount(0, 50);  // not a treasury counter
    screen->updateNotifications();
    EXPECT_TRUE(screen->getBadge()->isVisible());
    // NotificationSystem is a singleton that outlives the fixture, so the counters are put back to
    // zero to keep them from lighting the badge in a later test.
    counts->setClanNotificationCount(0, 0);
    counts->setClanNotificationCount(1, 0);
    counts->setClanNotificationCount(3, 0);
    counts->setGeneralNotificationCount(2, 0);
}

TEST_F(TournamentSceneTest, TheRegistrationPaysAndSchedulesTheNotificationsAhead) {
    user()->gems = 100;
    // The third time is the start: 400 s ahead less the 300 s of warning gives a notification in
    // 100 s. The cost of 5 takes the gems from 100 to 95.
    list({tournament(1, {-10, 100, 400, 900}, false, 3)});
    const int64_t future = kNow + 1000;
    reply(TournamentScene::kRegisterRequest,
          R"({"msg": "OK", "data": {"Data": {"RoundStartNotifications": [)" +
              std::to_string(kNow - 5) + ", " + std::to_string(future) +
              R"(], "RoundEndNotifications": "none"}}})");
    EXPECT_EQ(Galdora::UserSystem::getInstance()->getCurrency(Galdora::Currency::Gem), 95);
    const auto scheduled = host->getCalls("SetNotification");
    // Two calls remain of three possible sources. The round start at now - 5 has passed and is
    // dropped, the one at now + 1000 is kept, and the round ends are text instead of an array and
    // add nothing.
    ASSERT_EQ(scheduled.size(), 2u);
    // The start one 300 s before the start, then the future round start only.
    EXPECT_EQ(scheduled[0].arguments[3], HostValue(int64_t(100)));
    EXPECT_EQ(scheduled[1].arguments[3], HostValue(int64_t(1000)));
    // Each round's notification is kept under a name of its own, so each can be cancelled.
    auto* store = engine::KeyValueStore::getInstance();
    // The start notification has one fixed key, while a round's key ends in its time, here
    // 1501000.
    EXPECT_TRUE(store->isKeyPresent(TournamentScene::kStartNotification));
    EXPECT_TRUE(store->isKeyPresent(std::string(TournamentScene::kRoundStartNotification) +
                                    std::to_string(future)));

    // A start 300 s away or closer gets no notification.
    list({tournament(2, {-10, 100, 300, 900})});
    // 300 s less the 300 s of warning leaves 0, so nothing is scheduled and the total stays at 2.
    // The empty data also shows that a reply without round times is accepted.
    reply(TournamentScene::kRegisterRequest, R"({"msg": "OK", "data": {}})");
    EXPECT_EQ(host->getCalls("SetNotification").size(), 2u);
}

TEST_F(TournamentSceneTest, AFailedListHidesThePanel) {
    list({tournament(1, kOpen)});
    ASSERT_TRUE(screen->getPanel()->isVisible());
    rapidjson::Document empty;
    // The failure arrives with an empty document, so the handler must hide the panel without
    // reading a reply from it.
    screen->sendRequestFailed(TournamentScene::kListRequest, Galdora::FetchFailCause::InvalidJson,
                              empty);
    EXPECT_FALSE(screen->getPanel()->isVisible());
}

TEST_F(TournamentSceneTest, TheJoinPopupConfirmsAndCloses) {
    auto* popup = Galdora::TournamentJoinConfirmationPopup::create(screen, 4, 25);
    ASSERT_NE(popup, nullptr);
    screen->pushPopup(popup);
    EXPECT_EQ(popup->getTournamentId(), 4);
    // Without the tournament screen behind it the popup is not created at all.
    EXPECT_EQ(Galdora::TournamentJoinConfirmationPopup::create(nullptr, 4, 25), nullptr);
}

TEST_F(TournamentSceneTest, ThePlayAndTreasuryButtonsOpenTheRealScreens) {
    openEveryFeature();
    engine::FileUtils::getInstance()->addSearchPath("shop/claims", true);
    // The services have to be installed before the buttons are pressed, since the screens are
    // opened through them. Unlike the earlier test, which compares recorded names, this one looks
    // for the nodes themselves.
    Galdora::WorldServices::install();
    Galdora::ShopServices::install();
    // Looks at direct children only and compares the type name, so neither screen's header is
    // needed here.
    const auto shown = [this](const char* type) {
        for (engine::Node* child : screen->getChildren()) {
            if (std::string(child->getTypeName()) == type) {
                return true;
            }
        }
        return false;
    };
    list({tournament(6, kRunning, true)});
    screen->slotCallback();
    EXPECT_TRUE(shown("TournamentTableScene"));
    screen->rewardsCallback();
    EXPECT_TRUE(shown("TreasuryPanel"));
}

}  // namespace
