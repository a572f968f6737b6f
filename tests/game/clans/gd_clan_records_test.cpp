// The clan records: reading, war phases, member lists and donations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/clans/gd_clan_records.h"
#include "game/clans/gd_clan_system.h"
#include "game/social/social_test.h"

namespace {

using Galdora::GDClanDetail;
using Galdora::GDClanUserData;
using Galdora::GDClanUserRole;
using social_test::kNow;

// The cases read records from literal JSON and compare plain values. The clock is a fixed one from
// the engine, so a case that depends on time moves it by hand.
class ClanRecordsTest : public social_test::SocialTest {
  protected:
    // EXPECT is used because gtest's ASSERT macros return without a value and do not compile in a
    // function with a result. After a failed read the record is still returned, and the message
    // shows the JSON that was refused.
    static GDClanDetail detail(const std::string& json) {
        GDClanDetail read;
        EXPECT_TRUE(read.initData(parse(json), true)) << json;
        return read;
    }
    // Reduces a member list to its ids in list order, so that one comparison checks both which
    // members are present and how they are sorted.
    static std::vector<int64_t> ids(const std::vector<GDClanUserData>& members) {
        std::vector<int64_t> found;
        for (const auto& member : members) {
            found.push_back(member.id);
        }
        return found;
    }
};

// The phase is one more than the number of end times already passed, and 0 once the last has
// passed. An end time still belongs to its own phase: at t1 the phase is 2, and one second later
// it is 3.
TEST_F(ClanRecordsTest, TheWarPhaseHoldsUpToAndIncludingEachEndTime) {
    const int64_t t0 = kNow + 100, t1 = kNow + 200, t2 = kNow + 300;
    GDClanDetail clan = detail(R"({"id":5,"warTimes":[)" + std::to_string(t0) + "," +
                               std::to_string(t1) + "," + std::to_string(t2) + "]}");
    struct Case {
        int64_t now;
        int phase;
    };
    const Case cases[] = {{t0 - 1, 1}, {t0, 1}, {t0 + 1, 2}, {t1, 2},
                          {t1 + 1, 3}, {t2, 3}, {t2 + 1, 0}};
    for (const Case& c : cases) {
        engine::Clock::setFixedSeconds(c.now);
        EXPECT_EQ(clan.getClanWarStatus(), c.phase) << c.now - kNow;
    }
    // The loop leaves the clock at t2 + 1. It goes back to kNow because the single end time below
    // is built relative to kNow.
    engine::Clock::setFixedSeconds(kNow);
    EXPECT_EQ(detail(R"({"id":5,"warTimes":[]})").getClanWarStatus(), 0) << "no times";
    EXPECT_EQ(detail(R"({"id":5})").getClanWarStatus(), 0) << "no list";
    // With one end time the war is over as soon as that time has passed. The result is 0 and not
    // 2, as there is no second end time to wait for.
    GDClanDetail once = detail(R"({"id":5,"warTimes":[)" + std::to_string(kNow - 1) + "]}");
    EXPECT_EQ(once.getClanWarStatus(), 0) << "only the preparation's end, passed";
    engine::Clock::setFixedSeconds(kNow - 1);
    EXPECT_EQ(once.getClanWarStatus(), 1);

    // setWarTime overwrites the entries that exist and does not change the length of the list.
    // Three slots take 1, 2, 3 and drop the 4; two slots take 7 and 8; an empty list stays empty.
    clan.setWarTime({1, 2, 3, 4});
    EXPECT_EQ(clan.warTimes, (std::vector<int64_t>{1, 2, 3}));
    GDClanDetail two = detail(R"({"id":5,"warTimes":[10,20]})");
    two.setWarTime({7, 8, 9});
    EXPECT_EQ(two.warTimes, (std::vector<int64_t>{7, 8}));
    GDClanDetail none = detail(R"({"id":5})");
    none.setWarTime({7});
    EXPECT_TRUE(none.warTimes.empty());
}

// The ids are chosen above the 32-bit range: 4294967303 is 2^32 + 7 and would come out as 7 if it
// were cut to 32 bits anywhere in the reading.
TEST_F(ClanRecordsTest, DetailsReadThroughTheirDefaultTable) {
    GDClanDetail clan = detail(
        R"({"id":9000000001,"name":"Owls","signature":"hoot","faction":1,"region":4,"flag":3,
            "score":77,"minLevel":10,"permission":0,"levelInfo":[3,1500],"warTimes":[1,2,3],
            "members":[{"id":4294967303,"name":"Me","role":0,"warInclude":true},
                       {"id":0,"name":"nobody"},{"id":12,"name":"Al","role":"1"}]})");
    EXPECT_EQ(clan.id, 9000000001);
    EXPECT_EQ(clan.level, 3);
    EXPECT_EQ(clan.xp, 1500);
    // The entry with id 0 is left out while the list is read, so three entries give two members
    // and Al moves up to index 1.
    EXPECT_EQ(ids(clan.members), (std::vector<int64_t>{4294967303, 12}));
    EXPECT_EQ(clan.members[1].role, GDClanUserRole::leader) << "a role as text reads the default";
    EXPECT_TRUE(clan.members[0].warInclude);

