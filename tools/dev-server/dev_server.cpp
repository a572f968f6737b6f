#include "dev_server.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <utility>

#include "json_text.h"
#include "text_codec.h"

namespace devserver {

namespace {

using rapidjson::Value;

// Read in both directions: modeForName parses what the control route is sent, and modeName writes
// the mode back in its reply, so a new mode needs a row here to be selectable.
const std::pair<ServerMode, const char*> kModeNames[] = {
    {ServerMode::NORMAL, "normal"},
    {ServerMode::MAINTENANCE, "maintenance"},
    {ServerMode::OLD_CLIENT, "old-client"},
    {ServerMode::SERVER_ERROR, "error"},
};

// The members of the request bodies the server reads; other APIs' bodies are not checked.
const std::pair<const char*, std::vector<RequiredMember>> kStartupBodies[] = {
    {"game_baseinfo", {{"lang", &Value::IsString}, {"version", &Value::IsString}}},
    {"player_login",
     {{"DeviceId", &Value::IsString}, {"Market", &Value::IsInt}, {"ClientVersion", &Value::IsInt}}},
    {"fight_camp_begin", {{"roosterId", &Value::IsInt64}, {"robotRoosterId", &Value::IsInt64}}},
    {"fight_online_request",
     {{"firstRoosterId", &Value::IsInt64}, {"secondRoosterId", &Value::IsInt64}}},
    {"shop_package_confirm",
     {{"itemID", &Value::IsInt64}, {"orderId", &Value::IsString}, {"token", &Value::IsString}}},
    {"fight_online_begin", {{"fightId", &Value::IsInt64}}},
    {"fight_online_commit", {{"fightId", &Value::IsInt64}, {"winner", &Value::IsBool}}},
};

// The keys of an error-log record; "errorBuffer" is optional.
const std::vector<RequiredMember> kErrorLogKeys = {
    {"Id", &Value::IsInt64},           {"market", &Value::IsString},
    {"gameName", &Value::IsString},    {"language", &Value::IsString},
    {"requestUrl", &Value::IsString},  {"requestFullUrl", &Value::IsString},
    {"requestBody", &Value::IsString}, {"response", &Value::IsString},
    {"statusCode", &Value::IsInt64},   {"playerId", &Value::IsString},
    {"flavor", &Value::IsString},      {"deviceSpec", &Value::IsString},
};

// The body of a session check.
const std::vector<RequiredMember> kSessionCheckKeys = {
    {"playerId", &Value::IsString},
    {"accessToken", &Value::IsString},
};

// When this is exceeded the oldest login is dropped, whereas a full device table refuses new
// devices.
constexpr size_t kMaxSessions = 1000;
constexpr size_t kMaxDevices = 1000;
// The socket server's paths for a pairing of the online fight and a message to one player.
constexpr const char* kFightMatchPath = "/fight_match";
constexpr const char* kClanMessagePath = "/clan_message";
// 1048576 bytes. A larger body is turned away by httplib with status 413, which the error handler
// in routes() gives its text.
constexpr size_t kMaxBodySize = 1 << 20;
constexpr size_t kMaxConfirmedOrders = 100000;

// The reason goes both into the reply's data and into the log outcome; without one the envelope
// carries only the message. So (404, "NOT_FOUND", "no such asset") is logged as "NOT_FOUND (no
// such asset)".
DevServer::Answer answer(int status, const std::string& msg, const std::string& reason = "") {
    if (reason.empty()) {
        return {status, envelope(msg), msg};
    }
    // This Value refers to the characters of reason without copying them, so it must be used up
    // while reason is alive.
    const Value data(reason.c_str(), static_cast<rapidjson::SizeType>(reason.size()));
    return {status, envelope(msg, &data), msg + " (" + reason + ")"};
}

DevServer::Answer refused(const Refusal& refusal) {
    return answer(refusal.status, refusal.msg, refusal.reason);
}

// Null means that the API's body is not checked in advance, so its handler has to test each member
// before reading it.
const std::vector<RequiredMember>* startupBody(const std::string& api) {
    for (const auto& [name, members] : kStartupBodies) {
        if (api == name) {
            return &members;
        }
    }
    return nullptr;
}

std::string headerValue(const httplib::Request& request, const char* name) {
    return request.has_header(name) ? request.get_header_value(name) : std::string();
}

}  // namespace

std::optional<ServerMode> modeForName(const std::string& name) {
    for (const auto& [mode, text] : kModeNames) {
        if (name == text) {
            return mode;
        }
    }
    return std::nullopt;
}

const char* modeName(ServerMode mode) {
    for (const auto& [value, text] : kModeNames) {
        if (mode == value) {
            return text;
        }
    }
    return "normal";
}

// The log stream is kept by reference and must outlive the server. The route handlers capture
// this, so the object has to stay where it was built.
DevServer::DevServer(ApiTable apis, SigningSecrets secrets, GameData data, AssetStore assets,
                     GDClanStore clans, Settings settings, std::ostream& log)
    : _apis(std::move(apis)),
      _data(std::move(data)),
      _assets(std::move(assets)),
      _log(log),
      _mode(settings.mode),
      _socketUrl(std::move(settings.socketUrl)),
      _verifier(std::move(secrets)),
      _gdClans(std::move(clans)) {
    _server.set_payload_max_length(kMaxBodySize);
    // httplib writes a reply's head and body apart; with Nagle's algorithm the body would wait
    // for the client's delayed acknowledgement (about 40 ms a reply).
    _server.set_tcp_nodelay(true);
    routes();
}

int DevServer::bind(int port) {
    const char* host = "127.0.0.1";
    // Port 0 lets the system choose a free port, and the result is then the chosen number. A
    // failed bind gives -1 and leaves _baseUrl as it was.
    const int bound =
        port == 0 ? _server.bind_to_any_port(host) : (_server.bind_to_port(host, port) ? port : -1);
    if (bound > 0) {
        _baseUrl = "http://127.0.0.1:" + std::to_string(bound);
    }
    return bound;
}

// The calling thread serves while a helper thread waits for a stop request. The helper also wakes
// on _listenDone, so the join below returns when listening ends or fails without anyone having
// called stop().
bool DevServer::listen() {
    // httplib ignores a stop before its loop runs, so a stop request is repeated until the
    // loop has ended.
    std::thread stopper([this] {
        std::unique_lock lock(_stopMutex);
        _stopChanged.wait(lock, [this] { return _stopRequested || _listenDone; });
        while (!_listenDone) {
            _server.stop();
            // Waiting releases _stopMutex, which lets the serving thread set _listenDone; sleeping
            // with the mutex held would keep this loop from ending.
            _stopChanged.wait_for(lock, std::chrono::milliseconds(10));
        }
    });
    const bool served = _server.listen_after_bind();
    {
        std::lock_guard lock(_stopMutex);
        _listenDone = true;
    }
    _stopChanged.notify_all();
    stopper.join();
    return served;
}

// Only sets a flag, so it may come before listen(): the flag is still set when the helper thread
// first checks it, and the loop is then stopped soon after it starts.
void DevServer::stop() {
    {
        std::lock_guard lock(_stopMutex);
        _stopRequested = true;
    }
    _stopChanged.notify_all();
}

void DevServer::routes() {
    const std::string apiPattern = std::string(kApiPrefix) + "/.*";
    const auto api = [this](const httplib::Request& request, httplib::Response& response) {
        // The target still has its query, and relativeUrl keeps it because the verifier is given
        // the address with it. Only the table lookup uses the bare path: "/player/5?x=1" is looked
        // up as "/player/5". Without a question mark, find gives npos and substr keeps the whole
        // text.
        const std::string relativeUrl = request.target.substr(std::string(kApiPrefix).size());
        const std::string path = relativeUrl.substr(0, relativeUrl.find('?'));
        const ApiTable::Lookup lookup = _apis.find(path, request.method);
        if (lookup.match == ApiTable::Match::UNKNOWN) {
            reply(request, response, answer(404, "NOT_FOUND", "no API at this path"));
        } else if (lookup.match == ApiTable::Match::WRONG_METHOD) {
            reply(request, response,
                  answer(405, "METHOD_NOT_ALLOWED", lookup.row->name + " is " + lookup.row->method),
                  lookup.row->name);
        } else {
            std::optional<Matchmaker::Match> announce;
            std::vector<GDClanStore::Push> clanPushes;
            // answerApi only collects what the socket server must be told. The sending waits until
            // it has returned and released _mutex, because postToSocketServer locks that mutex
            // itself and a post can take seconds.
            const Answer given = answerApi(request, relativeUrl, *lookup.row, announce, clanPushes);
            if (announce) {
                announceMatch(*announce);
            }
            sendClanPushes(clanPushes);
            pushLegacyClanMessages();
            // Written after the posts, so the socket server has been told of a match or clan
            // change, or the attempt has failed, before the client sees its answer.
            reply(request, response, given, lookup.row->name);
        }
    };
    _server.Get(apiPattern, api);
    _server.Post(apiPattern, api);
    _server.Put(apiPattern, api);
    _server.Delete(apiPattern, api);

    _server.Post(kErrorLogPath,
                 [this](const httplib::Request& request, httplib::Response& response) {
                     reply(request, response, answerErrorLog(request));
                 });
    const auto control = [this](const httplib::Request& request, httplib::Response& response) {
        reply(request, response, answerControl(request));
    };
    _server.Get(kControlPath, control);
    _server.Post(kControlPath, control);
    _server.Post(kSessionCheckPath,
                 [this](const httplib::Request& request, httplib::Response& response) {
                     reply(request, response, answerSessionCheck(request));
                 });

    // Registers both manifests with one handler; the version manifest leaves out the asset list.
    // _baseUrl is read at each request, so it does not matter that the routes are set up before
    // bind().
    for (const bool versionOnly : {false, true}) {
        _server.Get(
            versionOnly ? AssetStore::kVersionPath : AssetStore::kManifestPath,
            [this, versionOnly](const httplib::Request& request, httplib::Response& response) {
                reply(request, response, {200, _assets.manifest(_baseUrl, versionOnly), "OK"});
            });
    }
    _server.Get(std::string(AssetStore::kAssetsPath) + "(.+)",
                [this](const httplib::Request& request, httplib::Response& response) {
                    // The captured part is the key itself: "/assets/img/a.png" asks for
                    // "img/a.png". The lookup goes to the map filled at start-up and not to the
                    // disk, so files added later are not found.
                    const std::string* bytes = _assets.find(request.matches[1].str());
                    if (!bytes) {
                        reply(request, response, answer(404, "NOT_FOUND", "no such asset"));
                        return;
                    }
                    // Does not go through reply(), which would label the bytes as JSON, and
                    // therefore writes its own log line.
                    response.set_content(*bytes, "application/octet-stream");
                    logLine(request.method + " " + request.path + " -> 200 OK");
                });

    // Requests no route took; the handlers above always write a body.
    _server.set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (response.body.empty()) {
            const bool tooLarge = response.status == 413;
            reply(request, response,
                  answer(response.status, tooLarge ? "BAD_REQUEST" : "NOT_FOUND",
                         tooLarge ? "body too large" : "unknown path"));
        }
    });
}

