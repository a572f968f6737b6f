/*
 * Opens the raid ranking popup on simulated frames, a fixed clock and a scripted server, then
 * checks what it shows and which requests it sends. Each test first starts a raid event ending
 * before or after kNow, builds a reply as JSON text and opens the popup from it. Taps and clock
 * steps then move the popup on, and the results are read from its getters, the recorded requests,
 * the opened scenes and the kept error texts. The event has to be started before the popup is
 * opened, because its end time drives the countdown and the after-raid form.
 */
#include "game/world/raid/raid_leader_board_popup.h"

#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "game/core/data/core_hooks.h"
#include "game/shop/live_ops_system.h"
#include "game/world/map/world_map_test.h"

namespace {

using Galdora::LiveOpsType;
using Galdora::RaidLeaderBoardPopup;
using Reply = engine::ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;

constexpr int64_t kSelf = 4200000000123;
constexpr int kRaidLeaderBoardPopupRaidId = 7;

// A board of `count` players ranked by damage; the player's own id at rank `ownRank` (0: not on
// the board).
std::string boardJson(int count, int ownRank) {
    std::string text;
    for (int rank = 1; rank <= count; ++rank) {
        // Ranks start at 1, so an ownRank of 0 matches no entry. The other ids are 1001, 1002 and
        // so on, far from kSelf, and the damage falls with the rank: 999 for rank 1, 993 for rank
        // 7.
        const int64_t id = rank == ownRank ? kSelf : 1000 + rank;
        text += (text.empty() ? "" : ", ") + std::string(R"({"playerId": )") + std::to_string(id) +
                R"(, "playerName": "p)" + std::to_string(rank) + R"(", "damage": )" +
                std::to_string(1000 - rank) + "}";
    }
    return "[" + text + "]";
}

// `values` is a bare list of JSON members without a trailing comma. The separator is added only
// when the list is non-empty, as an empty one would otherwise leave two commas in a row and the
// text would not parse.
std::string replyData(const std::string& values, const std::string& boards = "[]") {
    return R"({"name": "Vulture", )" + values + (values.empty() ? "" : ", ") + R"("boards": )" +
           boards + "}";
}

// The raid popup on a plain screen, against the raid fixtures of tests/fixtures/game/world/raid
// and a scripted server; the errors shown are kept.
class RaidLeaderBoardPopupTest : public world_test::WorldMapTest {
  protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        useScriptedServer("raid");
        engine::FileUtils::getInstance()->addSearchPath("world/raid", true);
        // The id must be set before a popup opens, since own rows are found by comparing with it.
        // It does not fit in 32 bits, so a narrowed id would no longer match.
        user()->playerId = kSelf;
        user()->name = "Me";
        // The hook captures this fixture, so TearDown has to reset it before the fixture is
        // destroyed.
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            shownErrors.push_back(text);
        };
        screen = Galdora::LayerExtension::create();
        scene->addChild(screen);
        frames.runFrames(1);
    }
    void TearDown() override {
        Galdora::CoreHooks::reset();
        WorldMapTest::TearDown();
    }
    // The raid live event of kRaidLeaderBoardPopupRaidId ending `end` seconds from now, running
    // since an hour.
    void startRaid(int64_t end) {
        // A failed ASSERT leaves only this helper, not the calling test. A negative `end` gives an
        // event that is already over: -10 means it ran from an hour ago until ten seconds ago.
        ASSERT_TRUE(liveOps()->setLiveOpsData(LiveOpsType::Raid, kRaidLeaderBoardPopupRaidId,
                                              kNow - 3600, kNow + end));
        liveOps()->oneSecondUpdate(1);
    }
    // Returns null when the popup rejects the reply, and then nothing is pushed, so callers assert
    // on the result. The parsed document lives only for this call, so the popup must have taken
    // what it needs by the time it returns. The pointer does not own the popup.
    RaidLeaderBoardPopup* open(const std::string& data) {
        rapidjson::Document json = parse(data);
        auto* popup = RaidLeaderBoardPopup::create(json, screen, false);
        if (popup) {
            screen->pushPopup(popup);
            frames.runFrames(2);
        }
        return popup;
    }
    // The centre is taken in the node's own coordinates and then converted, so the tap lands on it
    // wherever its parents are placed. The frames afterwards let the tap take effect before the
    // caller checks.
    void tap(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        input.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        frames.runFrames(3);
    }
    // Looks at the direct children of the screen only, which is where pushed popups are expected.
    std::vector<RaidLeaderBoardPopup*> popupsOnScreen() const {
        std::vector<RaidLeaderBoardPopup*> popups;
        for (engine::Node* child : screen->getChildren()) {
            if (auto* popup = dynamic_cast<RaidLeaderBoardPopup*>(child)) {
                popups.push_back(popup);
            }
        }
        return popups;
    }
    std::vector<std::string> sentUrls() const {
        std::vector<std::string> urls;
        for (const auto& request : http->sent()) {
            // Drops everything up to and including "/v1" (three characters) and joins path and
            // body with a space. A request without a body therefore ends in a space, as in
            // "/raid/leaderboard/7 ".
            urls.push_back(request.url.substr(request.url.find("/v1") + 3) + " " + request.body);
        }
        return urls;
    }

    Galdora::LayerExtension* screen = nullptr;
    std::vector<std::string> shownErrors;
};

