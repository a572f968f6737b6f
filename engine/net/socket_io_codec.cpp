/*
 * Translates between the text frames of a Socket.IO session and SocketIOFrame values. decode takes
 * the first character as the outer frame kind and passes the rest to decodeOpen or decodePacket
 * where there is more to read. connect, disconnect and event build outgoing packets through
 * withNamespace. Text that fits no accepted form becomes a default-constructed frame, and an event
 * that can't be written yields nullopt. No state is kept between calls.
 */
#include "engine/net/socket_io_codec.h"

#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>

namespace engine {

namespace {

// The iterative parser doesn't recurse, so deeply nested input can't exhaust the call stack;
// encoding validation turns malformed UTF-8 into a parse error.
constexpr unsigned kParseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

using ValidatingWriter =
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                      rapidjson::CrtAllocator, rapidjson::kWriteValidateEncodingFlag>;

// Reads an event array ["name", first, ...]: keeps the name and copies the first argument,
// numbers as they were written, into a JSON text; later arguments are skipped.
class EventArrayReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, EventArrayReader> {
  public:
    std::string name;
    bool hasName = false;
    rapidjson::StringBuffer argument;

    bool Null() {
        return scalar([this] { return _writer.Null(); });
    }
    bool Bool(bool value) {
        return scalar([&] { return _writer.Bool(value); });
    }
    // Numbers arrive here because decodePacket parses with kParseNumbersAsStringsFlag; writing the
    // raw text keeps 1.0 or a very long integer exactly as sent.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return scalar([&] { return _writer.RawValue(text, length, rapidjson::kNumberType); });
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        // Only a string that comes first in the outer array is the name; it is never written to
        // the argument.
        if (_depth == 1 && _index == -1) {
            _index = 0;
            name.assign(text, length);
            hasName = true;
            return true;
        }
        return scalar([&] { return _writer.String(text, length); });
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        return _index != 1 || _writer.Key(text, length);
    }
    bool StartObject() {
        if (!enterElement()) {
            return false;
        }
        ++_depth;
        return _index != 1 || _writer.StartObject();
    }
    bool EndObject(rapidjson::SizeType count) {
        --_depth;
        return _index != 1 || _writer.EndObject(count);
    }
    bool StartArray() {
        if (_depth == 0) {
            _depth = 1;
            return true;
        }
        if (!enterElement()) {
            return false;
        }
        ++_depth;
        return _index != 1 || _writer.StartArray();
    }
    bool EndArray(rapidjson::SizeType count) {
        --_depth;
        // The outer bracket was never written, so its end must not be either: for ["a",1] _index
        // is still 1 when the array closes, and only the _depth test skips the write.
        return _depth == 0 || _index != 1 || _writer.EndArray(count);
    }

  private:
    // A value starts: at the top of the array it is the next element; the name comes first.
    bool enterElement() {
        // Returning false stops the parse with an error, so a root that is not an array, or a
        // first element that is not a string, makes the packet invalid.
        if (_depth == 0) {
            return false;
        }
        if (_depth == 1) {
            if (_index == -1) {
                return false;
            }
            ++_index;
        }
        return true;
    }
    template <class Write>
    bool scalar(Write write) {
        if (!enterElement()) {
            return false;
        }
        return _index != 1 || write();
    }

    int _depth = 0;
    // -1 before the name, 0 at the name, 1 in the first argument, higher in later ones. For
    // ["m",{"a":1},2] the object sets it to 1, the inner value leaves it there, and the last
    // element moves it to 2.
    int _index = -1;
    rapidjson::Writer<rapidjson::StringBuffer> _writer{argument};
};

// The type of a text's root value, noted while the reader checks the whole text (no document
// is built: an emit costs no allocation pool).
class RootTypeReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RootTypeReader> {
  public:
    // BaseReaderHandler sends callbacks not overridden here to this one, so a scalar root sets
    // _seen and leaves _root at kNullType.
    bool Default() {
        _seen = true;
        return true;
    }
    bool StartObject() { return start(rapidjson::kObjectType); }
    bool StartArray() { return start(rapidjson::kArrayType); }
    rapidjson::Type root() const { return _root; }

  private:
    bool start(rapidjson::Type type) {
        if (!_seen) {
            _root = type;
        }
        return Default();
    }

