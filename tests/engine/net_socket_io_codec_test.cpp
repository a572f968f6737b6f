// The Socket.IO wire format, the address rules and the reconnection back-off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/socket_io_codec.h"
#include "engine/net/socket_io_web_socket_transport.h"

namespace {

using engine::SocketIOCodec;
using engine::SocketIOFrame;
using engine::SocketIOWebSocketTransport;
using FrameType = SocketIOFrame::Type;
using namespace std::chrono_literals;

// The first digit is the Engine.IO packet type. After a 4, a message, the second digit is the
// Socket.IO type, followed by an optional namespace ending in a comma, an optional acknowledgement
// id and the JSON. So 42/chat,17["ev",...] is an event in /chat with id 17.
TEST(SocketIOCodecTest, DecodesServerFrames) {
    struct Case {
        std::string frame;
        FrameType type;
        std::string nsp;
        std::string name;
        std::string payload;
    };
    // Frames without a namespace report "/". A connect keeps the namespace but not its sid object,
    // and packets the client has no use for, such as acknowledgements and binary events, are
    // IGNORED and not INVALID.
    const std::vector<Case> cases = {
        {"2", FrameType::PING, "/", "", ""},
        {"1", FrameType::CLOSE, "/", "", ""},
        {"3", FrameType::IGNORED, "/", "", ""},
        {"6", FrameType::IGNORED, "/", "", ""},
        {R"(40{"sid":"abc"})", FrameType::CONNECT, "/", "", ""},
        {R"(40/chat,{"sid":"abc"})", FrameType::CONNECT, "/chat", "", ""},
        {"41", FrameType::DISCONNECT, "/", "", ""},
        {"41/chat,", FrameType::DISCONNECT, "/chat", "", ""},
        {R"(42["clan_message",{"type":1,"msg":{"t":"hi"}}])", FrameType::EVENT, "/", "clan_message",
         R"({"type":1,"msg":{"t":"hi"}})"},
        // A string argument keeps its quotes and escapes, so it can be told from an object.
        {R"(42["json","{\"type\":3}"])", FrameType::EVENT, "/", "json", R"("{\"type\":3}")"},
        {R"(42["ev","r\u00f6 \"q\""])", FrameType::EVENT, "/", "ev", "\"r\xc3\xb6 \\\"q\\\"\""},
        {R"(42["ev"])", FrameType::EVENT, "/", "ev", ""},
        // Numbers pass exactly as written, beyond what a double holds.
        {R"(42["ev",{"id":9223372036854775807,"p":1.50}])", FrameType::EVENT, "/", "ev",
         R"({"id":9223372036854775807,"p":1.50})"},
        {R"(42["ev",12345678901234567890])", FrameType::EVENT, "/", "ev", "12345678901234567890"},
        // Namespace and acknowledgement id; only the first argument is kept.
        {R"(42/chat,17["ev",[1,{"b":null}],"second",{"c":2}])", FrameType::EVENT, "/chat", "ev",
         R"([1,{"b":null}])"},
        {R"(42["ev",null,{"later":true}])", FrameType::EVENT, "/", "ev", "null"},
        {R"(43["ack"])", FrameType::IGNORED, "/", "", ""},
        {R"(451-["bin",{"_placeholder":true,"num":0}])", FrameType::IGNORED, "/", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const SocketIOFrame frame = SocketIOCodec::decode(c.frame);
        EXPECT_EQ(frame.type, c.type);
        EXPECT_EQ(frame.nsp, c.nsp);
        EXPECT_EQ(frame.name, c.name);
        EXPECT_EQ(frame.payload, c.payload);
    }
}