    // A second read into the filled record shows which fields fall back. Numbers absent from the
    // JSON return to their defaults (permission from 0 to 2, flag from 3 to 1), while a name of
    // the wrong type and absent lists leave the old content.
    ASSERT_TRUE(clan.initData(parse(R"({"id":9000000001,"name":5})"), false));
    EXPECT_EQ(clan.permission, 2) << "a missing number takes the default, not the old value";
    EXPECT_EQ(clan.faction, 0);
    EXPECT_EQ(clan.flag, 1);
    EXPECT_EQ(clan.name, "Owls") << "a text keeps its value";
    EXPECT_EQ(clan.members.size(), 2u) << "members kept without a list";
    EXPECT_EQ(clan.warTimes.size(), 3u);

    EXPECT_TRUE(clan.initData(parse("null"), false)) << "null keeps the record";
    GDClanDetail empty;
    // An object without an id is refused and the record keeps its initial id of -1, whereas the
    // JSON null above counts as a successful read.
    EXPECT_FALSE(empty.initData(parse(R"({"name":"x"})"), true));
    EXPECT_EQ(empty.id, -1);
}

// Both orders use the other field to break ties. By role, members 3 and 6 share role 1 and the
// higher score of 3 goes first; by score, members 3 and 2 share 50 and the lower role number of 3
// goes first. Member 5 has role 5 and appears in neither result, although it has the highest
// score.
TEST_F(ClanRecordsTest, MembersSortByRoleThenByScore) {
    GDClanDetail clan = detail(R"({"id":5,"members":[
        {"id":1,"role":0,"score":10},{"id":2,"role":2,"score":50},{"id":3,"role":1,"score":50},
        {"id":4,"role":2,"score":10},{"id":5,"role":5,"score":99},{"id":6,"role":1,"score":10}]})");
    EXPECT_EQ(ids(clan.getSortedUserDataRole()), (std::vector<int64_t>{1, 3, 6, 2, 4}));
    EXPECT_EQ(ids(clan.getSortedUserDataScore()), (std::vector<int64_t>{3, 2, 1, 6, 4}));
    // An unknown id, or an index past the end such as 9 of 6, yields a default record with id -1.
    // Callers have to test the id to tell a hit from a miss.
    EXPECT_EQ(clan.getUserDataById(42).id, -1);
    EXPECT_EQ(clan.getUserDataById(42).role, GDClanUserRole::soldier);
    EXPECT_EQ(clan.getUserData(9).id, -1);

    GDClanUserData joiner;
    // The socket form names the member's id playerId, while the list form names it id. Its default
    // role differs too: soldier here, leader in a member list.
    ASSERT_TRUE(joiner.initDataSocket(parse(R"({"playerId":7,"name":"Jo"})")));
    EXPECT_EQ(joiner.role, GDClanUserRole::soldier) << "the socket form's default role";
    // The same id is added twice. The second call replaces the first entry, so the six members
    // read above grow to seven and not eight.
    clan.addClanMember(joiner);
    joiner.score = 3;
    clan.addClanMember(joiner);
    EXPECT_EQ(clan.members.size(), 7u);
    EXPECT_EQ(clan.getUserDataById(7).score, 3) << "replaced in place";
    clan.removeUserById(7);
    EXPECT_FALSE(clan.isHasMember(7));
    // The sum runs over the whole member list, including member 5 that the sorted lists leave out:
    // 10 + 50 + 50 + 10 + 99 + 10 = 229.
    EXPECT_EQ(clan.getClanScorePerWar(), 229);

    // Neither the name nor the level occurs in the clan's JSON. They come from the player's own
    // state, and the player is entered as leader and included in the war.
    clan.setUserDataToMembersCreateClan();
    const GDClanUserData me = clan.getUserDataById(social_test::kPlayerId);
    EXPECT_EQ(me.name, "Me");
    EXPECT_EQ(me.level, 9);
    EXPECT_EQ(me.role, GDClanUserRole::leader);
    EXPECT_TRUE(me.warInclude);
}

