#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Galdora {

class ServerMessage;

// One private or clan message of the inbox. A message without a sender name but with a
// "sender" is the clan's: that text is its name and it is marked as a clan message.
struct NewMessageListData {
    int64_t messageId = 0;
    int64_t senderPlayerId = 0;
    std::string senderName;
    int64_t creationDate = 0;
    int type = 0;
    std::string text;
    bool clanMessage = false;
    void init(const rapidjson::Value& json);
};

// One fight of the player's fight history; status 2 means the player won.
struct NewReportListData {
    int64_t reportId = 0;
    int64_t roosterId = 0;
    int64_t opponentId = 0;
    std::string opponentName;
    std::string opponentRoosterName;
    int64_t date = -1;
    int status = 0;
    void init(const rapidjson::Value& json);
};

// One item of the server's news archive.
struct ServerMsgArchiveListData {
    ServerMsgArchiveListData() = default;
    // The town map's news item: everything but the date.
    explicit ServerMsgArchiveListData(const ServerMessage& message);
    void init(const rapidjson::Value& json);

    int id = 0;
    bool enabled = false;
    int startLevel = 0;
    int endLevel = 0;
    std::string text;
    std::string title;
    std::string redirectUrl;
    std::string imageUrl;
    int64_t date = 0;
};

// The sender a reply goes to.
struct ReplyData {
    int64_t id = 0;
    std::string name = "NULL";
};

// The inbox's message order: the private messages from the oldest to the newest (equal dates in
// reply order), the clan messages after them in reverse reply order, and the whole reversed:
// the clan messages in reply order first, then the private ones from the newest.
std::vector<NewMessageListData> orderInboxMessages(std::vector<NewMessageListData> privateMessages,
                                                   const std::vector<NewMessageListData>& clan);

}  // namespace Galdora