TEST(SocketIOCodecTest, ReadsTheHandshakeAndRefusals) {
    const auto open = SocketIOCodec::decode(
        R"(0{"sid":"x","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
    // Stops here on a wrong type, since the two intervals mean nothing unless the frame is an
    // OPEN. They arrive as plain numbers of milliseconds.
    ASSERT_EQ(open.type, FrameType::OPEN);
    EXPECT_EQ(open.pingInterval, 25000ms);
    EXPECT_EQ(open.pingTimeout, 20000ms);

    // A refusal may come as an object with a message or as a bare JSON string; both end up as
    // plain text in error.
    const auto refusedObject = SocketIOCodec::decode(R"(44{"message":"Not authorized"})");
    ASSERT_EQ(refusedObject.type, FrameType::CONNECT_ERROR);
    EXPECT_EQ(refusedObject.error, "Not authorized");
    const auto refusedText = SocketIOCodec::decode(R"(44"Invalid namespace")");
    ASSERT_EQ(refusedText.type, FrameType::CONNECT_ERROR);
    EXPECT_EQ(refusedText.error, "Invalid namespace");
}

TEST(SocketIOCodecTest, RefusesMalformedFrames) {
    // An open frame needs both intervals, as numbers. An event needs an array that starts with a
    // string, complete JSON and nothing after it. The last entry is well formed, but its wrapping
    // adds 11 characters to a text already kMaxFrameSize long, so its size alone must refuse it.
    const std::vector<std::string> frames = {
        "",
        "x",
        "7",
        "0",
        R"(0{"sid":"x"})",  // no heartbeat
        R"(0{"pingInterval":"25000","pingTimeout":1})",
        "0[1,2]",
        "4",
        "4x",
        "49[]",
        "40",  // a connect without its object
        "42",
        "42[]",
        "42{}",
        R"(42[1,"x"])",
        R"(42[{"a":1},"x"])",
        R"(42["ev",{"a":1})",
        R"(42["ev"] trailing)",
        "42[\"\xff\xfe\"]",  // not UTF-8
        "42\"ev\"",
        "44{",
        "42[\"ev\",\"" + std::string(SocketIOCodec::kMaxFrameSize, 'x') + "\"]",
    };
    for (const auto& frame : frames) {
        // Cuts the trace short, because the oversized frame would otherwise fill the test output.
        SCOPED_TRACE(frame.substr(0, 40));
        EXPECT_EQ(SocketIOCodec::decode(frame).type, FrameType::INVALID);
    }
}

TEST(SocketIOCodecTest, EncodesClientPackets) {
    struct Case {
        std::string nsp;
        std::string name;
        std::string text;
        std::string frame;
    };
    // Text that is one complete object or array goes in exactly as written, spaces included. With
    // trailing text or a missing bracket it becomes a quoted string instead of an error. Empty
    // text adds no argument at all. The id 9007199254740993 is 2^53 + 1, which a double cannot
    // hold.
    const std::vector<Case> cases = {
        {"/", "ping", R"({"type":100})", R"(42["ping",{"type":100}])"},
        {"/", "send_to_fight", R"([1, {"a": "b"}])", R"(42["send_to_fight",[1, {"a": "b"}]])"},
        // Anything but an object or array goes as a string: ids keep every digit.
        {"/", "register_user", "9007199254740993", R"(42["register_user","9007199254740993"])"},
        {"/", "say", "he said \"hi\"\n", R"(42["say","he said \"hi\"\n"])"},
        {"/", "say", R"("already quoted")", R"(42["say","\"already quoted\""])"},
        {"/", "say", "{not json", R"(42["say","{not json"])"},
        {"/", "say", R"({"a":1} tail)", R"(42["say","{\"a\":1} tail"])"},
        {"/", "say", "[1, [2]", R"(42["say","[1, [2]"])"},
        {"/", "bare", "", R"(42["bare"])"},
        {"/chat", "say", "x", R"(42/chat,["say","x"])"},
        {"/", "na\"me", "x", R"(42["na\"me","x"])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto frame = SocketIOCodec::event(c.nsp, c.name, c.text);
        ASSERT_TRUE(frame);
        EXPECT_EQ(*frame, c.frame);
    }
    // Text that is not UTF-8 gives no frame, whether it is the argument or the event name; "\xc3"
    // opens a two-byte character that does not follow.
    EXPECT_FALSE(SocketIOCodec::event("/", "say", "bad \xff byte"));
    EXPECT_FALSE(SocketIOCodec::event("/", "\xc3", "x"));

    EXPECT_EQ(SocketIOCodec::connect("/"), "40");
    // The comma ends the namespace and is needed even though nothing comes after it.
    EXPECT_EQ(SocketIOCodec::connect("/chat"), "40/chat,");
    EXPECT_EQ(SocketIOCodec::disconnect("/"), "41");
    EXPECT_EQ(SocketIOCodec::pong(), "3");
}