DevServer::Answer DevServer::answerApi(const httplib::Request& request,
                                       const std::string& relativeUrl, const ApiRow& api,
                                       std::optional<Matchmaker::Match>& announce,
                                       std::vector<GDClanStore::Push>& clanPushes) {
    // One lock covers the check, the change and the reply, so API requests are answered one at a
    // time and checks such as "is this order known" still hold when the entry is written.
    std::lock_guard lock(_mutex);
    if (auto refusal =
            _verifier.verify(request.method, relativeUrl, request.body, request.headers)) {
        return refused(*refusal);
    }
    // Comes after the signature check, so a badly signed request gets its refusal in every mode.
    // The control route does not pass through here, which is how the mode can be set back to
    // normal.
    switch (_mode) {
        case ServerMode::MAINTENANCE:
            return answer(503, "MAINTENANCE_MODE");
        case ServerMode::OLD_CLIENT:
            return answer(400, "INVALID_CLIENT_VERSION");
        case ServerMode::SERVER_ERROR:
            return answer(500, "INTERNAL_ERROR");
        case ServerMode::NORMAL:
            break;
    }
    rapidjson::Document body;
    const bool hasBody = request.method == "POST" || request.method == "PUT";
    // Only POST and PUT bodies are parsed; for GET and DELETE the document stays a JSON null.
    if (hasBody && !parseJson(request.body, body)) {
        return answer(400, "BAD_REQUEST", "body is not JSON");
    }
    // Handlers of the APIs listed in kStartupBodies read their members without further tests,
    // relying on this check. A member that a handler starts to read that way must be added to the
    // table first.
    if (const auto* members = startupBody(api.name)) {
        if (auto missing = missingMember(body, *members)) {
            return answer(400, "BAD_REQUEST",
                          "body member \"" + *missing + "\" missing or mistyped");
        }
    }

    // This API and player_login come before the session check, since a client has no access token
    // until it has logged in.
    if (api.name == "game_baseinfo") {
        return {200, _data.baseInfoReply(body["version"].GetString(), _socketUrl), "OK"};
    }
    if (api.name == "player_login") {
        const std::string device = body["DeviceId"].GetString();
        auto player = _devicePlayers.find(device);
        if (player == _devicePlayers.end()) {
            if (_devicePlayers.size() >= kMaxDevices) {
                return answer(400, "BAD_REQUEST", "too many devices");
            }
            // The number of known devices serves as the next offset: with a base id of 5000 the
            // first device becomes 5000 and the second 5001. Entries are not removed, and a
            // migration only changes an entry's player, so an id is not handed out twice. A known
            // device can still log in when the table is full.
            const auto next = static_cast<int64_t>(_devicePlayers.size());
            player = _devicePlayers.emplace(device, _data.getPlayerId() + next).first;
        }
        const std::string token = randomHex(16);
        _sessions[token] = std::to_string(player->second);
        // _sessionOrder lists the tokens by login time and must change together with _sessions.
        // Login 1001 drops the token of login 1, even if that one is still in use.
        _sessionOrder.push_back(token);
        if (_sessionOrder.size() > kMaxSessions) {
            _sessions.erase(_sessionOrder.front());
            _sessionOrder.pop_front();
        }
        return {200,
                _data.loginReply(token, static_cast<int64_t>(std::time(nullptr)), player->second,
                                 _gdClans.loginClanId(_sessions[token])),
                "OK"};
    }
    const std::string playerId = headerValue(request, "Player-Id");
    // From here on playerId belongs to the session whose token was sent, so the handlers below may
    // use it as the caller's identity. The refusal has HTTP status 200 and is told apart by its
    // msg.
    if (!isSessionOf(headerValue(request, "access-token"), playerId)) {
        return answer(200, "INVALID_ACCESS_TOKEN");
    }
    if (api.name == "fight_online_request" || api.name == "fight_online_cancel" ||
        api.name == "fight_online_begin" || api.name == "fight_online_commit") {
        return answerOnlineQueue(api.name, body, playerId, announce);
    }
    if (api.name == "ad_check" || api.name == "ad_visit") {
        return answerAdvert(api.name, body, playerId);
    }
    if (api.name == "get_migration_code" || api.name == "enter_migration_code") {
        return answerMigration(api.name, body, playerId, headerValue(request, "access-token"));
    }
    if (api.name == "game_campaign") {
        return {200, _data.campaignReply(request.get_param_value("version")), "OK"};
    }
    if (api.name == "fight_camp_begin") {
        // The id is taken before the roosters are checked, so a refused begin uses one up; the ids
        // stay unique but may have gaps.
        auto begin = _data.campaignBeginReply(body["roosterId"].GetInt64(),
                                              body["robotRoosterId"].GetInt64(), ++_lastFightId);
        if (!begin) {
            return answer(400, "BAD_REQUEST", "no such rooster of the player or campaign robot");
        }
        return {200, *begin, "OK"};
    }
    if (api.name == "gdfight_clan_commit") {
        // An attack of either clans' war goes into its war map; the reply is the same.
        _legacyClans.commitFight(body, playerId);
        // The pushes are moved out to the caller, which sends them when the lock is gone; only the
        // score fields of the result may be used after that.
        if (auto result = _gdClans.commitWarFight(playerId, body)) {
            clanPushes = std::move(result->pushes);
            return {200, _data.clanCommitReply(result->memberScore, result->scoreWon),
                    result->scoreWon > 0 ? "OK (war fight won)" : "OK (war fight lost)"};
        }
        // A fight that did not count still gets the clan fight's reply.
        return {200, _data.clanCommitReply(_gdClans.memberScore(playerId), 0), "OK"};
    }
    if (api.name == "fight_camp_commit") {
        return {200, _data.campaignCommitReply(), "OK"};
    }
    if (api.name == "gdfight_clan_begin") {
        const auto rooster = body.IsObject() ? body.FindMember("roosterId") : body.MemberEnd();
        // The counter advances only if the body holds an integer roosterId. The lock is held
        // throughout, so _lastFightId passed to beginWarFight is still the id that this reply
        // carries.
        const auto begin = rooster != body.MemberEnd() && rooster->value.IsInt64()
                               ? _data.clanBeginReply(rooster->value.GetInt64(), ++_lastFightId)
                               : std::nullopt;
        if (!begin) {
            return answer(400, "BAD_REQUEST", "no such rooster of the player");
        }
        const bool counted = _gdClans.beginWarFight(playerId, body, _lastFightId);
        return {200, *begin, counted ? "OK (war fight)" : "OK"};
    }
    if (api.name == "shop_package_check") {
        // A GET in the game's table: the body's members come as the query.
        return answerPackageCheck(hasBody ? jsonText(body) : request.get_param_value("ItemId"),
                                  hasBody);
    }
    if (api.name == "shop_package_confirm") {
        return answerPackageConfirm(body, playerId);
    }
    const std::string path = relativeUrl.substr(0, relativeUrl.find('?'));
    // What follows the row's url is passed on with its slash: for the url "/clan" and the path
    // "/clan/12" it is "/12". The lookup has already made sure that the path starts with the url.
    const std::string extraPath = path.size() > api.url.size() ? path.substr(api.url.size()) : "";
    // The order decides who answers: the legacy clans first, then the other clan store, then the
    // fixed replies. A store without an answer passes the request on, and an API that none of them
    // handles gets an empty OK.
    if (auto legacy = _legacyClans.answer(api.name, extraPath, body, playerId)) {
        return {200, *legacy, "OK"};
    }
    if (auto clans = _gdClans.answer(api.name, request.get_param_value("clanId"), body, playerId)) {
        clanPushes = std::move(clans->pushes);
        return {200, clans->reply, clans->msg};
    }
    if (const std::string* fixed = _data.getReplies().find(api.name)) {
        return {200, ReplyTable::withSessionValues(*fixed, std::time(nullptr), playerId), "OK"};
    }
    const Value empty(rapidjson::kObjectType);
    return {200, envelope("OK", &empty), "OK"};
}

