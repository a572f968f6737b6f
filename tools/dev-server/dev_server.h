#pragma once

#include <httplib.h>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "api_table.h"
#include "asset_store.h"
#include "game_data.h"
#include "gd_clan_store.h"
#include "legacy_clan_store.h"
#include "matchmaker.h"
#include "request_verifier.h"

namespace devserver {

// What every API request is answered with, whatever it asks.
enum class ServerMode {
    NORMAL,
    // 503 "MAINTENANCE_MODE".
    MAINTENANCE,
    // 400 "INVALID_CLIENT_VERSION": the client is too old.
    OLD_CLIENT,
    // 500 "INTERNAL_ERROR".
    SERVER_ERROR,
};
// "normal", "maintenance", "old-client", "error".
std::optional<ServerMode> modeForName(const std::string& name);
const char* modeName(ServerMode mode);

// The stand-in game server on 127.0.0.1, plain HTTP.
//
// - API requests under "/api/v1" (the path of the server-API table's row, an optional extra
//   path, a query for GET and DELETE): the path must name a row (404 "NOT_FOUND") of the
//   request's method (405 "METHOD_NOT_ALLOWED"), the signed headers must hold (RequestVerifier:
//   400 "BAD_REQUEST" or 401 "UNAUTHORIZED"), a POST or PUT body must be JSON (400). Then the
//   mode answers, or the API: "game_baseinfo" and "player_login" (bodies checked, 400 when a
//   member is missing or mistyped) from the game data, a fresh access token per login; every
//   other API needs the token and player id of a login ("access-token", "Player-Id"; else
//   "INVALID_ACCESS_TOKEN") and gets its fixed reply of the data's reply table, or
//   {"msg": "OK", "data": {}} when the table has none. Refusals carry the reason as
//   "data". Each device ("DeviceId") logs in as its own player. "fight_online_request" queues
//   the player for the online fight and pairs it with the one waiting, announcing the pairing
//   through the socket server; "fight_online_cancel" leaves the queue. "fight_online_begin"
//   gives a player of a pairing both teams, its own first; "fight_online_commit" is taken once
//   per player of the pairing. The older clans (LegacyClanStore) answer their APIs and the
//   attacks of their wars; each of their changes is pushed to the members concerned through
//   the socket server (POST /clan_message).
// - The current clans ("gdclan_*" and "user_report"): GDClanStore. The clan messages of each
//   change go to the socket server (POST /clan_message) once the answer is made, before it is
//   sent; the login's "clanId" is the player's clan there.
// - POST "/api/main/setlog": one error-log record (a JSON object with the record's keys);
//   200 {"msg": "OK"}, or 400 when it is not such a record.
// - GET "/manifests/project.manifest", "/manifests/version.manifest" and "/assets/<path>".
// - "shop_package_check" {"ItemId"}: {"sku"} of the package, 200 "ITEM_NOT_AVAILABLE" for a
//   package of no store product. "shop_package_confirm" {"itemID", "orderId", "token"} credits
//   the order once: a confirmation of an order already credited answers the same success
//   without crediting again (a game killed after sending it sends it again).
// - "/__control": GET gives {"mode", "errorLogs", "purchases"} (per order id: "credits" and
//   "confirmations"); POST {"mode": "<name>"} switches the mode,
//   POST {"socketUrl": "<address>"} changes the socket address of the base info (a socket
//   server started after this one).
// - POST "/__control/session" {"playerId", "accessToken"}: {"valid": true, "name", "clanId",
//   "clanName"} when they are those of a login (the player's name and clan, "clanId" -1 without
//   one), else {"valid": false}; the socket stand-in asks it before it registers a player and
//   stamps the player's chat lines with that name and clan.
// The modes touch only API requests. One log line per request: method, path, API name,
// status and outcome; never headers, bodies or secrets.
class DevServer {
  public:
    static constexpr const char* kApiPrefix = "/api/v1";
    static constexpr const char* kErrorLogPath = "/api/main/setlog";
    static constexpr const char* kControlPath = "/__control";
    static constexpr const char* kSessionCheckPath = "/__control/session";
    // Error-log records kept for "/__control".
    static constexpr size_t kKeptErrorLogs = 1000;

    // One answer: status, body, and the outcome for the log line.
    struct Answer {
        int status = 200;
        std::string body;
        std::string outcome;
    };

    struct Settings {
        ServerMode mode = ServerMode::NORMAL;
        // The socket server's address for the base info; empty keeps the data file's.
        std::string socketUrl;
    };

    DevServer(ApiTable apis, SigningSecrets secrets, GameData data, AssetStore assets,
              GDClanStore clans, Settings settings, std::ostream& log);

    // Binds 127.0.0.1 at the port (0: a free one); the port, or -1 when it cannot bind.
    int bind(int port);
    // Serves until stop(); false when it could not.
    bool listen();
    // From any thread, also before listen() has started (it then returns at once).
    void stop();

