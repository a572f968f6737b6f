#pragma once

// The socket messages of the chat and the clans: socket.io event names and the member names of
// the typed messages (their "type" is SocketEventType, game/core/data/custom_socket_event.h).
//
// The connection is BackgroundNode's (reached through SocketConnection). It registers with
// "register_user" {"playerId", "accessToken"} on every connect, and re-posts each typed message
// of "global_message", "clan_message" and "pong" as one "socket_event". A message that arrives
// as a JSON string is decoded by the JSON parser (one level of escapes) before it is read, so
// the text of a chat line can hold quotes and backslashes and never adds members of its own.

namespace Galdora::SocketMessages {

// Events sent.
inline constexpr const char* kPing = "ping";
inline constexpr const char* kSendGlobalLine = "global_chat_send_msg";
inline constexpr const char* kSendClanLine = "send_message_to_clan";
// Events received (the typed messages).
inline constexpr const char* kGlobalMessage = "global_message";
inline constexpr const char* kClanMessage = "clan_message";
inline constexpr const char* kPong = "pong";

// The ping's payload, and the pong's type.
inline constexpr const char* kPingPayload = "{\"type\":100}";

// Members of every typed message.
inline constexpr const char* kType = "type";
// Chat lines (type 1): "mt" 0 global, 1 clan; the line's data is in "msg".
inline constexpr const char* kMessageKind = "mt";
inline constexpr const char* kLine = "msg";
inline constexpr int kGlobalLineKind = 0;
inline constexpr int kClanLineKind = 1;
// Members of a global line's "msg".
inline constexpr const char* kText = "ms";
inline constexpr const char* kUserName = "userName";
inline constexpr const char* kUserId = "userId";
inline constexpr const char* kTime = "time";
inline constexpr const char* kClanName = "clanName";
inline constexpr const char* kClanId = "clanId";
// Members of a clan line's "msg" ("ms" and "clanId" as above).
inline constexpr const char* kClanLineMessage = "message";
inline constexpr const char* kSenderName = "un";
inline constexpr const char* kClanLineTime = "t";
inline constexpr const char* kLeagueId = "lid";

// Clan messages carry their data in "content".
inline constexpr const char* kContent = "content";
inline constexpr const char* kPlayerId = "playerId";
inline constexpr const char* kName = "name";
inline constexpr const char* kRole = "role";
// War dates (type 3).
inline constexpr const char* kStartDate = "startDate";
inline constexpr const char* kEndDate = "endDate";
// Donations (types 8 and 9).
inline constexpr const char* kResponsePlayerId = "responsePlayerId";
inline constexpr const char* kCount = "count";
inline constexpr const char* kShopItemId = "shopItemId";
inline constexpr const char* kExpireDate = "expireDate";
inline constexpr const char* kYourDonateCount = "yourDonateCount";
// A war fight's end (type 11); the server spells the defender's member so.
inline constexpr const char* kOpponentPlayerId = "oppnentPlayerId";
inline constexpr const char* kWin = "win";
inline constexpr const char* kHasTotem = "hasTotem";
inline constexpr const char* kVisibleTotem = "visibleTotem";
inline constexpr const char* kTotemOwnership = "totemOwnership";

}  // namespace Galdora::SocketMessages