DevServer::Answer DevServer::answerMigration(const std::string& apiName,
                                             const rapidjson::Value& body,
                                             const std::string& player, const std::string& token) {
    constexpr int64_t kCodeSeconds = 600;
    constexpr size_t kMaxCodes = 1000;
    const auto text = [&body](const char* key) -> std::optional<std::string> {
        const auto member = body.IsObject() ? body.FindMember(key) : body.MemberEnd();
        if (!body.IsObject() || member == body.MemberEnd() || !member->value.IsString()) {
            return std::nullopt;
        }
        return std::string(member->value.GetString(), member->value.GetStringLength());
    };
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // Expired codes go first, so they can neither be redeemed nor count towards kMaxCodes. A code
    // issued at 1000 expires at 1600: it still works at 1599 and is erased by a request at 1600.
    std::erase_if(_migrationCodes,
                  [now](const auto& entry) { return entry.second.expiresAt <= now; });
    if (apiName == "get_migration_code") {
        // The body repeats the session's token; a code is only issued to the session itself.
        if (text("Token") != token || !text("DeviceId")) {
            return answer(400, "BAD_REQUEST", "body member \"Token\" or \"DeviceId\" wrong");
        }
        if (_migrationCodes.size() >= kMaxCodes) {
            return answer(400, "BAD_REQUEST", "too many migration codes");
        }
        const std::string code = randomHex(4);
        _migrationCodes[code] = {std::stoll(player), now + kCodeSeconds};
        rapidjson::Document reply(rapidjson::kObjectType);
        auto& allocator = reply.GetAllocator();
        Value data(rapidjson::kObjectType);
        data.AddMember("Code", Value(code.c_str(), allocator), allocator);
        data.AddMember("RemainingTime", Value(kCodeSeconds), allocator);
        reply.AddMember("msg", "OK", allocator);
        reply.AddMember("Data", data, allocator);
        return {200, jsonText(reply), "OK"};
    }
    // Both forms: {"Code", "DeviceId", "Platform"} and {"deviceId", "code", "market", ...}.
    const std::optional<std::string> code = text("Code") ? text("Code") : text("code");
    const std::optional<std::string> device =
        text("DeviceId") ? text("DeviceId") : text("deviceId");
    if (!code || !device) {
        return answer(400, "BAD_REQUEST", "body member \"Code\" or \"DeviceId\" missing");
    }
    // A device moves only itself: the one that logged in to this session.
    const auto owner = _devicePlayers.find(*device);
    if (owner == _devicePlayers.end() || std::to_string(owner->second) != player) {
        return answer(400, "BAD_REQUEST", "the device is not the session's");
    }
    const auto issued = _migrationCodes.find(*code);
    if (issued == _migrationCodes.end()) {
        return answer(400, "INVALID_CODE");
    }
    // The device now belongs to the player who asked for the code, and its next login opens a
    // session for that player. Sessions already open keep their old player. Erasing the code makes
    // it good for one use.
    owner->second = issued->second.player;
    _migrationCodes.erase(issued);
    const Value empty(rapidjson::kObjectType);
    return {200, envelope("OK", &empty), "OK"};
}

