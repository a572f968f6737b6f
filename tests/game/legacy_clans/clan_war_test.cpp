/*
 * Checks the clan war list and the war screen against scripted server replies, a fixed clock and a
 * recording home. A typical test scripts the reply to the war map request, opens a screen, runs
 * frames so that the reply is handled, then reads labels, rows and recorded calls. The fixture
 * holds the shared state: the calls made on the home, the error texts and the screens opened. The
 * war's phases follow from comparing the clock with kStart and kEnd, so tests set it by hand,
 * often to one second beside a limit. Replies are held back where the clock or the outcome has to
 * change between request and answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/clock.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/testing/node_query.h"
#include "engine/ui/button.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/legacy_clans/clan_war.h"
#include "game/legacy_clans/clan_war_entry.h"
#include "game/legacy_clans/clan_war_list_panel.h"
#include "game/legacy_clans/legacy_screens_test.h"
#include "game/roosters/rooster_data.h"

namespace {

using Galdora::ClanBackgroundType;
using Galdora::ClanDetails;
using Galdora::ClanWar;
using Galdora::ClanWarEntry;
using Galdora::ClanWarLayer;
using Galdora::ClanWarListPanel;
using Galdora::ClanWarTotals;
using Galdora::FightResult;
using legacy_clans_test::Reply;
using legacy_clans_test::Type;
using TouchType = engine::ui::Widget::TouchEventType;

constexpr int64_t kStart = 1800000000;
// One day after the start. The tests count kEnd itself as still inside the war and kEnd + 1 as the
// first second after it.
constexpr int64_t kEnd = kStart + 86400;
// Larger than 2147483647, so the id does not fit a signed 32-bit integer and must travel as 64
// bits.
constexpr int64_t kClanWarOwnClan = 3000000000;

// The clan home as the war screens see it: what they asked of it.
struct ClanWarRecordingHome : Galdora::IClanWarHome {
    // Overrides that push nothing leave no trace, so a test cannot tell from calls whether they
    // ran.
    bool joinClan(int64_t, int64_t, ClanDetails::RoosterRole) override { return true; }
    void leaveClan() override {}
    void setJoinState(ClanDetails::RoosterJoinState) override {}
    void updateTopBarUI() override {}
    void fetchMyClan() override { calls.push_back("fetchMyClan"); }
    Galdora::LayerExtension* getHomeScreen() override { return screen; }
    void sendWarButton(int type) override { calls.push_back("sendWarButton " + std::to_string(type)); }
    // Answers with the flag the test has set and does not clear it, so a second call gets the same
    // answer.
    bool closeChatPanel() override {
        calls.push_back("closeChatPanel");
        return chatOpen;
    }
    void changeBackgroundWithFlash(ClanBackgroundType type) override {
        calls.push_back("background " + std::to_string(static_cast<int>(type)));
    }
    // Plays the home's part in the return: it takes the war screen off its parent and forgets it.
    // A second call is recorded but removes nothing, because war is null by then. A test that
    // reads the screen afterwards must hold its own reference, as the parent's is gone.
    void backFromClanWar(bool flash) override {
        calls.push_back(std::string("backFromClanWar ") + (flash ? "true" : "false"));
        if (war) {
            war->removeFromParent();
            war = nullptr;
        }
    }

    Galdora::LayerExtension* screen = nullptr;
    ClanWar* war = nullptr;
    bool chatOpen = false;
    std::vector<std::string> calls;
};

// The war map of 3 own roosters (the current one first) against 2, with 5 fights:
//   own 1 beats 2001; own 1 loses to 2002 (not committed); 1001 beats 2001;
//   1001 loses to 2002 (committed); 2001 beats 1002.
std::string warMap(int64_t current, int currentFights = 2, const std::string& second = "") {
    const bool fights = second.empty();
    const std::string id = std::to_string(current);
    const std::string opponents = second.empty() ? R"([
        {"Id": 2001, "FightCount": 1, "Level": 14, "Name": "Ember", "HitPoint": 70,
         "Charisma": 12, "Strength": 20, "Agility": 15, "Race": 2},
        {"Id": 2002, "FightCount": 0, "Level": 12, "Name": "Ash", "HitPoint": 60,
         "Charisma": 10, "Strength": 18, "Agility": 11, "Race": 3}])"
                                                 : second;
    // Both war times are 0 in this reply. The start and end that the tests expect come from the
    // arguments of ClanWarListPanel::create and from ownClan().
    return R"({"msg": "OK", "Data": {
      "FirstClan": {"Name": "Red Combs", "Icon": 5, "Level": 6, "Roosters": [
        {"Id": )" + id + R"(, "FightCount": )" + std::to_string(currentFights) + R"(,
         "Level": 15, "Name": "Blaze", "HitPoint": 80, "Charisma": 11, "Strength": 21,
         "Agility": 16, "Race": 1},
        {"Id": 1001, "FightCount": 2, "Level": 13, "Name": "Spark", "HitPoint": 65,
         "Charisma": 9, "Strength": 17, "Agility": 14, "Race": 4},
        {"Id": 1002, "FightCount": 0, "Level": 11, "Name": "Flint", "HitPoint": 55,
         "Charisma": 8, "Strength": 15, "Agility": 12, "Race": 5}]},
      "SecondClan": {"Name": "Blue Spurs", "Icon": 12, "Level": 9, "Roosters": )" +
           opponents + R"(},
      "Activities": [)" + (fights ? R"(
        {"FirstRoosterId": )" + id + R"(, "SecondRoosterId": 2001, "Achivement": true, "IsCommited": true},
        {"FirstRoosterId": )" + id + R"(, "SecondRoosterId": 2002, "Achivement": false, "IsCommited": false},
        {"FirstRoosterId": 1001, "SecondRoosterId": 2001, "Achivement": true, "IsCommited": true},
        {"FirstRoosterId": 1001, "SecondRoosterId": 2002, "Achivement": false, "IsCommited": true},
        {"FirstRoosterId": 2001, "SecondRoosterId": 1002, "Achivement": true, "IsCommited": true})" : "") + R"(],
      "TimeToStartWar": 0, "TimeToEndWar": 0, "GoldRewardUnit": 10, "GemRewardUnit": 1}})";
}

class LegacyClanWarTest : public legacy_clans_test::LegacyScreensTest {
  protected:
    // The base set-up runs first and the roosters follow, because roosterId() reads the current
    // rooster and mapUrl() is built from it. The clock starts 100 seconds into the war.
    void SetUp() override {
        LegacyScreensTest::SetUp();
        giveRoosters();
        Galdora::ClanSystem::getInstance()->clanId = kClanWarOwnClan;
        home.screen = screen;
        engine::Clock::setFixedSeconds(kStart + 100);
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            errors.push_back(text);
        };
        Galdora::ScreenOpenerLog::setRecorder(
            [this](const Galdora::ScreenOpenerCall& call) { openers.push_back(call); });
    }
    // The recorder and the error hook live outside the fixture but capture its this pointer. They
    // are replaced before the fixture is destroyed, since a later call would otherwise write into
    // vectors that no longer exist.
    void TearDown() override {
        Galdora::ScreenOpenerLog::setRecorder({});
        Galdora::CoreHooks::get().showError = [](const std::string&) {};
        LegacyScreensTest::TearDown();
    }
    static int64_t roosterId() { return roosters()->getCurrentRoosterData()->getId(); }
    std::string mapUrl() const { return "/clan/map/" + std::to_string(roosterId()); }
    void scriptMap(Reply reply) { script(Type::GET, mapUrl(), std::move(reply)); }
    // The list pushed on the home screen, its war map shown and every row added.
    ClanWarListPanel* openList() {
        ClanWarListPanel* list = ClanWarListPanel::create(&home, kClanWarOwnClan, kStart, kEnd);
        EXPECT_TRUE(push(list));
        frames.runSeconds(1);
        return list;
    }
    ClanDetails ownClan() const {
        ClanDetails details;
        details.clanId = kClanWarOwnClan;
        details.name = "Red Combs";
        details.timeToStartWar = kStart;
        details.timeToEndWar = kEnd;
        return details;
    }
    // Unlike the list, which is pushed, the war becomes a child of the home screen. It is stored
    // in home.war before any frame runs, because the reply may send the screen home within that
    // second and backFromClanWar needs the pointer to remove it.
    ClanWar* openWar() {
        ClanWar* war = ClanWar::create(&home, ownClan());
        EXPECT_NE(war, nullptr);
        if (war) {
            screen->addChild(war);
            home.war = war;
            frames.runSeconds(1);
        }
        return war;
    }
    // Strips the spaces at both ends, so "  2/6 " compares as "2/6". A label without any other
    // character gives an empty string; that case is caught first because substr throws when it
    // starts at npos.
    static std::string text(const Galdora::gdLabel* label) {
        std::string s = label->getString();
        const auto first = s.find_first_not_of(' ');
        const auto last = s.find_last_not_of(' ');
        return first == std::string::npos ? "" : s.substr(first, last - first + 1);
    }
    // Gives one name per sprite below root, repeats included, so that a test can count how often
    // an icon is drawn. Sprites without a frame are passed over, as there is no name to read.
    static std::vector<std::string> frameNames(const engine::Node* root) {
        std::vector<std::string> names;
        for (engine::Node* node : engine::NodeQuery::findByType(root, "Sprite")) {
            auto* sprite = static_cast<engine::Sprite*>(node);
            if (sprite->getSpriteFrame()) {
                names.push_back(sprite->getSpriteFrame()->getName());
            }
        }
        return names;
    }
    static int count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    size_t mapRequests() const {
        const std::vector<std::string> urls = sentUrls();
        return static_cast<size_t>(std::count(urls.begin(), urls.end(), mapUrl()));
    }

    ClanWarRecordingHome home;
    std::vector<std::string> errors;
    std::vector<Galdora::ScreenOpenerCall> openers;
};

// --- The war map ------------------------------------------------------------------------------

TEST_F(LegacyClanWarTest, TheListCountsEachSideAndEachRoosterFromTheWarMap) {
    scriptMap(Reply::of(200, warMap(roosterId())));
    ClanWarListPanel* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getPhase(), ClanWarListPanel::kPhaseFighting);
    // The clock stands at kStart + 100, so 86400 - 100 = 86300 seconds are left.
    EXPECT_EQ(list->getPhaseTimeLeft(), kEnd - (kStart + 100));
    EXPECT_EQ(list->getFightCount(), 2);
    // A side can win three stars per opposing rooster. Two own wins against 2 opponents give 2/6,
    // a bar of 33.33 percent, and the one win against 3 own roosters gives 1/9.
    EXPECT_EQ(text(list->getOwnColumn()->getStarLabel()), "2/6");
    EXPECT_NEAR(list->getOwnColumn()->getStarBar()->getPercentage(), 200.0f / 6, 0.01f);
    EXPECT_EQ(text(list->getOpponentColumn()->getStarLabel()), "1/9");

    struct Expected {
        int64_t id;
        std::vector<FightResult> results;
        int beaten;
    };
    // The results are the fights a rooster started, and beaten counts those it lost as the target.
    // The two failed attacks on 2002 therefore leave their attackers at 0 beaten and give 2002 no
    // result for holding out.
    const std::vector<Expected> own = {{roosterId(), {FightResult::Won, FightResult::LostUncommitted}, 0},
                                       {1001, {FightResult::Won, FightResult::LostCommitted}, 0},
                                       {1002, {}, 1}};
    const std::vector<Expected> opponents = {{2001, {FightResult::Won}, 2}, {2002, {}, 0}};
    for (const auto& [column, expected] :
         {std::pair{list->getOwnColumn(), own}, std::pair{list->getOpponentColumn(), opponents}}) {
        // The sizes must match before the loop, which indexes the entries by the expected
        // positions.
        ASSERT_EQ(column->getEntries().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const ClanWarEntry& entry = *column->getEntries()[i];
            EXPECT_EQ(entry.id, expected[i].id) << i;
            EXPECT_EQ(entry.results, expected[i].results) << entry.id;
            EXPECT_EQ(entry.beatenCount, expected[i].beaten) << entry.id;
        }
        EXPECT_EQ(column->getListView()->getItems().size(), expected.size());
    }

    // Rows: result slots, skulls and attack buttons.
    const std::vector<engine::ui::Widget*> ownRows = list->getOwnColumn()->getListView()->getItems();
    const std::vector<std::string> first = frameNames(ownRows[0]);
    // A row has three attack slots. The current rooster's uncommitted loss is drawn like an attack
    // not yet made, so its row has one win and two open slots, while the committed loss of 1001
    // takes a lose slot and leaves one open.
    EXPECT_EQ(count(first, ClanWarLayer::kWinSlotFrame), 1);
    EXPECT_EQ(count(first, ClanWarLayer::kNotAttackFrame), 2);
    const std::vector<std::string> second = frameNames(ownRows[1]);
    EXPECT_EQ(count(second, ClanWarLayer::kLoseSlotFrame), 1);
    EXPECT_EQ(count(second, ClanWarLayer::kNotAttackFrame), 1);
    EXPECT_EQ(count(frameNames(ownRows[2]), ClanWarLayer::kSmallSkullFrame), 1);
    // Own roosters cannot be attacked, so their rows carry no button.
    EXPECT_TRUE(engine::NodeQuery::findAllOf<engine::ui::Button>(ownRows[0]).empty());
    const std::vector<engine::ui::Widget*> opponentRows =
        list->getOpponentColumn()->getListView()->getItems();
    const std::vector<std::string> beatenTwice = frameNames(opponentRows[0]);
    // Rooster 2001 was beaten by both the current rooster and 1001. Two skulls are still below the
    // limit of three, so the big skull is absent and the attack button stays.
    EXPECT_EQ(count(beatenTwice, ClanWarLayer::kSmallSkullFrame), 2);
    EXPECT_EQ(count(beatenTwice, ClanWarLayer::kBigSkullFrame), 0);
    EXPECT_EQ(engine::NodeQuery::findAllOf<engine::ui::Button>(opponentRows[0]).size(), 1u);
}

TEST_F(LegacyClanWarTest, ASideWithoutRoostersLeavesTheOtherNoStarsToWin) {
    scriptMap(Reply::of(200, warMap(roosterId(), 2, "[]")));
    ClanWarListPanel* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(text(list->getOwnColumn()->getStarLabel()), "0/0");
    // With no opponents the maximum is 0, and the bar must read 0 instead of the result of a
    // division by zero.
    EXPECT_EQ(list->getOwnColumn()->getStarBar()->getPercentage(), 0);
    EXPECT_EQ(text(list->getOpponentColumn()->getStarLabel()), "0/9");
}

TEST_F(LegacyClanWarTest, ARoosterBeatenThreeTimesShowsTheBigSkullAndCannotBeAttacked) {
    rapidjson::Document rooster;
    rooster.Parse(R"({"Id": 7, "Name": "Ash"})");
    engine::RefPtr<ClanWarEntry> entry = ClanWarEntry::create(rooster);
    // Four defeats are added, one more than the limit, to show that the count stops at kMaxBeaten.
    for (int i = 0; i < 4; ++i) {
        entry->addActivity({100 + i, 7, true, true});
    }
    EXPECT_EQ(entry->beatenCount, ClanWarEntry::kMaxBeaten);

    scriptMap(Reply::of(200, warMap(roosterId())));
    ClanWarListPanel* list = openList();
    ASSERT_NE(list, nullptr);
    // The war map has already filled two rows, so the new entry is the last one. Frames must run
    // before its row can be read.
    list->getOpponentColumn()->addChildToList(entry.get());
    frames.runSeconds(1);
    engine::ui::Widget* row = list->getOpponentColumn()->getListView()->getItems().back();
    const std::vector<std::string> names = frameNames(row);
    EXPECT_EQ(count(names, ClanWarLayer::kSmallSkullFrame), 3);
    EXPECT_EQ(count(names, ClanWarLayer::kBigSkullFrame), 1);
    EXPECT_TRUE(engine::NodeQuery::findAllOf<engine::ui::Button>(row).empty());
}

// --- Attacks ----------------------------------------------------------------------------------

TEST_F(LegacyClanWarTest, TheAttackRulesRefuseInTheirOrder) {
    rapidjson::Document json;
    json.Parse(R"({"Id": 2001})");
    engine::RefPtr<ClanWarEntry> dead = ClanWarEntry::create(json);
    dead->beatenCount = 3;
    engine::RefPtr<ClanWarEntry> alive = ClanWarEntry::create(json);
    struct Case {
        const char* name;
        int64_t now;
        int currentFights;
        ClanWarEntry* target;
        const char* error;  // none: the attack is sent
    };
    const Case cases[] = {
        {"a dead target in preparation", kStart - 1, 0, dead.get(), "CLAN_WAR_PREPARING"},
        {"a dead target in the war", kStart, 0, dead.get(), "CLAN_WAR_ATTACK_DEAD"},
        {"no attacks left", kStart + 100, 3, alive.get(), "CLAN_WAR_NO_ATTACK"},
        {"allowed at the last second", kEnd, 2, alive.get(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is opened in the middle of the war, and the clock moves to the case's time
        // afterwards. No frames run between that move and fetchOpponent, so the refusal comes from
        // the call itself and not from a periodic update.
        engine::Clock::setFixedSeconds(kStart + 100);
        scriptMap(Reply::of(200, warMap(roosterId(), c.currentFights)));
        ClanWarListPanel* list = openList();
        ASSERT_NE(list, nullptr);
        engine::Clock::setFixedSeconds(c.now);
        errors.clear();
        // Opening the list has already sent requests, so the attack is judged by the difference
        // from this count.
        const size_t before = http->sent().size();
        list->fetchOpponent(*c.target);
        if (c.error) {
            EXPECT_EQ(errors, std::vector<std::string>{Galdora::GameHelpers::getLocalString(c.error)});
            EXPECT_EQ(http->sent().size(), before);
        } else {
            EXPECT_TRUE(errors.empty());
            ASSERT_EQ(http->sent().size(), before + 1);
            EXPECT_NE(http->sent().back().url.find("/user/rooster/2001"), std::string::npos);
            EXPECT_EQ(http->sent().back().body, R"({"token":"token-1"})");
        }
        list->removeFromParent();
        frames.runFrames(1);
    }
}

TEST_F(LegacyClanWarTest, AnAttackOnceTheWarIsOverClosesTheList) {
    scriptMap(Reply::of(200, warMap(roosterId())));
    ClanWarListPanel* list = openList();
    ASSERT_NE(list, nullptr);
    engine::Clock::setFixedSeconds(kEnd + 1);
    const size_t before = http->sent().size();
    // Entry 1 is rooster 2002, which is unbeaten, and the current rooster has an attack left. The
    // clock is thus the one reason to refuse.
    list->fetchOpponent(*list->getOpponentColumn()->getEntries()[1]);
    EXPECT_EQ(http->sent().size(), before);
    EXPECT_FALSE(isShown(list));
}

TEST_F(LegacyClanWarTest, TheFetchedOpponentOpensTheClanFight) {
    scriptMap(Reply::of(200, warMap(roosterId())));
    script(Type::POST, "/user/rooster/2002",
           Reply::of(200, R"({"msg": "OK", "Data": {"roosterRace": 3, "id": 2002, "name": "Ash",
                              "levelInfo": [12, 0], "stats": [60, 18, 10, 11],
                              "equipment": [0, 0, 0, 0, 0, 0]}})"));
    ClanWarListPanel* list = openList();
    ASSERT_NE(list, nullptr);
    engine::ui::Widget* row = list->getOpponentColumn()->getListView()->getItems()[1];
    auto buttons = engine::NodeQuery::findAllOf<engine::ui::Button>(row);
    ASSERT_EQ(buttons.size(), 1u);
    // Goes in through the button of the second row, so the test also covers finding the right
    // entry from the button: the scripted reply is for 2002 and not for its neighbour 2001.
    list->getOpponentColumn()->attackCallback(buttons[0], TouchType::ENDED);
    frames.runSeconds(1);
    ASSERT_FALSE(openers.empty());
    EXPECT_EQ(openers.back().name, "pvpScene");
    EXPECT_EQ(openers.back().arguments, (std::vector<std::string>{"5", "0"}));
}

// --- Failures and the end of the war ----------------------------------------------------------

TEST_F(LegacyClanWarTest, ThreeFailedWarMapsInARowCloseTheList) {
    struct Case {
        const char* name;
        std::vector<bool> replies;  // true: a war map
        bool closed;
    };
    // The last case has three failures in total but a success between them, which starts the count
    // again, so the list stays open.
    const Case cases[] = {
        {"fail, fail", {false, false}, false},
        {"fail, fail, fail", {false, false, false}, true},
        {"fail, fail, succeed, fail", {false, false, true, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held replies let the loop decide each answer in turn. A fresh request has to be waiting
        // at the start of each pass, which the heldCount check confirms.
        scriptMap(Reply::held());
        ClanWarListPanel* list = ClanWarListPanel::create(&home, kClanWarOwnClan, kStart, kEnd);
        ASSERT_TRUE(push(list));
        for (const bool succeeds : c.replies) {
            ASSERT_EQ(http->heldCount(), 1u);
            http->answerHeld(0, succeeds ? Reply::of(200, warMap(roosterId())) : Reply::of(500));
            frames.runFrames(3);
            // After a failure the list asks again without help. After a success it has its data
            // and must be told that it is stale before the next request goes out.
            if (succeeds) {
                list->setDataInvalid();
                frames.runFrames(1);
            }
        }
        EXPECT_EQ(isShown(list), !c.closed);
        if (isShown(list)) {
            list->removeFromParent();
        }
        frames.runFrames(2);
        // A list may leave a request waiting when it goes away. Answering what is left here keeps
        // the next case's heldCount at exactly 1.
        while (http->heldCount() > 0) {
            http->answerHeld(0, Reply::of(500));
        }
        frames.runFrames(2);
    }
}

TEST_F(LegacyClanWarTest, AWarMapAfterTheEndOfTheWarClosesTheList) {
    for (const int64_t now : {kEnd, kEnd + 1}) {
        engine::Clock::setFixedSeconds(kStart + 100);
        // The reply is held so that the request leaves during the war and the answer arrives at
        // the chosen second. At kEnd the list stays; at kEnd + 1 it closes.
        scriptMap(Reply::held());
        ClanWarListPanel* list = ClanWarListPanel::create(&home, kClanWarOwnClan, kStart, kEnd);
        ASSERT_TRUE(push(list));
        ASSERT_EQ(http->heldCount(), 1u);
        engine::Clock::setFixedSeconds(now);
        http->answerHeld(0, Reply::of(200, warMap(roosterId())));
        frames.runFrames(3);
        EXPECT_EQ(isShown(list), now == kEnd) << now - kEnd;
        if (isShown(list)) {
            list->removeFromParent();
        }
        frames.runFrames(1);
    }
}

// --- The war screen ---------------------------------------------------------------------------

TEST_F(LegacyClanWarTest, TheCountdownAndTheReturnFollowTheWarTimes) {
    struct Case {
        int64_t now;
        const char* title;
        int64_t seconds;
        bool returns;
    };
    // One second before the start the title counts towards it, and at kStart it switches to the
    // full 86400 seconds. At kEnd the countdown shows 0 and the screen stays; the return comes one
    // second later.
    const Case cases[] = {
        {kStart - 1, "WAR_STARTS_IN", 1, false},
        {kStart, "WAR_ENDS_IN", kEnd - kStart, false},
        {kEnd, "WAR_ENDS_IN", 0, false},
        {kEnd + 1, "WAR_ENDS_IN", -1, true},
    };
    scriptMap(Reply::of(200, warMap(roosterId())));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now - kStart);
        engine::Clock::setFixedSeconds(kStart - 10);
        home.calls.clear();
        ClanWar* war = openWar();
        ASSERT_NE(war, nullptr);
        // The last case removes the screen from its parent while frames run, yet the title is read
        // after that. This reference keeps the object alive.
        engine::RefPtr<ClanWar> kept(war);
        engine::Clock::setFixedSeconds(c.now);
        // Running frames does not move the fixed clock. They just give the screen time to notice
        // the jump and rewrite its labels.
        frames.runSeconds(1.1f);
        EXPECT_EQ(text(war->getCountdownTitle()), Galdora::GameHelpers::getLocalString(c.title));
        if (!c.returns) {
            EXPECT_EQ(text(war->getCountdownTime()),
                      Galdora::GameHelpers::GetTimeFormattedShort(c.seconds));
        }
        frames.runSeconds(1);
        const bool returned = std::find(home.calls.begin(), home.calls.end(),
                                        "backFromClanWar true") != home.calls.end();
        EXPECT_EQ(returned, c.returns);
        if (returned) {
            // More frames have run since the end was noticed, so a count of exactly 1 shows that
            // the ending is handled once and not on each later update.
            EXPECT_EQ(std::count(home.calls.begin(), home.calls.end(), "sendWarButton 2"), 1);
        } else {
            // Does by hand what backFromClanWar does in the returning case, so that neither the
            // screen nor the pointer is carried into the next pass.
            war->removeFromParent();
            home.war = nullptr;
        }
        frames.runFrames(1);
    }
}

TEST_F(LegacyClanWarTest, TheWarScreenShowsBothSidesOfTheWarMap) {
    scriptMap(Reply::of(200, warMap(roosterId())));
    ClanWar* war = openWar();
    ASSERT_NE(war, nullptr);
    // The background change has to be the very first call on the home, ahead of anything the war
    // map reply causes.
    EXPECT_EQ(home.calls.front(), "background 3");
    EXPECT_EQ(text(war->getStarLabel(true)), "2/6");
    EXPECT_EQ(text(war->getStarLabel(false)), "1/9");
    // Each rooster has three attacks. The own side has used 2 + 2 + 0 of 9 and the opponents 1 + 0
    // of 6, so both happen to have 5 left.
    EXPECT_EQ(war->getTotals(true).remainingFights, 5);
    EXPECT_EQ(war->getTotals(false).remainingFights, 5);
}

TEST_F(LegacyClanWarTest, AFailedWarMapReturnsHome) {
    scriptMap(Reply::of(500));
    // One failed reply is enough here, unlike in the list, which allows two. The returned pointer
    // is ignored because the home has already taken the screen off.
    openWar();
    EXPECT_NE(std::find(home.calls.begin(), home.calls.end(), "backFromClanWar true"),
              home.calls.end());
}

TEST_F(LegacyClanWarTest, BackWithTheChatOpenClosesOnlyTheChat) {
    scriptMap(Reply::of(200, warMap(roosterId())));
    ClanWar* war = openWar();
    ASSERT_NE(war, nullptr);
    home.chatOpen = true;
    war->popThis();
    frames.runSeconds(1);
    EXPECT_EQ(home.calls.back(), "closeChatPanel");
    // backFromClanWar would have set home.war to null, so an unchanged pointer shows that the
    // screen was not left.
    EXPECT_EQ(home.war, war);
}

TEST_F(LegacyClanWarTest, AfterAFightTheCountdownMovesAndTheEndOfTheWarClosesTheList) {
    scriptMap(Reply::of(200, warMap(roosterId())));
    ClanWar* war = openWar();
    ASSERT_NE(war, nullptr);
    war->warListCallback(nullptr, TouchType::ENDED);
    frames.runSeconds(1);
    ClanWarListPanel* list = war->getOpenList();
    ASSERT_NE(list, nullptr);
    // The list is taken off its parent at the end of the war, and its parent is read after that,
    // so the test holds a reference.
    engine::RefPtr<ClanWarListPanel> kept(list);

    // A fight scene over the home and back.
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    frames.runSeconds(1);
    engine::Director::getInstance()->popScene();
    frames.runSeconds(1);
    const std::string before = text(war->getCountdownTime());
    // The clock is fixed, so the text can change only through this step, and only if the countdown
    // is still being updated.
    engine::Clock::advanceSeconds(5);
    frames.runSeconds(1.1f);
    EXPECT_NE(text(war->getCountdownTime()), before);
    EXPECT_EQ(war->getOpenList(), list);

    // One second past the end, the open list must close along with the war screen's return home,
    // so it is not left behind on its own.
    engine::Clock::setFixedSeconds(kEnd + 1);
    frames.runSeconds(2);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_NE(std::find(home.calls.begin(), home.calls.end(), "backFromClanWar true"),
              home.calls.end());
}

}  // namespace