    bool _seen = false;
    rapidjson::Type _root = rapidjson::kNullType;
};

bool parseObject(std::string_view text, rapidjson::Document& document) {
    document.Parse<kParseFlags>(text.data(), text.size());
    return !document.HasParseError() && document.IsObject();
}

// Puts the digit 4 before the packet type and names the namespace only when it is not "/": type
// '0' gives 40 for "/" and 40/chat, for "/chat".
std::string withNamespace(char packetType, const std::string& nsp) {
    std::string packet = {'4', packetType};
    if (nsp != "/") {
        packet += nsp + ",";
    }
    return packet;
}

SocketIOFrame invalid() {
    return {};
}

SocketIOFrame decodeOpen(std::string_view json) {
    rapidjson::Document document;
    if (!parseObject(json, document)) {
        return invalid();
    }
    const auto interval = document.FindMember("pingInterval");
    const auto timeout = document.FindMember("pingTimeout");
    // IsUint refuses negative, fractional and oversized numbers, so GetUint below reads a value of
    // the checked type.
    if (interval == document.MemberEnd() || !interval->value.IsUint() ||
        timeout == document.MemberEnd() || !timeout->value.IsUint()) {
        return invalid();
    }
    SocketIOFrame frame;
    frame.type = SocketIOFrame::Type::OPEN;
    frame.pingInterval = std::chrono::milliseconds(interval->value.GetUint());
    frame.pingTimeout = std::chrono::milliseconds(timeout->value.GetUint());
    return frame;
}

// Peels the packet from the front: type digit, optional namespace, optional id, then JSON. For
// 2/chat,17["msg",{"a":1}] it reads type 2 and namespace /chat, skips 17, and returns the name msg
// with the payload {"a":1}.
SocketIOFrame decodePacket(std::string_view packet) {
    if (packet.empty() || !std::isdigit(static_cast<unsigned char>(packet[0]))) {
        return invalid();
    }
    const int type = packet[0] - '0';
    packet.remove_prefix(1);
    SocketIOFrame frame;
    if (type == 5 || type == 6) {
        frame.type = SocketIOFrame::Type::IGNORED;  // binary attachments are not supported
        return frame;
    }
    if (!packet.empty() && packet[0] == '/') {
        const size_t comma = packet.find(',');
        // Without a comma, substr takes the entire rest, so 1/chat is a namespace with nothing
        // after it.
        frame.nsp = std::string(packet.substr(0, comma));
        packet.remove_prefix(comma == std::string_view::npos ? packet.size() : comma + 1);
    }
    while (!packet.empty() && std::isdigit(static_cast<unsigned char>(packet[0]))) {
        packet.remove_prefix(1);  // an acknowledgement id; acks are not sent back
    }
    switch (type) {
        case 0: {
            rapidjson::Document document;
            // An empty remainder fails to parse, so a connect packet needs a JSON object, even if
            // only {}.
            if (!parseObject(packet, document)) {
                return invalid();
            }
            frame.type = SocketIOFrame::Type::CONNECT;
            return frame;
        }
        case 1:
            frame.type = SocketIOFrame::Type::DISCONNECT;
            return frame;
        case 2: {
            EventArrayReader handler;
            rapidjson::Reader reader;
            rapidjson::MemoryStream stream(packet.data(), packet.size());
            // An empty array parses without error, so the name is checked separately.
            if (!reader.Parse<kParseFlags | rapidjson::kParseNumbersAsStringsFlag>(stream,
                                                                                   handler) ||
                !handler.hasName) {
                return invalid();
            }
            frame.type = SocketIOFrame::Type::EVENT;
            frame.name = std::move(handler.name);
            frame.payload.assign(handler.argument.GetString(), handler.argument.GetSize());
            return frame;
        }
        case 3:
            frame.type = SocketIOFrame::Type::IGNORED;
            return frame;
        case 4: {
            rapidjson::Document document;
            document.Parse<kParseFlags>(packet.data(), packet.size());
            if (document.HasParseError()) {
                return invalid();
            }
            frame.type = SocketIOFrame::Type::CONNECT_ERROR;
            // The reason may be a bare string or an object's message; other valid JSON still
            // counts as a refusal, with a fixed text.
            if (document.IsString()) {
                frame.error = document.GetString();
            } else if (document.IsObject() && document.HasMember("message") &&
                       document["message"].IsString()) {
                frame.error = document["message"].GetString();
            } else {
                frame.error = "connection refused by the server";
            }
            return frame;
        }
        default:
            return invalid();
    }
}

}  // namespace

SocketIOFrame SocketIOCodec::decode(std::string_view text) {
    if (text.empty() || text.size() > kMaxFrameSize) {
        return invalid();
    }
    SocketIOFrame frame;
    switch (text[0]) {
        case '0':
            return decodeOpen(text.substr(1));
        case '1':
            frame.type = SocketIOFrame::Type::CLOSE;
            return frame;
        case '2':
            frame.type = SocketIOFrame::Type::PING;
            return frame;
        case '3':
        case '5':
        case '6':
            frame.type = SocketIOFrame::Type::IGNORED;
            return frame;
        case '4':
            return decodePacket(text.substr(1));
        default:
            return invalid();
    }
}

std::string SocketIOCodec::connect(const std::string& nsp) {
    return withNamespace('0', nsp);
}

std::string SocketIOCodec::disconnect(const std::string& nsp) {
    return withNamespace('1', nsp);
}

std::optional<std::string> SocketIOCodec::event(const std::string& nsp, const std::string& name,
                                                const std::string& text) {
    rapidjson::StringBuffer buffer;
    ValidatingWriter writer(buffer);
    writer.StartArray();
    // The validating writer returns false when the name is not valid UTF-8.
    if (!writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()))) {
        return std::nullopt;
    }
    if (!text.empty()) {
        RootTypeReader root;
        rapidjson::Reader reader;
        rapidjson::MemoryStream bytes(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
        // Only text that parses completely as an object or array is embedded raw: {"a":1} stays an
        // object, while 42, true or hello is sent as a quoted string. The parse has to come first
        // because RawValue does not check JSON syntax.
        const bool structured =
            !reader.Parse<kParseFlags>(input, root).IsError() &&
            (root.root() == rapidjson::kObjectType || root.root() == rapidjson::kArrayType);
        const bool written =
            structured ? writer.RawValue(text.data(), text.size(), root.root())
                       : writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        if (!written) {
            return std::nullopt;
        }
    }
    writer.EndArray();
    return withNamespace('2', nsp) + std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace engine