DevServer::Answer DevServer::answerAdvert(const std::string& apiName, const rapidjson::Value& body,
                                          const std::string& player) {
    // One rewarded advert per player in this many seconds; each grants this much gold.
    constexpr int64_t kAdvertCooldownSeconds = 3600;
    constexpr int kAdvertPrize = 100;
    // Both members must be integers, but only UserId is compared with anything; the value of Type
    // is not used.
    for (const char* key : {"UserId", "Type"}) {
        const auto member = body.IsObject() ? body.FindMember(key) : body.MemberEnd();
        if (!body.IsObject() || member == body.MemberEnd() || !member->value.IsInt64()) {
            return answer(400, "BAD_REQUEST",
                          std::string("body member \"") + key + "\" missing or mistyped");
        }
    }
    if (std::to_string(body["UserId"].GetInt64()) != player) {
        return answer(400, "BAD_REQUEST", "the advert is not the session's player's");
    }
    AdvertViews& views = _advertViews[player];
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // A player without a prize so far has nothing to wait for. With the last prize at 10000 and
    // the time at 12000, 10000 + 3600 - 12000 leaves 1600 seconds; from 13600 on the wait is 0 or
    // less and the next prize is due.
    const int64_t wait = views.granted > 0 ? views.lastGrantedAt + kAdvertCooldownSeconds - now : 0;
    // Too soon after the last prize: refused with the seconds left, a report as well as a check.
    if (wait > 0) {
        rapidjson::Document refusal(rapidjson::kObjectType);
        refusal.AddMember("msg", "AD_NOT_READY", refusal.GetAllocator());
        refusal.AddMember("Data", Value(wait), refusal.GetAllocator());
        return {200, jsonText(refusal), "AD_NOT_READY"};
    }
    // A check ends here without touching the counters, so asking does not start the waiting time;
    // only the report of a visit does.
    if (apiName == "ad_check") {
        const Value empty(rapidjson::kObjectType);
        return {200, envelope("OK", &empty), "OK"};
    }
    views.lastGrantedAt = now;
    ++views.granted;
    return {200, _data.adVisitReply(kAdvertPrize, views.granted), "OK"};
}