TEST_F(RaidLeaderBoardPopupTest, TheBoardShowsFourRowsOrThreeAndThePlayersOwnRowPinned) {
    startRaid(600);
    struct Case {
        const char* what;
        int ownRank;
        int status;
        int visibleRows;
        const char* pinnedRank;  // empty: none
    };
    // A pinned row takes the place of the fourth list row. Rank 2 is visible among four rows, so
    // nothing is pinned, while rank 4 is pinned because only three rows are left beside it. A
    // player who is off the board gets a "-" row with status 4 but none with status 1.
    const Case cases[] = {
        {"second", 2, 3, 4, ""},
        {"seventh", 7, 3, 3, "7"},
        {"fourth", 4, 3, 3, "4"},
        {"not on the board, took part to the end", 0, 4, 3, "-"},
        {"not on the board, may fight", 0, 1, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* popup =
            open(replyData(R"("playerDamage": 55, "playerStatus": )" + std::to_string(c.status),
                           boardJson(8, c.ownRank)));
        ASSERT_NE(popup, nullptr);
        const auto& rows = popup->getRows();
        ASSERT_EQ(rows.size(), 8u);
        EXPECT_EQ(popup->getVisibleRowCount(), c.visibleRows);
        // Each row is 18 high, so the list measures 72 with four rows and 54 with three.
        EXPECT_FLOAT_EQ(popup->getList()->getContentSize().height, 18.0f * c.visibleRows);
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool own = static_cast<int>(i) + 1 == c.ownRank;
            EXPECT_EQ(rows[i].own, own);
            EXPECT_EQ(text(rows[i].rank), std::to_string(i + 1));
            // Comparing the colour test with `own` checks both directions: the player's row has
            // this green and no other row does.
            EXPECT_EQ(rows[i].name->getColor() == engine::Color3B(34, 198, 23), own);
        }
        const auto& pinned = popup->getPinnedRow();
        if (c.pinnedRank[0] == '\0') {
            EXPECT_EQ(pinned.layout, nullptr);
        } else {
            ASSERT_NE(pinned.layout, nullptr);
            EXPECT_EQ(text(pinned.rank), c.pinnedRank);
            // The pinned name and damage come from the user and from playerDamage, not from the
            // board entry, which for rank 7 would read "p7" and 993.
            EXPECT_EQ(text(pinned.name), "Me");
            EXPECT_EQ(text(pinned.damage), "55");
            EXPECT_TRUE(pinned.own);
        }
        // The popup is removed and a frame run so that the next case starts without it.
        popup->pop();
        frames.runFrames(1);
    }
}

TEST_F(RaidLeaderBoardPopupTest, UnreadableEntriesKeepTheRanksAndANamelessOneIsUnknown) {
    startRaid(600);
    // The bare 3 in the middle is no object and gets no row, yet it still uses up its place: the
    // last entry becomes the second row but keeps rank 3. A missing damage reads as 0.
    auto* popup = open(replyData("", R"([{"playerId": 5, "damage": 9}, 3, {"playerId": 6}])"));
    ASSERT_NE(popup, nullptr);
    const auto& rows = popup->getRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(text(rows[0].name), "Unknown");
    EXPECT_EQ(text(rows[0].damage), "9");
    EXPECT_EQ(text(rows[1].rank), "3");
    EXPECT_EQ(text(rows[1].damage), "0");

    // Boards must be an array; an object in its place makes creation fail instead of giving an
    // empty list.
    rapidjson::Document noBoards = parse(R"({"totalDamage": 5, "boards": {}})");
    EXPECT_EQ(RaidLeaderBoardPopup::create(noBoards, screen, false), nullptr);
}