// Requests for the same member are merged or replaced depending on whether the earlier one has
// expired, so the clock position decides each expectation here.
TEST_F(ClanRecordsTest, DonationsAccumulateWhileTheRequestIsOpen) {
    GDClanDetail clan =
        detail(R"({"id":5,"members":[{"id":21,"name":"Al"},{"id":22,"name":"Bo"}]})");
    Galdora::GDClanDonationData donation;
    donation.init(21, "Al", 3001, kNow + 60, 2, 0);
    clan.setDonationData(donation, true);
    clan.setYourDonateCountPlus(21, 1);
    // The first request runs until kNow + 60 and the clock stands at kNow, so this one is added to
    // it: 2 + 3 = 5 items. The player's own count of 1 survives, and the expiry becomes that of
    // the newer request.
    donation.init(21, "Al", 3001, kNow + 120, 3, 0);
    clan.setDonationData(donation, true);
    GDClanUserData al = clan.getUserDataById(21);
    EXPECT_EQ(al.donateCount, 5) << "added while the first request was open";
    EXPECT_EQ(al.yourDonateCount, 1);
    EXPECT_EQ(al.donateExpireDate, kNow + 120);

    // The clock is now past kNow + 120, so the next request starts afresh. The count becomes 4
    // instead of 9, and the own count returns to 0.
    engine::Clock::setFixedSeconds(kNow + 200);
    EXPECT_FALSE(al.isDonateValid());
    donation.init(21, "Al", 3002, kNow + 400, 4, 0);
    clan.setDonationData(donation, true);
    // al is a copy of the member, so it has to be fetched again after each change to the clan.
    al = clan.getUserDataById(21);
    EXPECT_EQ(al.donateCount, 4) << "the expired request is replaced";
    EXPECT_EQ(al.yourDonateCount, 0);
    EXPECT_EQ(al.donateShopItemId, 3002);

    // The -3 is counted as 1, which takes the count from 4 to 5. The second call names an id that
    // is not in the clan and adds nothing.
    clan.setUserDonationPlus(21, -3);
    clan.setUserDonationPlus(99, 5);
    EXPECT_EQ(clan.getUserDataById(21).donateCount, 5) << "a negative count adds one";
    ASSERT_EQ(clan.getDonationData().size(), 1u) << "only members with a request";
    EXPECT_EQ(clan.getDonationData()[0].requesterId, 21);
}