// Does not look at the mode, so clients can still report errors while the API routes answer with
// maintenance or an error. The record is parsed and checked before the lock is taken, as only the
// stored list is shared.
DevServer::Answer DevServer::answerErrorLog(const httplib::Request& request) {
    rapidjson::Document record;
    // The comparison is exact: a header that adds a charset is refused.
    if (headerValue(request, "Content-Type") != "application/json") {
        return answer(400, "BAD_REQUEST", "Content-Type is not application/json");
    }
    if (!parseJson(request.body, record) || !record.IsObject()) {
        return answer(400, "BAD_REQUEST", "record is not a JSON object");
    }
    if (auto missing = missingMember(record, kErrorLogKeys)) {
        return answer(400, "BAD_REQUEST", "record key \"" + *missing + "\" missing or mistyped");
    }
    const auto buffer = record.FindMember("errorBuffer");
    if (buffer != record.MemberEnd() && !buffer->value.IsString()) {
        return answer(400, "BAD_REQUEST", "record key \"errorBuffer\" mistyped");
    }
    std::lock_guard lock(_mutex);
    // The oldest record makes room for the new one, so the list holds the latest kKeptErrorLogs in
    // order of arrival.
    if (_errorLogs.size() >= kKeptErrorLogs) {
        _errorLogs.erase(_errorLogs.begin());
    }
    _errorLogs.push_back(jsonText(record));
    Answer accepted = answer(200, "OK");
    accepted.outcome += " (record " + std::to_string(record["Id"].GetInt64()) + ", status " +
                        std::to_string(record["statusCode"].GetInt64()) + ")";
    return accepted;
}

