/*
 * Builds the JSON text of outgoing chat lines in two steps. globalLine and clanLine each fill an
 * inner object with their own keys, then typedLine wraps it with the type and the kind and writes
 * it as compact text. Both steps share one document, whose allocator holds the inner object's
 * strings. Nothing is sent from here; the caller gets a string.
 */
#include "game/social/chat_lines.h"

#include <rapidjson/document.h>

#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"
#include "game/social/socket_messages.h"

namespace Galdora::ChatLines {

namespace {

using Json = rapidjson::Value;

// {"type":1,"mt":kind,"msg":line} as text.
std::string typedLine(int kind, rapidjson::Document& document, Json& line) {
    auto& allocator = document.GetAllocator();
    // SetObject leaves the allocator's memory alone, so line, already built from it, stays valid.
    // Adding line below moves it into the document and leaves it null, so the caller must not read
    // it afterwards.
    document.SetObject();
    document.AddMember(rapidjson::StringRef(SocketMessages::kType), 1, allocator);
    document.AddMember(rapidjson::StringRef(SocketMessages::kMessageKind), kind, allocator);
    document.AddMember(rapidjson::StringRef(SocketMessages::kLine), line, allocator);
    // The result is empty when compactText gives no value.
    return ParserHelper::compactText(document).value_or(std::string());
}

void addText(Json& line, const char* key, const std::string& text, rapidjson::Document& document) {
    // The text is copied into the document's allocator, so a temporary such as nowText() may be
    // passed. The key is only referenced and must outlive the document.
    line.AddMember(rapidjson::StringRef(key), Json(text.c_str(), document.GetAllocator()),
                   document.GetAllocator());
}

std::string nowText() {
    return std::to_string(UserSystem::getInstance()->getNowTime());
}

}  // namespace

std::string globalLine(const std::string& text, const std::string& clanName, int64_t clanId) {
    const UserSystem* user = UserSystem::getInstance();
    rapidjson::Document document;
    Json line(rapidjson::kObjectType);
    addText(line, SocketMessages::kText, text, document);
    addText(line, SocketMessages::kUserName, user->name, document);
    addText(line, SocketMessages::kUserId, user->playerIdText, document);
    addText(line, SocketMessages::kTime, nowText(), document);
    addText(line, SocketMessages::kClanName, clanName, document);
    line.AddMember(rapidjson::StringRef(SocketMessages::kClanId), clanId, document.GetAllocator());
    return typedLine(SocketMessages::kGlobalLineKind, document, line);
}

std::string clanLine(const std::string& text, int64_t clanId) {
    rapidjson::Document document;
    Json line(rapidjson::kObjectType);
    // The same text goes under both keys; ChatListData::init reads it back from kText.
    addText(line, SocketMessages::kClanLineMessage, text, document);
    addText(line, SocketMessages::kText, text, document);
    addText(line, SocketMessages::kSenderName, UserSystem::getInstance()->name, document);
    line.AddMember(rapidjson::StringRef(SocketMessages::kClanId), clanId, document.GetAllocator());
    line.AddMember(rapidjson::StringRef(SocketMessages::kLeagueId), 1, document.GetAllocator());
    addText(line, SocketMessages::kClanLineTime, nowText(), document);
    return typedLine(SocketMessages::kClanLineKind, document, line);
}

}  // namespace Galdora::ChatLines