TEST_F(RaidLeaderBoardPopupTest, TheDamageBarFillsByTheShareOfTheDamageNeeded) {
    startRaid(600);
    struct Case {
        const char* values;
        float percent;
        bool green;
    };
    // The share is cut to a whole percent and held within 0 to 100: 199 of 200 is 99.5 and shows
    // 99, so the bar is not full before the goal is met. The label is green once the total reaches
    // the maximum, even a maximum of 0, where the bar stays empty. The largest 64-bit values check
    // that scaling by 100 does not overflow, and the lowest one that a negative total gives 0.
    const Case cases[] = {
        {R"("totalDamage": 50, "maxDamage": 200)", 25, false},
        {R"("totalDamage": 199, "maxDamage": 200)", 99, false},
        {R"("totalDamage": 50, "maxDamage": 0)", 0, true},
        {R"("totalDamage": 300, "maxDamage": 200)", 100, true},
        {R"("totalDamage": 9223372036854775807, "maxDamage": 9223372036854775807)", 100, true},
        {R"("totalDamage": 4611686018427387903, "maxDamage": 9223372036854775807)", 50, false},
        {R"("totalDamage": -9223372036854775808, "maxDamage": 20)", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        auto* popup = open(replyData(c.values));
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(popup->getDamageBar()->getPercent(), c.percent);
        EXPECT_EQ(popup->getDamageCountLabel()->getColor() == engine::Color3B(23, 153, 33),
                  c.green);
        popup->pop();
        frames.runFrames(1);
    }
}

TEST_F(RaidLeaderBoardPopupTest, AfterTheRaidThePrizeButtonSaysWhetherThereIsAPrize) {
    startRaid(-10);
    struct Case {
        const char* values;
        const char* button;
        bool enabled;
        const char* verdict;
    };
    // Collecting needs three things at once: the boss beaten (total at least maximum), status 4
    // and a chest other than 0. With 10 of 20 the chest 2 is not offered, and status 3 gets no
    // prize although the boss fell. Chest 0 with the other two met reads as already collected.
    const Case cases[] = {
        {R"("totalDamage": 10, "maxDamage": 20, "playerStatus": 4, "playerChest": 2)", "No prize",
         false, "The boss took the city"},
        {R"("totalDamage": 20, "maxDamage": 20, "playerStatus": 4, "playerChest": 2)", "Collect",
         true, "Boss beaten"},
        {R"("totalDamage": 20, "maxDamage": 20, "playerStatus": 4, "playerChest": 0)", "Collected",
         false, "Boss beaten"},
        {R"("totalDamage": 20, "maxDamage": 20, "playerStatus": 3, "playerChest": 2)", "No prize",
         false, "Boss beaten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        auto* popup = open(replyData(c.values + std::string(R"(, "totalPlayer": 12)")));
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isAfterRaid());
        ASSERT_NE(popup->getActionButton(), nullptr);
        EXPECT_EQ(text(popup->getActionLabel()), c.button);
        EXPECT_EQ(popup->getActionButton()->isEnabled(), c.enabled);
        const auto texts = popup->getPanelTexts();
        // The size is asserted first because the verdict is read at index 1.
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[1], c.verdict);
        if (std::string(c.verdict) == "Boss beaten") {
            EXPECT_EQ(texts.back(), "12 roosters");
        }
        popup->pop();
        frames.runFrames(1);
    }
}

TEST_F(RaidLeaderBoardPopupTest, ThePrizeIsClaimedForTheCurrentRaidAndItsChestOpens) {
    startRaid(-10);
    // The answer has to be scripted before the tap that sends the claim.
    script(Type::POST, "/raid/claim", Reply::of(200, R"({"msg": "OK", "data": {"chest": {}}})"));
    auto* popup = open(replyData(R"("totalDamage": 20, "maxDamage": 20, "playerStatus": 4,)"
                                 R"( "playerChest": 3)"));
    ASSERT_NE(popup, nullptr);
    tap(popup->getActionButton());
    frames.runFrames(5);
    // The board reply carries no raid id, so the 7 in the body can only come from the running
    // event data set by startRaid.
    EXPECT_EQ(sentUrls(), std::vector<std::string>{R"(/raid/claim {"raidId":7})"});
    // The 3 is the playerChest of the board reply; the claim's own reply holds just an empty chest
    // object.
    EXPECT_NE(std::find(opened.begin(), opened.end(), "chestOpeningScene value 3 -1"),
              opened.end());
    EXPECT_TRUE(popupsOnScreen().empty());
}