// A GET only reports the state, while a POST changes one setting and then reports the state after
// the change. A body that names both "mode" and "socketUrl" is taken as a mode change and its
// address is ignored; a refused body changes nothing.
DevServer::Answer DevServer::answerControl(const httplib::Request& request) {
    std::lock_guard lock(_mutex);
    if (request.method == "POST") {
        rapidjson::Document body;
        const bool parsed = parseJson(request.body, body) && body.IsObject();
        if (parsed && body.HasMember("socketUrl") && body["socketUrl"].IsString() &&
            !body.HasMember("mode")) {
            _socketUrl = body["socketUrl"].GetString();
        } else {
            const bool named = parsed && body.HasMember("mode") && body["mode"].IsString();
            const auto mode = named ? modeForName(body["mode"].GetString()) : std::nullopt;
            if (!mode) {
                return answer(400, "BAD_REQUEST",
                              "expected {\"mode\": normal, maintenance, old-client or error} or "
                              "{\"socketUrl\": address}");
            }
            _mode = *mode;
        }
    }
    rapidjson::Document state(rapidjson::kObjectType);
    auto& allocator = state.GetAllocator();
    state.AddMember("mode", Value(modeName(_mode), allocator), allocator);
    Value logs(rapidjson::kArrayType);
    for (const std::string& text : _errorLogs) {
        rapidjson::Document record;
        parseJson(text, record);
        // The record is copied with the reply's allocator, because its own document and the memory
        // behind it end with this round of the loop.
        logs.PushBack(Value(record, allocator), allocator);
    }
    state.AddMember("errorLogs", logs, allocator);
    Value purchases(rapidjson::kObjectType);
    for (const auto& [orderId, order] : _confirmedOrders) {
        Value counts(rapidjson::kObjectType);
        counts.AddMember("credits", order.credits, allocator);
        counts.AddMember("confirmations", order.confirmations, allocator);
        purchases.AddMember(Value(orderId.c_str(), allocator), counts, allocator);
    }
    state.AddMember("purchases", purchases, allocator);
    return {200, jsonText(state), std::string("mode ") + modeName(_mode)};
}

DevServer::Answer DevServer::answerSessionCheck(const httplib::Request& request) {
    rapidjson::Document body;
    // These members are checked here because this route does not pass through answerApi and its
    // table of bodies.
    if (!parseJson(request.body, body) || missingMember(body, kSessionCheckKeys)) {
        return answer(400, "BAD_REQUEST", "expected {\"playerId\": text, \"accessToken\": text}");
    }
    const std::string playerId = body["playerId"].GetString();
    std::lock_guard lock(_mutex);
    // A session that was pushed out by newer logins is refused like an unknown token. The refusal
    // is an ordinary 200 reply with "valid" false, which keeps it apart from the 400 for a
    // malformed question.
    if (!isSessionOf(body["accessToken"].GetString(), playerId)) {
        return {200, R"({"valid":false})", "session refused"};
    }
    const PlayerIdentity identity = identityOf(playerId);
    rapidjson::Document reply(rapidjson::kObjectType);
    auto& allocator = reply.GetAllocator();
    reply.AddMember("valid", true, allocator);
    reply.AddMember("name", Value(identity.name.c_str(), allocator), allocator);
    reply.AddMember("clanId", Value(identity.clanId), allocator);
    reply.AddMember("clanName", Value(identity.clanName.c_str(), allocator), allocator);
    return {200, jsonText(reply), "session valid"};
}

