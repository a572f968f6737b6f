/*
 * Turns items of the server's JSON replies into inbox records and puts messages into display
 * order. Each init overlays the members it finds on the defaults, so a partial item still gives a
 * usable record. The ordering function works on its own copy of the private messages and leaves
 * the clan list untouched.
 */
#include "game/social/inbox_list_data.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "game/core/data/parser_helper.h"
#include "game/core/services/server_message.h"
#include "game/social/json_fields.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

}  // namespace

void NewMessageListData::init(const Json& json) {
    readIfPresent(json, "id", messageId);
    readIfPresent(json, "senderPlayerId", senderPlayerId);
    readIfPresent(json, "senderName", senderName);
    readIfPresent(json, "creationDate", creationDate);
    readIfPresent(json, "type", type);
    readIfPresent(json, "message", text);
    // The mere presence of "sender" sets the flag, and only when senderName gave no text; a
    // message with both members stays a private one.
    if (senderName.empty() && ParserHelper::findMember(json, "sender")) {
        readIfPresent(json, "sender", senderName);
        clanMessage = true;
    }
}

void NewReportListData::init(const Json& json) {
    readIfPresent(json, "id", reportId);
    readIfPresent(json, "roosterId", roosterId);
    readIfPresent(json, "opponentId", opponentId);
    readIfPresent(json, "opponentName", opponentName);
    readIfPresent(json, "opponentRoosterName", opponentRoosterName);
    readIfPresent(json, "date", date);
    readIfPresent(json, "status", status);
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
    readIfPresent(json, "id", id);
    const Json* isEnable = ParserHelper::findMember(json, "isEnable");
    // Unlike the other fields, this one is overwritten when the member is absent or not a boolean:
    // it then becomes false.
    enabled = isEnable && isEnable->IsBool() && isEnable->GetBool();
    readIfPresent(json, "startLevel", startLevel);
    readIfPresent(json, "endLevel", endLevel);
    readIfPresent(json, "content", text);
    readIfPresent(json, "title", title);
    readIfPresent(json, "link", redirectUrl);
    readIfPresent(json, "image", imageUrl);
    readIfPresent(json, "date", date);
}

std::vector<NewMessageListData> orderInboxMessages(std::vector<NewMessageListData> messages,
                                                   const std::vector<NewMessageListData>& clan) {
    std::stable_sort(messages.begin(), messages.end(),
                     [](const auto& a, const auto& b) { return a.creationDate < b.creationDate; });
    // Private dates 5 and 3 with clan c1, c2 become 3, 5, c2, c1 here, and c1, c2, 5, 3 after the
    // reverse. Adding the clan list backwards is what restores its reply order.
    messages.insert(messages.end(), clan.rbegin(), clan.rend());
    std::reverse(messages.begin(), messages.end());
    return messages;
}

}  // namespace Galdora