TEST(SocketIOCodecTest, WhatIsSentReadsBackAsTheSameArgument) {
    for (const std::string text : {R"({"type":1,"msg":"x"})", "plain \"text\" \\ /"}) {
        SCOPED_TRACE(text);
        // The result is dereferenced unchecked, which holds because both texts are valid UTF-8 and
        // so can be encoded.
        const auto frame = SocketIOCodec::decode(*SocketIOCodec::event("/", "ev", text));
        ASSERT_EQ(frame.type, FrameType::EVENT);
        const bool object = text[0] == '{';
        // An object comes back unchanged. A string comes back as JSON, with its quotes and
        // escapes: the backslash is doubled, the slash is not.
        EXPECT_EQ(frame.payload, object ? text : R"("plain \"text\" \\ /")");
    }
}

TEST(SocketIOAddressTest, ReadsWhereToConnect) {
    struct Case {
        std::string uri;
        bool tls;
        std::string host;
        std::string port;
        std::string hostHeader;
        std::string target;
        std::string nsp;
    };
    // The request path is fixed; the path in the URI names the namespace instead, and the URI's
    // own query is added after these parameters.
    const std::string base = "/socket.io/?EIO=4&transport=websocket";
    const std::vector<Case> cases = {
        {"http://127.0.0.1:3000", false, "127.0.0.1", "3000", "127.0.0.1:3000", base, "/"},
        {"ws://game.test/", false, "game.test", "80", "game.test", base, "/"},
        {"https://game.test", true, "game.test", "443", "game.test", base, "/"},
        {"WSS://game.test:8443/chat?token=a%20b#frag", true, "game.test", "8443", "game.test:8443",
         base + "&token=a%20b", "/chat"},
        {"ws://[::1]:9000/", false, "::1", "9000", "[::1]:9000", base, "/"},
        {"http://game.test?x=1", false, "game.test", "80", "game.test", base + "&x=1", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        const auto address = SocketIOWebSocketTransport::parseAddress(c.uri);
        ASSERT_TRUE(address);
        EXPECT_EQ(address->tls, c.tls);
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->hostHeader, c.hostHeader);
        EXPECT_EQ(address->target, c.target);
        EXPECT_EQ(address->nsp, c.nsp);
    }
    // Ports outside 1 to 65535, user names and unbalanced brackets are refused. So are spaces and
    // line breaks, because the target is written into the HTTP request: a line break would end the
    // request line and turn the rest into a header.
    for (const std::string uri :
         {"", "game.test:3000", "ftp://game.test", "http://", "http://:80", "http://game.test:0",
          "http://game.test:65536", "http://game.test:80x", "http://user@game.test",
          "http://game.test/a b", "http://game.test/\r\nX-Injected: 1", "http://[::1/",
          "http://[::1]x"}) {
        SCOPED_TRACE(uri);
        EXPECT_FALSE(SocketIOWebSocketTransport::parseAddress(uri));
    }
}

TEST(SocketIOBackoffTest, DoublesFromOneSecondWithJitterUpToThirtySeconds) {
    // The defaults are part of what is tested: a first wait of one second and a limit of thirty.
    const SocketIOWebSocketTransport::Options options;
    struct Case {
        int attempt;
        // The random draw is passed in, so the results are exact. It scales the wait by 0.5 +
        // draw, which makes 0.5 neutral.
        double draw;
        std::chrono::milliseconds wait;
    };
    // The doubled wait is capped, scaled by the jitter and capped again. Attempt 5 would be 32 s
    // and is cut to 30 s, so a draw of 0 gives 15 s and not 16 s, and a draw of 0.99 gives 44.7 s,
    // cut back to 30 s. Attempt 1000 must not overflow while doubling, and a negative attempt
    // counts as 0.
    for (const Case& c :
         {Case{0, 0.5, 1000ms}, Case{0, 0.0, 500ms}, Case{0, 0.75, 1250ms}, Case{1, 0.5, 2000ms},
          Case{3, 0.5, 8000ms}, Case{4, 0.0, 8000ms}, Case{5, 0.5, 30000ms}, Case{5, 0.0, 15000ms},
          Case{5, 0.99, 30000ms}, Case{1000, 0.5, 30000ms}, Case{-3, 0.5, 1000ms}}) {
        SCOPED_TRACE(c.attempt);
        EXPECT_EQ(SocketIOWebSocketTransport::reconnectDelay(options, c.attempt, c.draw), c.wait);
    }
}

}  // namespace