DevServer::Answer DevServer::answerPackageCheck(const std::string& given, bool asBody) const {
    std::optional<int64_t> itemId;
    if (asBody) {
        rapidjson::Document body;
        if (parseJson(given, body) && body.IsObject() && body.HasMember("ItemId") &&
            body["ItemId"].IsInt64()) {
            itemId = body["ItemId"].GetInt64();
        }
    } else {
        char* end = nullptr;
        const long long value = std::strtoll(given.c_str(), &end, 10);
        // strtoll stops at the first character it cannot use, so the text counts only if the end
        // was reached: "12" is item 12, while "12a" is refused. An empty text also ends at once
        // and needs its own test.
        if (!given.empty() && *end == '\0') {
            itemId = value;
        }
    }
    if (!itemId) {
        return answer(400, "BAD_REQUEST", "\"ItemId\" missing or not an integer");
    }
    const std::optional<std::string> sku = _data.packageSku(*itemId);
    if (!sku) {
        return answer(200, "ITEM_NOT_AVAILABLE");
    }
    rapidjson::Document data(rapidjson::kObjectType);
    data.AddMember("sku", Value(sku->c_str(), data.GetAllocator()), data.GetAllocator());
    return {200, envelope("OK", &data), "OK"};
}

DevServer::Answer DevServer::answerPackageConfirm(const rapidjson::Value& body,
                                                  const std::string& player) {
    const std::string orderId = body["orderId"].GetString();
    if (orderId.empty() || !_data.packageSku(body["itemID"].GetInt64())) {
        return answer(200, "INVALID_PURCHASE");
    }
    auto order = _confirmedOrders.find(orderId);
    // An order belongs to the player who confirmed it first; the same order id from another player
    // is refused and not counted.
    if (order != _confirmedOrders.end() && order->second.player != player) {
        return answer(200, "INVALID_PURCHASE");
    }
    if (order == _confirmedOrders.end()) {
        // The limit stops only new orders. Those already recorded can be confirmed again, so a
        // client that repeats a request still gets its OK.
        if (_confirmedOrders.size() >= kMaxConfirmedOrders) {
            return answer(200, "INVALID_PURCHASE");
        }
        order = _confirmedOrders.emplace(orderId, ConfirmedOrder{player, 1, 0}).first;
    }
    // Repeating a confirmation raises only this count, not the credits. The first one brings it
    // from 0 to 1 and is logged as credited, the second makes it 2 and is logged as already
    // credited.
    const bool again = ++order->second.confirmations > 1;
    rapidjson::Document data(rapidjson::kObjectType);
    data.AddMember("orderId", Value(orderId.c_str(), data.GetAllocator()), data.GetAllocator());
    return {200, envelope("OK", &data), again ? "OK (already credited)" : "OK (credited)"};
}

DevServer::Answer DevServer::answerOnlineQueue(const std::string& apiName,
                                               const rapidjson::Value& body,
                                               const std::string& player,
                                               std::optional<Matchmaker::Match>& announce) {
    const Value empty(rapidjson::kObjectType);
    // Handled before any member is read: this API has no entry in kStartupBodies, so its body has
    // not been checked.
    if (apiName == "fight_online_cancel") {
        _matchmaker.cancel(player);
        return {200, envelope("OK", &empty), "OK (left the queue)"};
    }
    if (apiName == "fight_online_begin" || apiName == "fight_online_commit") {
        const int64_t fightId = body["fightId"].GetInt64();
        const std::optional<Matchmaker::Match> match = _matchmaker.matchOf(fightId);
        // Knowing a fight's id is not enough; the caller must be its host or its guest.
        if (!match || (match->host != player && match->guest != player)) {
            return answer(400, "BAD_REQUEST", "not a player of that fight");
        }
        const std::string fight = " (fight " + std::to_string(fightId) + ")";
        if (apiName == "fight_online_begin") {
            const bool host = match->host == player;
            // Each side is sent its own team first, so the host and the guest get the two teams in
            // opposite order.
            auto begin = _data.onlineBeginReply(fightId, host ? match->hostTeam : match->guestTeam,
                                                host ? match->guestTeam : match->hostTeam);
            if (!begin) {
                return answer(400, "BAD_REQUEST", "a rooster of the fight is gone");
            }
            return {200, *begin, "OK" + fight};
        }
        // Each player may commit a fight once, so a fight can take two commits. The reported
        // winner is only written to the log here and the two reports are not compared.
        if (_matchmaker.commit(fightId, player) == Matchmaker::Commit::AlreadyCommitted) {
            return answer(400, "BAD_REQUEST", "the fight was already committed by this player");
        }
        const bool won = body["winner"].GetBool();
        return {200, envelope("OK", &empty),
                std::string("OK") + fight + (won ? " won" : " lost") + " by " + player};
    }
    const int64_t first = body["firstRoosterId"].GetInt64();
    const int64_t second = body["secondRoosterId"].GetInt64();
    if (first == second || !_data.hasRooster(first) || !_data.hasRooster(second)) {
        return answer(400, "BAD_REQUEST", "not two different roosters of the player");
    }
    // The next id is offered but used up only when a pair forms. With _lastFightId at 7, a player
    // who has to wait leaves it at 7 and the next campaign fight may become 8; a pair becomes
    // fight 8 and moves the counter on. All kinds of fight share this counter, so their ids do not
    // collide.
    const Matchmaker::Queued queued =
        _matchmaker.request(player, {first, second}, _lastFightId + 1);
    if (queued.match) {
        ++_lastFightId;
    }
    rapidjson::Document data(rapidjson::kObjectType);
    data.AddMember("fightId", Value(queued.fightId), data.GetAllocator());
    // Handed to the route handler, which tells the socket server after the lock is released; it
    // stays empty while the player waits.
    announce = queued.match;
    return {200, envelope("OK", &data),
            queued.match ? "OK (paired, fight " + std::to_string(queued.fightId) + ")"
                         : "OK (waiting)"};
}

