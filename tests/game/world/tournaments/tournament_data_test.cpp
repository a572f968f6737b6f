/*
 * Checks how tournament records, players and fight logs are read from JSON and what is worked out
 * from them. A tournament's state depends on its four times compared with the fixed present, and
 * on whether the player joined. Records that cannot be read, or whose registration has not opened,
 * make init return false. Fight logs are read one by one and added to a details object, which
 * keeps the running statistics.
 */
#include "game/world/tournaments/tournament_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/roosters/roosters_test.h"

namespace {

using Galdora::TournamentData;
using Galdora::TournamentDetailsData;
using Galdora::TournamentLog;
using Galdora::TournamentState;

class TournamentDataTest : public roosters_test::RoostersTest {
  protected:
    // A tournament whose four times are now plus the given offsets, with extra members.
    static std::string tournament(const std::vector<int>& offsets, const std::string& extra = "") {
        std::string times;
        for (int offset : offsets) {
            // Offsets are in seconds from kNow; 0 puts a time exactly at the present, which is how
            // the edges are tested.
            times += (times.empty() ? "" : ", ") + std::to_string(kNow + offset);
        }
        return R"({"Id": 3, "Type": 2, "Costs": 5, "Rewards": [10, 200], "Times": [)" + times +
               "]" + (extra.empty() ? "" : ", " + extra) + "}";
    }
};

TEST_F(TournamentDataTest, TheStateFollowsTheScheduleAndTheJoin) {
    struct Case {
        std::vector<int> offsets;
        bool joined;
        bool listed;
        TournamentState state;
    };
    // A time equal to now counts as reached, so each 0 marks the first second of a new state. A
    // joined player stays Registered after registration closes at the second time, until the third
    // time starts the run. The first case opens one second from now and is not listed, so its
    // empty state is never compared.
    const std::vector<Case> cases = {
        {{1, 10, 20, 30}, false, false, {}},
        {{0, 10, 20, 30}, false, true, TournamentState::RegistrationOpen},
        {{0, 10, 20, 30}, true, true, TournamentState::Registered},
        {{-10, 0, 20, 30}, false, true, TournamentState::RegistrationOver},
        {{-10, 0, 20, 30}, true, true, TournamentState::Registered},
        {{-20, -10, 0, 30}, true, true, TournamentState::RunningJoined},
        {{-30, -20, -10, 0}, false, true, TournamentState::FinishedWithout},
        {{-30, -20, -10, 0}, true, true, TournamentState::FinishedJoined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.offsets) + (c.joined ? " joined" : ""));
        TournamentData data;
        ASSERT_EQ(data.init(parse(tournament(c.offsets, c.joined ? R"("IsJoin": true)" : ""))),
                  c.listed);
        if (c.listed) {
            EXPECT_EQ(data.state, c.state);
        }
    }
}

TEST_F(TournamentDataTest, MembersReadAsTheServerMeansThem) {
    TournamentData data;
    // Only a real boolean counts as joined, so the number 1 does not. A title without an "en" text
    // becomes "non", and an icon given as text is not taken as 7. Rewards hold gems first and gold
    // second.
    ASSERT_TRUE(data.init(parse(tournament(
        {-1, 10, 20, 30}, R"("IsJoin": 1, "Title": {"fa": "x"}, "Icon": "7", "Race": null)"))));
    EXPECT_FALSE(data.joined);
    EXPECT_EQ(data.title, "non");
    EXPECT_EQ(data.icon, 2);
    EXPECT_EQ(data.gemReward, 10);
    EXPECT_EQ(data.goldReward, 200);
    EXPECT_EQ(data.times[3], kNow + 30);

    // The same object is loaded again, so the new title and icon must replace the values left by
    // the first record.
    ASSERT_TRUE(
        data.init(parse(tournament({-1, 10, 20, 30}, R"("Title": {"en": "Cup"}, "Icon": 4)"))));
    EXPECT_EQ(data.title, "Cup");
    EXPECT_EQ(data.icon, 4);
}

TEST_F(TournamentDataTest, ShortOrMistypedArraysRejectTheRecord) {
    // Times needs four numbers, Rewards more than one entry, and LevelRange must be an array. Four
    // zero times are simply long past, and a finished tournament is still listed, so the schedule
    // is not what rejects those two records.
    for (const char* bad : {R"({"Times": [1, 2, 3]})", R"({"Times": [1, 2, 3, "4"]})", R"({})",
                            R"({"Times": [0, 0, 0, 0], "Rewards": [5]})",
                            R"({"Times": [0, 0, 0, 0], "LevelRange": {}})", "[]"}) {
        SCOPED_TRACE(bad);
        TournamentData data;
        EXPECT_FALSE(data.init(parse(bad)));
    }
    Galdora::TournamentPlayerData player;
    EXPECT_FALSE(player.init(parse(R"({"Race": 1})")));
    // Race may be missing, but a record with nothing else is refused. The id is beyond 32 bits and
    // must come through whole.
    ASSERT_TRUE(player.init(parse(R"({"Name": "Ace", "Id": 4200000000123})")));
    EXPECT_EQ(player.id, 4200000000123);
}

TEST_F(TournamentDataTest, LogsAddUpToTheRoundStatistics) {
    TournamentDetailsData details;
    // With no fights yet the percentage is 0, which keeps the division by the number of fights
    // from being reached with zero.
    EXPECT_EQ(details.getWinPercentage(), 0);
    for (const char* log :
         {R"({"Status": 1, "RemainingHp": 10, "FirstRoosterId": 4200000000123})",
          R"({"Status": 2, "RemainingHp": 50})", R"({"Status": 0, "RemainingHp": 40})"}) {
        TournamentLog entry;
        ASSERT_TRUE(entry.init(parse(log)));
        details.addLog(entry);
    }
    // Only the log with status 1 counts as a win and adds its remaining health, so the total is 10
    // and not 100. One win in three fights is 33.3 percent, cut to 33.
    EXPECT_EQ(details.hpTotal, 10);
    EXPECT_EQ(details.wins, 1);
    EXPECT_EQ(details.fights, 3);
    EXPECT_EQ(details.getWinPercentage(), 33);
}

}  // namespace