TEST_F(ClanRecordsTest, ADonationMessageNeedsARequesterOfTheOwnClan) {
    auto* clans = Galdora::GDClanSystem::getInstance();
    // The content is spliced in as a JSON object, not as a quoted text, so the cases can pass raw
    // JSON.
    const auto message = [](const std::string& content) {
        return parse(R"({"type":8,"content":)" + content + "}");
    };
    Galdora::GDClanDonationData donation;
    const std::string request =
        R"({"playerId":21,"shopItemId":3001,"expireDate":9000000000,"count":2})";
    // This has to run before the own clan is cached. The same request is accepted in the first
    // case below, so the cached clan is the one difference.
    EXPECT_FALSE(donation.init(message(request))) << "no own clan cached";
    ASSERT_TRUE(clans->setClanDetail(
        parse(R"({"id":5,"members":[{"id":21,"name":"Al"},{"id":22,"name":"Bo"}]})"),
        Galdora::GDClanDataFlag::ownClan));
    struct Case {
        std::string content;
        bool accepted;
        int64_t requester;
    };
    // When responsePlayerId is present, that id becomes the requester instead of playerId. A
    // refused message can still leave its requester in the record, as with 77, so the return value
    // must be checked before the data is used. An expireDate of 1 is accepted: reading needs the
    // key but does not compare it with the clock.
    const Case cases[] = {
        {request, true, 21},
        {R"({"playerId":21,"responsePlayerId":22,"shopItemId":1,"expireDate":1,"count":1,"yourDonateCount":4})",
         true, 22},
        {R"({"playerId":77,"shopItemId":1,"expireDate":1,"count":1})", false, 77},
        {R"({"playerId":21,"shopItemId":1,"count":1})", false, 21},
        {R"({"shopItemId":1,"expireDate":1,"count":1})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Galdora::GDClanDonationData read;
        EXPECT_EQ(read.init(message(c.content)), c.accepted);
        EXPECT_EQ(read.requesterId, c.requester);
    }
    EXPECT_FALSE(donation.init(parse(R"({"type":8,"content":null})")));
    Galdora::GDClanDonationData gift;
    ASSERT_TRUE(gift.init(message(cases[1].content)));
    // The message carries no name; Bo is looked up by id 22 in the cached own clan.
    EXPECT_EQ(gift.name, "Bo");
    EXPECT_EQ(gift.yourDonateCount, 4);
}

// A fight without a result has status 3. The socket form derives the status from win: true gives
// 1, the number 0 gives 2 and null gives 3. Its key for the second player is spelled
// oppnentPlayerId, and a message with another spelling is refused for lack of that player.
TEST_F(ClanRecordsTest, WarFightsNeedBothPlayers) {
    Galdora::GDClanWarFightState fight;
    EXPECT_TRUE(fight.init(parse(R"({"firstPlayerId":1,"secondPlayerId":2})")));
    EXPECT_EQ(fight.status, 3);
    EXPECT_FALSE(fight.init(parse(R"({"firstPlayerId":1})")));
    EXPECT_TRUE(fight.initSocket(parse(R"({"playerId":1,"oppnentPlayerId":2,"win":true})")));
    EXPECT_EQ(fight.status, 1);
    EXPECT_TRUE(fight.initSocket(parse(R"({"playerId":1,"oppnentPlayerId":2,"win":0})")));
    EXPECT_EQ(fight.status, 2);
    EXPECT_TRUE(fight.initSocket(parse(R"({"playerId":1,"oppnentPlayerId":2,"win":null})")));
    EXPECT_EQ(fight.status, 3);
    EXPECT_FALSE(fight.initSocket(parse(R"({"playerId":1,"opponentPlayerId":2})")));

    Galdora::GDClanInfo info;
    EXPECT_TRUE(info.init(parse(R"({"id":9000000001,"name":"Owls","memberCount":8})")));
    EXPECT_EQ(info.flag, 1);
    // The short clan info refuses null, unlike GDClanDetail, which accepts it and keeps its
    // content.
    EXPECT_FALSE(info.init(parse("null")));
}

}  // namespace
