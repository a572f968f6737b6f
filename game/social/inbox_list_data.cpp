#include "game/social/inbox_list_data.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "game/core/data/parser_helper.h"
#include "game/core/services/server_message.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

void read(const Json& json, const char* key, std::string& field) {
    if (const auto value = ParserHelper::tryGetValueByKey<std::string>(json, key)) {
        field = *value;
    }
}

void read(const Json& json, const char* key, int64_t& field) {
    if (const auto value = ParserHelper::tryGetValueByKey<long long>(json, key)) {
        field = *value;
    }
}

void read(const Json& json, const char* key, int& field) {
    if (const auto value = ParserHelper::tryGetValueByKey<int>(json, key)) {
        field = *value;
    }
}

}  // namespace

void NewMessageListData::init(const Json& json) {
    read(json, "id", messageId);
    read(json, "senderPlayerId", senderPlayerId);
    read(json, "senderName", senderName);
    read(json, "creationDate", creationDate);
    read(json, "type", type);
    read(json, "message", text);
    if (senderName.empty() && ParserHelper::findMember(json, "sender")) {
        read(json, "sender", senderName);
        clanMessage = true;
    }
}

void NewReportListData::init(const Json& json) {
    read(json, "id", reportId);
    read(json, "roosterId", roosterId);
    read(json, "opponentId", opponentId);
    read(json, "opponentName", opponentName);
    read(json, "opponentRoosterName", opponentRoosterName);
    read(json, "date", date);
    read(json, "status", status);
}

ServerMsgArchiveListData::ServerMsgArchiveListData(const ServerMessage& message)
    : id(message.id),
      enabled(message.enabled),
      startLevel(message.startLevel),
      endLevel(message.endLevel),
      text(message.content),
      title(message.title),
      redirectUrl(message.link),
      imageUrl(message.image) {}

void ServerMsgArchiveListData::init(const Json& json) {
    read(json, "id", id);
    const Json* isEnable = ParserHelper::findMember(json, "isEnable");
    enabled = isEnable && isEnable->IsBool() && isEnable->GetBool();
    read(json, "startLevel", startLevel);
    read(json, "endLevel", endLevel);
    read(json, "content", text);
    read(json, "title", title);
    read(json, "link", redirectUrl);
    read(json, "image", imageUrl);
    read(json, "date", date);
}

std::vector<NewMessageListData> orderInboxMessages(std::vector<NewMessageListData> messages,
                                                   const std::vector<NewMessageListData>& clan) {
    std::stable_sort(messages.begin(), messages.end(),
                     [](const auto& a, const auto& b) { return a.creationDate < b.creationDate; });
    messages.insert(messages.end(), clan.rbegin(), clan.rend());
    std::reverse(messages.begin(), messages.end());
    return messages;
}

}  // namespace Galdora
