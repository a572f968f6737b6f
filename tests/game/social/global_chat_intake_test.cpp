// A global chat line through the socket node's real intake into the chat row.
#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "engine/events/event_dispatcher.h"
#include "game/app/background_node_test.h"
#include "game/social/chat_list_data.h"

namespace {

// Serves two passes: an object comes out as its JSON text, while a string value comes out in
// quotes with its inner quotes escaped.
std::string jsonOf(const rapidjson::Value& value) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    value.Accept(writer);
    return text.GetString();
}

class GlobalChatIntakeTest : public background_test::BackgroundTest {};

// The server may send a line as a JSON string holding the line. Its text must come through as
// typed, and text that looks like members must not become members.
TEST_F(GlobalChatIntakeTest, AStringWrappedLineKeepsItsTextAndItsRealSender) {
    background_test::Session& session = connectAndRegister();
    // If the wrapper were undone by stripping backslashes as plain text, the quote after x would
    // end the message and 123 would become the sender.
    const std::string typed = R"(say "hi" x","userId":"123)";
    rapidjson::Document line(rapidjson::kObjectType);
    auto& allocator = line.GetAllocator();
    rapidjson::Value msg(rapidjson::kObjectType);
    msg.AddMember("ms", rapidjson::Value(typed.c_str(), allocator), allocator);
    msg.AddMember("userName", "Eve", allocator);
    // The id is 2^32 + 103, so a reader that cut it to 32 bits would yield 103.
    msg.AddMember("userId", "4294967399", allocator);
    msg.AddMember("time", "1699999990", allocator);
    msg.AddMember("clanName", "", allocator);
    msg.AddMember("clanId", -1, allocator);
    line.AddMember("type", 1, allocator);
    line.AddMember("mt", 0, allocator);
    line.AddMember("msg", msg, allocator);
    const std::string inner = jsonOf(line);
    // The whole line becomes one JSON string here, so the quotes inside the typed text are now
    // escaped twice and need two parses to come back.
    const std::string wrapped = jsonOf(rapidjson::Value(inner.c_str(), allocator));
    ASSERT_EQ(wrapped.front(), '"');

    std::vector<Galdora::GlobalChatListData> rows;
    // A row is kept only when both the parse and the row's init succeed, so a line refused at
    // either step shows up below as a missing row.
    auto* listener = director()->getEventDispatcher()->addCustomEventListener(
        Galdora::CustomSocketEvent::kName, [&](engine::EventCustom* e) {
            rapidjson::Document document;
            Galdora::GlobalChatListData row;
            if (static_cast<Galdora::CustomSocketEvent*>(e)->getMessageParsed(document) &&
                row.init(document)) {
                rows.push_back(row);
            }
        });
    session.deliver("global_message", wrapped);
    frames.tick();
    // The listener captures the local rows by reference, so it has to go before the test returns.
    director()->getEventDispatcher()->removeEventListener(listener);

    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].getMessage(), typed);
    EXPECT_EQ(rows[0].getUserId(), 4294967399);
    EXPECT_EQ(rows[0].getUserName(), "Eve");
    EXPECT_EQ(rows[0].getTime(), 1699999990);
    EXPECT_EQ(rows[0].getClanId(), -1);
}

}  // namespace
