/*
 * Checks the older clans' war log from the JSON reply up to the screens that show it. The first
 * tests turn wars into entries seen from one clan's side; the later ones push the log screen, let
 * it fetch from a scripted server and read the entries its table ends up with. Order matters
 * there: a reply is scripted before the push or before the retry falls due, and simulated frames
 * then move the clock. The result popup is built from such an entry, so its texts rest on the
 * numbers the entry tests cover.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/testing/node_query.h"
#include "game/legacy_clans/legacy_screens_test.h"
#include "game/legacy_clans/war_log_entry.h"
#include "game/legacy_clans/war_log_info_popup.h"
#include "game/legacy_clans/war_log_scene.h"

namespace {

using Galdora::WarLogEntry;
using Galdora::WarLogInfoPopup;
using Galdora::WarLogScene;
using legacy_clans_test::Reply;
using legacy_clans_test::Type;

// Three wars between clans 501 and 502: 501 wins, 502 wins, a draw.
constexpr const char* kWars = R"([
  {"FirstClan": {"Id": 501, "Name": "Red", "StartCount": 9, "Icon": 5, "Gold": 400, "Gem": 6,
                 "Xp": [[30, 5], [30, 0], [40, 7]]},
   "SecondClan": {"Id": 502, "Name": "Blue", "StartCount": 4, "Icon": 12, "Gold": 100,
                  "Gem": 1}},
  {"FirstClan": {"Id": 502, "Name": "Blue", "StartCount": 7, "Icon": 12},
   "SecondClan": {"Id": 501, "Name": "Red", "StartCount": 2, "Icon": 5, "Gold": 80, "Gem": 1}},
  {"FirstClan": {"Id": 501, "Name": "Red", "StartCount": 6},
   "SecondClan": {"Id": 502, "Name": "Blue", "StartCount": 6, "Gold": null}}])";

class WarLogTest : public legacy_clans_test::LegacyScreensTest {
  protected:
    engine::RefPtr<WarLogEntry> entryOf(const std::string& war, int64_t clanId) {
        // The document dies on return, so an entry may keep nothing that points into it.
        rapidjson::Document json = parse(war);
        return WarLogEntry::create(json, clanId);
    }
    std::vector<engine::RefPtr<WarLogEntry>> logOf(int64_t clanId) {
        rapidjson::Document wars = parse(kWars);
        std::vector<engine::RefPtr<WarLogEntry>> log;
        for (const auto& war : wars.GetArray()) {
            // The id alone decides whose side is read: the second war is a defeat for 501 (2
            // against 7) and a victory for 502.
            log.emplace_back(WarLogEntry::create(war, clanId));
        }
        return log;
    }
    static std::string reply(const std::string& data) {
        return R"({"msg": "OK", "Data": )" + data + "}";
    }
    // The path holds the clan id, so this reply only fits screens created for 501.
    void scriptLog(Reply answer) { script(Type::GET, "/clan/log/501", std::move(answer)); }
    // The spinner counts as running while it is a child of the frame; one that was hidden but not
    // removed would still read as spinning.
    static bool spinning(const WarLogScene* log) {
        return log->getFrame()->getChildByTag(WarLogScene::kSpinnerTag) != nullptr;
    }
};

TEST_F(WarLogTest, EachClanSeesTheWarFromItsOwnSide) {
    const auto red = logOf(501);
    const auto blue = logOf(502);
    ASSERT_EQ(red.size(), 3u);
    EXPECT_EQ(red[0]->result, WarLogEntry::Victory);
    EXPECT_EQ(blue[0]->result, WarLogEntry::Defeat);
    EXPECT_EQ(red[1]->result, WarLogEntry::Defeat);
    EXPECT_EQ(blue[1]->result, WarLogEntry::Victory);
    EXPECT_EQ(red[2]->result, WarLogEntry::Draw);
    EXPECT_EQ(blue[2]->result, WarLogEntry::Draw);

    // The viewed side's rewards, none after a defeat even when the reply holds some.
    EXPECT_EQ(red[0]->gold, 400);
    // Blue's side of the first war holds 100 gold and 1 gem, red's side of the second 80 gold and
    // 1 gem. Both lost, so 0 is expected in spite of the data.
    EXPECT_EQ(red[0]->gem, 6);
    EXPECT_EQ(blue[0]->gold, 0);
    EXPECT_EQ(blue[0]->gem, 0);
    EXPECT_EQ(red[1]->gold, 0);
    EXPECT_EQ(blue[2]->gold, 0) << "a null reward reads 0";

    // Each Xp pair is [total, earned] and is split over two parallel lists, so [30, 0] still takes
    // its place with 0 earned.
    EXPECT_EQ(red[0]->xpTotals, (std::vector<int>{30, 30, 40}));
    EXPECT_EQ(red[0]->xpEarned, (std::vector<int>{5, 0, 7}));
    EXPECT_TRUE(blue[0]->xpEarned.empty()) << "a side without Xp";
}

TEST_F(WarLogTest, ShortOrMalformedExperienceReadsWhatItHolds) {
    struct Case {
        const char* xp;
        std::vector<int> totals;
        std::vector<int> earned;
    };
    // Only the first three positions are read, and a bad one is dropped without a later one taking
    // its place. In the third case the string total and the null are skipped, [1, 2, 3] gives its
    // first two numbers, and the valid [4, 4] is left out because it stands fourth.
    for (const Case& c : {Case{"[[30, 5]]", {30}, {5}}, Case{"[[30], [20, 4]]", {20}, {4}},
                          Case{R"([["30", 5], null, [1, 2, 3], [4, 4]])", {1}, {2}},
                          Case{"[[1, 1], [2, 2], [3, 3], [4, 4]]", {1, 2, 3}, {1, 2, 3}},
                          Case{"{}", {}, {}}, Case{"null", {}, {}}}) {
        SCOPED_TRACE(c.xp);
        // The other side is an empty object, so an entry has to come out even when the opponent
        // has no id, name or count.
        const auto entry = entryOf(
            std::string(R"({"FirstClan": {"Id": 1, "Xp": )") + c.xp + "}, \"SecondClan\": {}}", 1);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->xpTotals, c.totals);
        EXPECT_EQ(entry->xpEarned, c.earned);
    }
}

TEST_F(WarLogTest, TheLogListsTheWarsOfItsClanAndAnEmptyLogSaysSo) {
    scriptLog(Reply::of(200, reply(kWars)));
    WarLogScene* log = WarLogScene::create(501, nullptr);
    ASSERT_TRUE(push(log));
    EXPECT_EQ(sentUrls(), (std::vector<std::string>{"/clan/log/501"}));
    EXPECT_FALSE(spinning(log));
    ASSERT_EQ(log->getTable()->getEntries().size(), 3u);
    EXPECT_EQ(log->getTable()->getEntries()[1]->result, WarLogEntry::Defeat);

    scriptLog(Reply::of(200, reply("[]")));
    WarLogScene* empty = WarLogScene::create(501, nullptr);
    ASSERT_TRUE(push(empty));
    // An empty reply gives one placeholder entry marked noContent, so a table size of 1 does not
    // by itself mean one war.
    ASSERT_EQ(empty->getTable()->getEntries().size(), 1u);
    EXPECT_TRUE(empty->getTable()->getEntries()[0]->noContent);
}

TEST_F(WarLogTest, AFailedFetchIsTriedAgainTwoSecondsLater) {
    scriptLog(Reply::of(500));
    WarLogScene* log = WarLogScene::create(501, nullptr);
    ASSERT_TRUE(push(log));
    EXPECT_EQ(http->sent().size(), 1u);
    EXPECT_TRUE(spinning(log));

    scriptLog(Reply::of(200, reply(kWars)));
    // The checks at 1.5 s and 2.5 s bracket the 2 s wait without depending on the exact frame of
    // the retry.
    frames.runSeconds(1.5f);
    EXPECT_EQ(http->sent().size(), 1u) << "not before 2 s";
    frames.runSeconds(1.0f);
    EXPECT_EQ(http->sent().size(), 2u);
    EXPECT_FALSE(spinning(log));
    EXPECT_EQ(log->getTable()->getEntries().size(), 3u);
    // Five more seconds cover two further waits, so a retry timer left running after the success
    // would show as a third request.
    frames.runSeconds(5);
    EXPECT_EQ(http->sent().size(), 2u) << "fetched once per entering";
}

TEST_F(WarLogTest, FiveFailuresInARowGiveAnEmptyLogAndSilence) {
    scriptLog(Reply::of(500));
    WarLogScene* log = WarLogScene::create(501, nullptr);
    ASSERT_TRUE(push(log));
    // With 2 s between attempts the fifth falls at about 8 s; the rest of the 20 s would expose a
    // sixth.
    frames.runSeconds(20);
    EXPECT_EQ(http->sent().size(), static_cast<size_t>(WarLogScene::kMaxFailures));
    EXPECT_FALSE(spinning(log));
    ASSERT_EQ(log->getTable()->getEntries().size(), 1u);
    EXPECT_TRUE(log->getTable()->getEntries()[0]->noContent);
}

TEST_F(WarLogTest, AResultPopupOverTheLogFetchesNothingWhenItCloses) {
    scriptLog(Reply::of(200, reply(kWars)));
    WarLogScene* log = WarLogScene::create(501, nullptr);
    ASSERT_TRUE(push(log));
    WarLogInfoPopup* popup = WarLogInfoPopup::create(*log->getTable()->getEntries()[0]);
    ASSERT_NE(popup, nullptr);
    log->pushPopup(popup);
    frames.runSeconds(1);
    popup->popThis();
    // Three seconds outlast the 2 s retry wait, so a fetch started by the log coming back to the
    // front, at once or delayed, would raise the count above 1.
    frames.runSeconds(3);
    EXPECT_EQ(http->sent().size(), 1u);
}

TEST_F(WarLogTest, TheResultPopupGreysStagesWithoutExperienceAndTotalsTheRest) {
    const auto red = logOf(501);
    const auto blue = logOf(502);
    const auto texts = [](const engine::Node* popup) {
        std::vector<std::string> all;
        for (const engine::Label* label : engine::NodeQuery::findAllOf<engine::Label>(popup)) {
            all.push_back(text(label));
        }
        return all;
    };
    const auto contains = [](const std::vector<std::string>& all, const std::string& wanted) {
        return std::find(all.begin(), all.end(), wanted) != all.end();
    };

    // The popup is not pushed on a screen: its labels have to exist as soon as create returns, and
    // the RefPtr holds it through the checks.
    engine::RefPtr<WarLogInfoPopup> won = WarLogInfoPopup::create(*red[0]);
    ASSERT_NE(won, nullptr);
    const auto wonTexts = texts(won.get());
    // "12/100" is the sum over the stages: 5 + 0 + 7 earned out of 30 + 30 + 40.
    for (const char* row : {"Stage 1", "Stage 2", "Stage 3", "5/30", "0/30", "7/40", "12/100",
                            "Victory", "400", "6"}) {
        EXPECT_TRUE(contains(wonTexts, row)) << row;
    }
    // Stage 2 earned 0 of 30 and is greyed. This loop would pass if a label were missing; the row
    // check above is what proves both headings exist.
    for (const engine::Label* label : engine::NodeQuery::findAllOf<engine::Label>(won.get())) {
        if (text(label) == "Stage 2") {
            EXPECT_EQ(label->getTextColor(), engine::Color4B(140, 140, 140, 255));
        } else if (text(label) == "Stage 1") {
            EXPECT_EQ(label->getTextColor(), engine::Color4B::WHITE);
        }
    }

    // A lost war without experience: the heading, no stage rows, "0/0" and no reward.
    engine::RefPtr<WarLogInfoPopup> lost = WarLogInfoPopup::create(*blue[0]);
    ASSERT_NE(lost, nullptr);
    const auto lostTexts = texts(lost.get());
    EXPECT_TRUE(contains(lostTexts, "Lose"));
    EXPECT_TRUE(contains(lostTexts, "0/0"));
    EXPECT_FALSE(contains(lostTexts, "Stage 1"));
    // Whole texts are compared, so "0/0" does not count here; the two matches are the gold and the
    // gems.
    EXPECT_EQ(std::count(lostTexts.begin(), lostTexts.end(), "0"), 2);
    won = nullptr;
    lost = nullptr;
}

}  // namespace