// For host 5000, guest 5001 and fight 8 the body is
// {"fightId":8,"host":"5000","players":["5000","5001"]}, with the player ids as text and the host
// listed first.
void DevServer::announceMatch(const Matchmaker::Match& match) {
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("fightId", Value(match.fightId), allocator);
    body.AddMember("host", Value(match.host.c_str(), allocator), allocator);
    Value players(rapidjson::kArrayType);
    players.PushBack(Value(match.host.c_str(), allocator), allocator);
    players.PushBack(Value(match.guest.c_str(), allocator), allocator);
    body.AddMember("players", players, allocator);
    postToSocketServer(kFightMatchPath, jsonText(body),
                       "match " + std::to_string(match.fightId) + " announced");
}

void DevServer::sendClanPushes(const std::vector<GDClanStore::Push>& pushes) {
    for (const GDClanStore::Push& push : pushes) {
        postClanMessage(push.playerId, push.message);
    }
}

// The message is inserted as a JSON value without quotes, giving
// {"playerId":"5000","message":{...}}. Nothing is escaped here, so both parts must already be
// valid at their place.
void DevServer::postClanMessage(const std::string& playerId, const std::string& message) {
    // Player ids are digits, the message is a store's JSON.
    postToSocketServer(kClanMessagePath,
                       R"({"playerId":")" + playerId + R"(","message":)" + message + "}",
                       "clan message to " + playerId);
}

// The legacy store collects its pushes internally and does not return them with an answer. They
// are taken out under the lock and posted after it, since postToSocketServer locks _mutex again.
void DevServer::pushLegacyClanMessages() {
    std::vector<LegacyClanStore::Push> pushes;
    {
        std::lock_guard lock(_mutex);
        pushes = _legacyClans.takePushes();
    }
    for (const LegacyClanStore::Push& push : pushes) {
        postClanMessage(push.player, push.message);
    }
}

// Must be called without _mutex held. The address is copied under the lock because the control
// route can change it, and the lock is dropped before the network call so that other requests go
// on meanwhile. Failures are only logged and not retried, so the API reply that caused the message
// stays the same.
void DevServer::postToSocketServer(const char* path, const std::string& body,
                                   const std::string& what) {
    std::string socketUrl;
    {
        std::lock_guard lock(_mutex);
        socketUrl = _socketUrl;
    }
    if (socketUrl.empty()) {
        logLine(what + ": not sent, no socket server was named");
        return;
    }
    httplib::Client socketServer(socketUrl);
    // A server that cannot be reached holds up the client's reply for about 2 seconds per message,
    // and one that accepts but stays silent for about 5.
    socketServer.set_connection_timeout(std::chrono::seconds(2));
    socketServer.set_read_timeout(std::chrono::seconds(5));
    const auto result = socketServer.Post(path, body, "application/json");
    if (!result) {
        logLine(what + ": not sent, the socket server did not answer");
    } else if (result->status != 200) {
        logLine(what + ": not sent, the socket server answered " + std::to_string(result->status));
    } else {
        logLine(what);
    }
}

// A player without a clan gets the id -1 and an empty clan name. The caller holds _mutex.
DevServer::PlayerIdentity DevServer::identityOf(const std::string& playerId) const {
    const auto clan = _gdClans.clanOf(playerId);
    return {_gdClans.playerName(playerId), clan ? clan->clanId : -1, clan ? clan->clanName : ""};
}

// The token must exist and also belong to the player named with it, so a valid token sent with
// another player's id is refused. The caller holds _mutex.
bool DevServer::isSessionOf(const std::string& accessToken, const std::string& playerId) const {
    const auto session = _sessions.find(accessToken);
    return session != _sessions.end() && session->second == playerId;
}

void DevServer::reply(const httplib::Request& request, httplib::Response& response,
                      const Answer& given, const std::string& apiName) {
    response.status = given.status;
    response.set_content(given.body, "application/json");
    // Logs the path without its query, and the outcome text instead of the body.
    logLine(request.method + " " + request.path + (apiName.empty() ? "" : " " + apiName) + " -> " +
            std::to_string(given.status) + " " + given.outcome);
}

void DevServer::logLine(const std::string& line) {
    // A mutex of its own, because requests are served on several threads and lines are also logged
    // while _mutex is free; it keeps each line whole. std::endl flushes, so a line can be read as
    // soon as it is written.
    std::lock_guard lock(_logMutex);
    _log << line << std::endl;
}

}  // namespace devserver