  private:
    void routes();
    // `announce` receives a pairing of the online fight that the socket server must announce,
    // `clanPushes` the clan messages it must send.
    Answer answerApi(const httplib::Request& request, const std::string& relativeUrl,
                     const ApiRow& api, std::optional<Matchmaker::Match>& announce,
                     std::vector<GDClanStore::Push>& clanPushes);
    Answer answerErrorLog(const httplib::Request& request);
    Answer answerControl(const httplib::Request& request);
    Answer answerSessionCheck(const httplib::Request& request);
    // "get_migration_code" issues a code for the session's player; "enter_migration_code" (in
    // either body form) ties the entering device to that player, so its next login is theirs.
    Answer answerMigration(const std::string& apiName, const rapidjson::Value& body,
                           const std::string& player, const std::string& token);
    // "ad_check" and "ad_visit" of the player; the caller holds _mutex.
    Answer answerAdvert(const std::string& apiName, const rapidjson::Value& body,
                        const std::string& player);
    // "shop_package_check" and "shop_package_confirm"; the caller holds _mutex.
    // `given` is the JSON body, or the "ItemId" query parameter of a GET.
    Answer answerPackageCheck(const std::string& given, bool asBody) const;
    Answer answerPackageConfirm(const rapidjson::Value& body, const std::string& player);
    // The token is that of a login of the player; the caller holds _mutex.
    bool isSessionOf(const std::string& accessToken, const std::string& playerId) const;
    // Who a player is to the other players: the name and the clan (id -1, no name: none).
    struct PlayerIdentity {
        std::string name;
        int64_t clanId = -1;
        std::string clanName;
    };
    // The caller holds _mutex.
    PlayerIdentity identityOf(const std::string& playerId) const;
    // "fight_online_request", "fight_online_cancel", "fight_online_begin" and
    // "fight_online_commit" of the player; the caller holds _mutex.
    Answer answerOnlineQueue(const std::string& apiName, const rapidjson::Value& body,
                             const std::string& player, std::optional<Matchmaker::Match>& announce);
    // Has the socket server send the match message to both players (POST /fight_match), and
    // tells it the two players who may relay that fight's events to each other.
    void announceMatch(const Matchmaker::Match& match);
    // Has the socket server send each message of the current clans to its player.
    void sendClanPushes(const std::vector<GDClanStore::Push>& pushes);
    // Has the socket server send each queued message of the older clans to its player.
    void pushLegacyClanMessages();
    // Has the socket server send one clan message (JSON) to the player (POST /clan_message).
    void postClanMessage(const std::string& playerId, const std::string& message);
    // POSTs the JSON body to the socket server's path; logs `what`, or why it was not sent.
    void postToSocketServer(const char* path, const std::string& body, const std::string& what);
    void reply(const httplib::Request& request, httplib::Response& response, const Answer& given,
               const std::string& apiName = "");
    void logLine(const std::string& line);

    httplib::Server _server;
    std::mutex _stopMutex;
    std::condition_variable _stopChanged;
    bool _stopRequested = false;
    bool _listenDone = false;
    ApiTable _apis;
    GameData _data;
    AssetStore _assets;
    std::string _baseUrl;
    std::ostream& _log;
    std::mutex _logMutex;

    // Guards everything below; requests are served on several threads.
    std::mutex _mutex;
    ServerMode _mode;
    std::string _socketUrl;
    RequestVerifier _verifier;
    LegacyClanStore _legacyClans;
    GDClanStore _gdClans;
    // Access token -> player id text, one entry per login; the oldest go first.
    std::map<std::string, std::string> _sessions;
    std::deque<std::string> _sessionOrder;
    std::vector<std::string> _errorLogs;
    // The id of the last fight begun or paired.
    int64_t _lastFightId = 9000000000000;
    // Each device logs in as a player of its own: the first as the data's player, the next
    // ones with the ids that follow it.
    std::map<std::string, int64_t> _devicePlayers;
    Matchmaker _matchmaker;
    // Rewarded adverts per player id: when the last one was granted and how many were.
    struct AdvertViews {
        int64_t lastGrantedAt = 0;
        int granted = 0;
    };
    std::map<std::string, AdvertViews> _advertViews;
    struct MigrationCode {
        int64_t player = 0;
        int64_t expiresAt = 0;
    };
    // Issued migration codes, each usable once until it expires.
    std::map<std::string, MigrationCode> _migrationCodes;
    // Each confirmed store order: who it was credited to, how often it was credited (once) and
    // how often it was confirmed.
    struct ConfirmedOrder {
        std::string player;
        int credits = 0;
        int confirmations = 0;
    };
    std::map<std::string, ConfirmedOrder> _confirmedOrders;
};

}  // namespace devserver