TEST_F(RaidLeaderBoardPopupTest, TheFightButtonOpensThePreFightScreenOnlyForAPlayerWhoMayFight) {
    startRaid(600);
    auto* popup = open(replyData(R"("playerStatus": 1)"));
    ASSERT_NE(popup, nullptr);
    tap(popup->getActionButton());
    EXPECT_NE(std::find(opened.begin(), opened.end(), "raidScene"), opened.end());
    EXPECT_TRUE(popupsOnScreen().empty());

    // The first popup has closed itself, so this one opens on an empty screen. Status 3 gets a
    // text in place of the button, hence the null check instead of a check for a disabled button.
    auto* tookPart = open(replyData(R"("playerStatus": 3)"));
    ASSERT_NE(tookPart, nullptr);
    EXPECT_EQ(tookPart->getActionButton(), nullptr);
    EXPECT_NE(std::find(tookPart->getPanelTexts().begin(), tookPart->getPanelTexts().end(),
                        "You took part"),
              tookPart->getPanelTexts().end());
}

TEST_F(RaidLeaderBoardPopupTest, WhenTheRaidEndsTheBoardOfTheCurrentRaidReplacesThePopup) {
    startRaid(2);
    const std::string after =
        replyData(R"("totalDamage": 20, "maxDamage": 20, "playerStatus": 4, "playerChest": 1)");
    // Scripted ahead of time, because the popup sends this request by itself when the countdown
    // runs out.
    script(Type::GET, "/raid/leaderboard/7",
           Reply::of(200, R"({"msg": "OK", "data": )" + after + "}"));
    auto* popup = open(replyData(R"("playerStatus": 1)"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup->getTimeLabel()), "00:00:02");
    // The clock is fixed, so time passes only when it is set; the tick then makes the label
    // follow. With one second left nothing may have been sent yet.
    engine::Clock::setFixedSeconds(kNow + 1);
    liveOps()->oneSecondUpdate(1);
    EXPECT_EQ(text(popup->getTimeLabel()), "00:00:01");
    EXPECT_TRUE(sentUrls().empty());

    engine::Clock::setFixedSeconds(kNow + 2);
    liveOps()->oneSecondUpdate(1);
    // The refresh is not immediate, so enough frames are run for the request, its reply and the
    // exchange of the popups.
    frames.runSeconds(2.5f);
    EXPECT_EQ(sentUrls(), std::vector<std::string>{"/raid/leaderboard/7 "});
    const auto popups = popupsOnScreen();
    ASSERT_EQ(popups.size(), 1u);
    // The old popup may be gone by now, so its pointer is only compared and never followed.
    EXPECT_NE(popups[0], popup);
    EXPECT_TRUE(popups[0]->isAfterRaid());
    EXPECT_EQ(text(popups[0]->getActionLabel()), "Collect");
    // The rebuilt popup does not ask again.
    frames.runSeconds(2);
    EXPECT_EQ(sentUrls().size(), 1u);
}

TEST_F(RaidLeaderBoardPopupTest, AFailedRefreshTellsAndCloses) {
    startRaid(1);
    script(Type::GET, "/raid/leaderboard/7", Reply::of(500, R"({"msg": "boom"})"));
    // The reference keeps the popup alive after the screen lets go of it, so its button can still
    // be read below.
    engine::RefPtr<RaidLeaderBoardPopup> popup(open(replyData(R"("playerStatus": 1)")));
    ASSERT_NE(popup.get(), nullptr);
    engine::Clock::setFixedSeconds(kNow + 1);
    // No tick is sent by hand here: running the frames is enough for the popup to notice the end.
    // The error shows within these two seconds, and the popup is gone after one more.
    frames.runSeconds(2);
    EXPECT_FALSE(popup->getActionButton()->isVisible());
    EXPECT_NE(std::find(shownErrors.begin(), shownErrors.end(), "ERROR loading Raid leaderBoard"),
              shownErrors.end());
    frames.runSeconds(1);
    EXPECT_TRUE(popupsOnScreen().empty());
}

}  // namespace
