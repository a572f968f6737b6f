#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One websocket text frame of an Engine.IO 4 session carrying Socket.IO 5 packets, decoded.
struct SocketIOFrame {
    enum class Type {
        // Engine.IO: the server's handshake, close, and heartbeat.
        OPEN,
        CLOSE,
        PING,
        // Socket.IO packets (inside an Engine.IO message).
        CONNECT,
        DISCONNECT,
        EVENT,
        CONNECT_ERROR,
        // Well formed, but nothing this client acts on (pong, noop, acks, binary packets).
        IGNORED,
        // Not a valid frame.
        INVALID,
    };

    Type type = Type::INVALID;
    // The namespace of a Socket.IO packet.
    std::string nsp = "/";
    // EVENT: the event name and the JSON text of its first argument (empty without one).
    std::string name;
    std::string payload;
    // OPEN: the heartbeat the server asks for.
    std::chrono::milliseconds pingInterval{0};
    std::chrono::milliseconds pingTimeout{0};
    // CONNECT_ERROR: the server's message.
    std::string error;
};

// The wire format: "0{...}" open, "2" ping, "3" pong, "40" connect, "42["name",arg]" event, with
// "/nsp," after the packet type for a namespace other than "/".
class SocketIOCodec {
  public:
    // Frames above this size are refused.
    static constexpr size_t kMaxFrameSize = 1 << 20;

    static SocketIOFrame decode(std::string_view frame);

    static std::string pong() { return "3"; }
    static std::string connect(const std::string& nsp);
    static std::string disconnect(const std::string& nsp);
    // The event with `text` as its argument: a JSON object or array text goes as that JSON
    // value, any other text as a JSON string, an empty text as no argument. Null when the name
    // or the text is not valid UTF-8.
    static std::optional<std::string> event(const std::string& nsp, const std::string& name,
                                            const std::string& text);
};

}  // namespace engine
