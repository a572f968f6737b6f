// The chat rows read from socket lines and stored clan messages.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/social/chat_list_data.h"
#include "game/social/social_test.h"

namespace {

using Galdora::ChatListData;
using Galdora::GDClanJoinRequestListData;
using Galdora::GlobalChatListData;

// Feeds literal JSON to the chat and join request row types and checks both the verdict of init
// and the fields it leaves behind. The fixture adds nothing of its own; the inherited parse turns
// each text into the value init takes. The two chat tests walk a table with a fresh row per case
// and read the getters for accepted lines alone. The join request test keeps one row through its
// whole table, so it can also show what a refused init leaves in the object.
class ChatRowsTest : public social_test::SocialTest {};

// The sender id travels as text and must be a number from end to end, so "7" passes and "7x" is
// refused. 4294967399 is 2^32 + 103: a 32-bit read would give 103 and fail the comparison.
TEST_F(ChatRowsTest, GlobalLinesNeedTheGlobalKindTheTextTheSenderAndItsId) {
    struct Case {
        const char* what;
        const char* line;
        bool accepted;
        int64_t userId = 0;
        int64_t time = 0;
        // An absent clan id and one sent as text both read as -1, the value that marks a line as
        // no invitation. The clan name is read separately, so the case with "77" as text still
        // keeps "O".
        int64_t clanId = -1;
        std::string clanName;
    };
    const Case cases[] = {
        {"a plain line",
         R"({"type":1,"mt":0,"msg":{"ms":"hi","userName":"Ann","userId":"4294967399","time":"1699999990","clanName":"","clanId":-1}})",
         true, 4294967399, 1699999990, -1, ""},
        {"an invitation",
         R"({"mt":0,"msg":{"ms":"join","userName":"Ann","userId":"7","time":"5","clanName":"Owls","clanId":77}})",
         true, 7, 5, 77, "Owls"},
        {"no time", R"({"mt":0,"msg":{"ms":"hi","userName":"Ann","userId":"7"}})", true, 7, -1, -1,
         ""},
        {"a null time", R"({"mt":0,"msg":{"ms":"hi","userName":"Ann","userId":"7","time":null}})",
         true, 7, -1, -1, ""},
        {"a clan id as text is no invitation",
         R"({"mt":0,"msg":{"ms":"hi","userName":"Ann","userId":"7","clanId":"77","clanName":"O"}})",
         true, 7, -1, -1, "O"},
        {"a clan line", R"({"mt":1,"msg":{"ms":"hi","userName":"Ann","userId":"7"}})", false, 0, 0,
         -1, ""},
        {"no kind", R"({"msg":{"ms":"hi","userName":"Ann","userId":"7"}})", false, 0, 0, -1, ""},
        {"the kind as text", R"({"mt":"0","msg":{"ms":"hi","userName":"Ann","userId":"7"}})", false,
         0, 0, -1, ""},
        {"no sender id", R"({"mt":0,"msg":{"ms":"hi","userName":"Ann"}})", false, 0, 0, -1, ""},
        {"a null sender id", R"({"mt":0,"msg":{"ms":"hi","userName":"Ann","userId":null}})", false,
         0, 0, -1, ""},
        {"a sender id that is no number",
         R"({"mt":0,"msg":{"ms":"hi","userName":"Ann","userId":"7x"}})", false, 0, 0, -1, ""},
        {"no text", R"({"mt":0,"msg":{"userName":"Ann","userId":"7"}})", false, 0, 0, -1, ""},
        {"a null line", R"({"mt":0,"msg":null})", false, 0, 0, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalChatListData row;
        // ASSERT leaves the whole test at the first wrong verdict, so the cases after it do not
        // run; the trace names the case that stopped it.
        ASSERT_EQ(row.init(parse(c.line)), c.accepted);
        if (!c.accepted) {
            continue;
        }
        EXPECT_EQ(row.getUserName(), "Ann");
        EXPECT_EQ(row.getUserId(), c.userId);
        EXPECT_EQ(row.getTime(), c.time);
        EXPECT_EQ(row.getClanId(), c.clanId);
        EXPECT_EQ(row.getClanName(), c.clanName);
    }
}

// The type decides where the text comes from. Type 1, or no type at all, takes "ms" and the
// sender; types 2, 3 and 5 build a sentence around "un" and leave the sender empty; type 6 is
// accepted with no text. A missing "mt" is accepted, whereas 0 is refused.
TEST_F(ChatRowsTest, ClanMessagesAreLinesOrLocalizedNotices) {
    struct Case {
        const char* what;
        const char* message;
        bool accepted;
        int type = 1;
        std::string from;
        std::string text;
        // Comes from "lid" and stays -1 when the line has none.
        int leagueId = -1;
        int64_t time = -1;
    };
    const Case cases[] = {
        {"a clan line",
         R"({"type":1,"mt":1,"msg":{"ms":"attack!","message":"attack!","un":"Bo","t":"1699999000","clanId":9,"lid":1}})",
         true, 1, "Bo", "attack!", 1, 1699999000},
        {"no type reads as a line", R"({"msg":{"ms":"hey","un":"Bo"}})", true, 1, "Bo", "hey", -1,
         -1},
        {"a join notice", R"({"type":2,"msg":{"un":"Cy","t":"3"}})", true, 2, "",
         "Cy joined the clan", -1, 3},
        {"a war notice", R"({"type":3,"msg":{"un":"Cy"}})", true, 3, "", "Cy confirmed the war", -1,
         -1},
        {"a leave notice", R"({"type":5,"msg":{"un":"Cy"}})", true, 5, "", "Cy left the clan", -1,
         -1},
        {"a hidden type keeps no text", R"({"type":6,"msg":{"un":"Cy","ms":"x"}})", true, 6, "", "",
         -1, -1},
        {"a global line", R"({"type":1,"mt":0,"msg":{"ms":"hi","un":"Bo"}})", false, 1, "", "", -1,
         -1},
        {"no line", R"({"type":1,"mt":1})", false, 1, "", "", -1, -1},
        {"the type as text", R"({"type":"2","msg":{"un":"Cy"}})", false, 1, "", "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChatListData row;
        ASSERT_EQ(row.init(parse(c.message)), c.accepted);
        if (!c.accepted) {
            continue;
        }
        EXPECT_EQ(row.getType(), c.type);
        EXPECT_EQ(row.getFrom(), c.from);
        EXPECT_EQ(row.getMessage(), c.text);
        EXPECT_EQ(row.getLeagueId(), c.leagueId);
        EXPECT_EQ(row.getTime(), c.time);
    }
}

// The id must be there and must not be 0. Here it is a JSON number, unlike the sender id of a chat
// line.
TEST_F(ChatRowsTest, JoinRequestsNeedAPlayerId) {
    struct Case {
        const char* request;
        bool accepted;
    };
    const Case cases[] = {
        {R"({"id":4294967399,"name":"Di","score":30,"level":4})", true},
        {R"({"id":0,"name":"Di"})", false},
        {R"({"name":"Di"})", false},
        {"null", false},
    };
    // Shared by the cases, so each init runs on what the one before it left.
    GDClanJoinRequestListData row;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(row.init(parse(c.request)), c.accepted);
    }
    // The table ends with a refused request, so the good one is read again before the getters are
    // checked.
    ASSERT_TRUE(row.init(parse(cases[0].request)));
    EXPECT_EQ(row.getId(), 4294967399);
    EXPECT_EQ(row.getName(), "Di");
    EXPECT_EQ(row.getScore(), 30);
    EXPECT_EQ(row.getLevel(), 4);
    // The score is filled in although the id is missing, so a false result does not mean an
    // untouched row: callers must go by the return value.
    ASSERT_FALSE(row.init(parse(R"({"score":5})")));
    EXPECT_EQ(row.getScore(), 5) << "read, though refused";
    // Back to the unset values, which are -1 for the id but 0 for the score.
    row.reset();
    EXPECT_EQ(row.getId(), -1);
    EXPECT_EQ(row.getScore(), 0);

    // This type reads other keys. The rooster's name alone is not enough, a null score counts as
    // 0, and the id 9000000001 needs 64 bits.
    Galdora::ClanJoinRequestListData legacy;
    EXPECT_FALSE(legacy.init(parse(R"({"RoosterName":"Rex"})")));
    ASSERT_TRUE(legacy.init(parse(
        R"({"RoosterName":"Rex","UserName":"Di","RoosterId":9000000001,"RoosterScore":null})")));
    EXPECT_EQ(legacy.getRoosterId(), 9000000001);
    EXPECT_EQ(legacy.getRoosterScore(), 0);
}

}  // namespace
