#pragma once

// The dev server binary and the Node socket stand-in as child processes, and requests signed
// the way the game's request layer signs them, sent through the engine's libcurl client.

#include <fcntl.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/net/http_client.h"
#include "engine/net/http_request.h"
#include "engine/net/http_response.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/game_options.h"
#include "integration/net_test_support.h"
#include "support/child_process.h"

extern char** environ;

namespace dev_server_testing {

using namespace std::chrono_literals;

inline const std::string kDemoDir = GALDORA_DEMO_DATA_DIR;
inline const std::string kServerDataDir = GALDORA_DEV_SERVER_DATA_DIR;
inline const std::string kSettingsFile = kDemoDir + "/build_settings.json";

using testing_support::ChildProcess;

// A program that announces its port on a line "<prefix><port>".
class LoopbackProcess {
  public:
    LoopbackProcess(const std::vector<std::string>& args, const std::string& readyPrefix)
        : _process(args) {
        const std::string ready = _process.waitForLine(readyPrefix);
        if (ready.empty()) {
            throw std::runtime_error(args[0] + " did not report its port");
        }
        _port = std::stoi(ready.substr(readyPrefix.size()));
    }
    int port() const { return _port; }
    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    ChildProcess& process() { return _process; }

  private:
    ChildProcess _process;
    int _port = 0;
};

// The dev server on a free port, with the demo's server-API table and build settings.
inline std::unique_ptr<LoopbackProcess> startDevServer(
    std::vector<std::string> options = {}, const std::string& dataDir = kServerDataDir) {
    std::vector<std::string> args = {GALDORA_DEV_SERVER_BINARY,
                                     "--port",
                                     "0",
                                     "--watch-stdin",
                                     "--settings",
                                     kSettingsFile,
                                     "--api",
                                     kDemoDir + "/server_api.json",
                                     "--data",
                                     dataDir};
    args.insert(args.end(), options.begin(), options.end());
    return std::make_unique<LoopbackProcess>(args, "listening on ");
}

// The socket stand-in on a free port, checking each registration against the dev server.
inline std::unique_ptr<LoopbackProcess> startSocketPeer(const std::string& devServerUrl) {
    return std::make_unique<LoopbackProcess>(
        std::vector<std::string>{"node", GALDORA_SOCKETIO_PEER_DIR "/register_server.js", "--port",
                                 "0", "--dev-server", devServerUrl, "--watch-stdin"},
        "LISTENING ");
}

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// A copy of the demo data in `folder`/data and its options in `folder`/options.json, pointed at
// the server, as the demo command makes them.
inline void copyDemoDataFor(const LoopbackProcess& server, const std::filesystem::path& folder) {
    const std::filesystem::path data = folder / "data";
    std::filesystem::copy(kDemoDir, data, std::filesystem::copy_options::recursive);
    std::string manifest = readText(data / "manifests/project.manifest");
    replaceAll(manifest, "http://127.0.0.1:8585/", server.url("/"));
    std::ofstream(data / "manifests/project.manifest", std::ios::trunc) << manifest;
    std::string options = readText(data / "options.json");
    replaceAll(options, R"("server": "local")", R"("server": ")" + server.url("/api/v1") + "\"");
    std::ofstream(folder / "options.json") << options;
}

inline rapidjson::Document parseJson(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    return document;
}

// Compact JSON text of a value.
inline std::string jsonOf(const rapidjson::Value& value) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    value.Accept(writer);
    return text.GetString();
}

// A copy of the dev server's data in `folder`/server-data whose clan building opens from level 1
// (the demo player is level 7) and whose clans may go to war with one member.
inline std::filesystem::path serverDataWithOpenClans(const std::filesystem::path& folder) {
    // The clan building's unlock level in the server's list of building levels.
    constexpr unsigned kClanBuildingIndex = 5;
    const std::filesystem::path data = folder / "server-data";
    std::filesystem::copy(kServerDataDir, data, std::filesystem::copy_options::recursive);
    rapidjson::Document base = parseJson(readText((data / "base_info.json").string()));
    base["config"]["gameAccessLevel"][kClanBuildingIndex].SetInt(1);
    base["config"]["clanWarUnlockCount"].SetInt(1);
    std::ofstream(data / "base_info.json", std::ios::binary | std::ios::trunc) << jsonOf(base);
    return data;
}

inline std::string md5Of(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// What one API call sends, before signing.
struct SignedCall {
    engine::HttpRequest::Type type = engine::HttpRequest::Type::POST;
    // After "/api/v1": the row's url, an extra path, the query of a GET.
    std::string relativeUrl;
    std::string body;
    std::string accessToken;
    std::string playerId;
    std::string uniqueId;
    int clientVersion = 12;
};

// The game's signing texts, read from the build settings file like the game reads them.
struct Signer {
    std::string apiUserName;
    std::string first;
    std::string second;

    static Signer fromSettings(const std::string& path = kSettingsFile) {
        const rapidjson::Document settings = parseJson(readText(path));
        return {settings["apiUserName"].GetString(), settings["firstSigningText"].GetString(),
                settings["secondSigningText"].GetString()};
    }

    std::string sign(const SignedCall& call) const {
        const char* method = engine::HttpRequest::methodName(call.type);
        std::string message = method;
        if (call.type == engine::HttpRequest::Type::POST ||
            call.type == engine::HttpRequest::Type::PUT) {
            std::string encoded(4 * ((call.body.size() + 2) / 3) + 1, '\0');
            encoded.resize(static_cast<size_t>(
                EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                reinterpret_cast<const unsigned char*>(call.body.data()),
                                static_cast<int>(call.body.size()))));
            message += encoded;
        }
        std::string path = "/v1" + call.relativeUrl;
        for (char& c : path) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
        }
        return md5Of(message + first + path + call.uniqueId + second);
    }

    // The eight header lines of the request layer, in its order.
    std::vector<std::string> headers(const SignedCall& call) const {
        return {"access-token: " + call.accessToken,
                "Authorization: ApiAuth " + sign(call),
                "Content-Type: application/json",
                "X-ApiAuth-Username: " + apiUserName,
                "X-ApiAuth-UniqueId: " + call.uniqueId,
                "Client-Version: " + std::to_string(call.clientVersion),
                "Player-Id: " + call.playerId,
                "Accept-Encoding: gzip, deflate"};
    }
};

// Points the game's request layer at `server`: the demo's build settings (its signing key), the
// server's address and the demo's server-API table. False when the settings do not load.
inline bool pointGameAt(const LoopbackProcess& server) {
    if (!Galdora::BuildSettings::getInstance()->loadFromFile(kSettingsFile)) {
        return false;
    }
    auto* options = Galdora::GameOptions::getInstance();
    options->init(parseJson(R"({"server": ")" + server.url("/api/v1") + R"("})"));
    options->initServerApisData(kDemoDir + "/server_api.json");
    return true;
}

// A fresh GUID-shaped text per call.
inline std::string nextUniqueId() {
    static std::atomic<unsigned> counter{0};
    char text[40];
    std::snprintf(text, sizeof text, "%08x-0000-4000-8000-%012u", static_cast<unsigned>(::getpid()),
                  ++counter);
    return text;
}

struct Reply {
    long status = -1;
    std::string body;
    rapidjson::Document json;
};

// Sends one request through the engine's HTTP client (libcurl) and runs frames until the reply
// came. The caller owns the director and destroys the client afterwards.
inline Reply sendRequest(engine::HttpRequest::Type type, const std::string& url,
                         const std::string& body, const std::vector<std::string>& headers) {
    engine::RefPtr<engine::HttpRequest> request = engine::HttpRequest::create();
    request->setRequestType(type);
    request->setUrl(url);
    request->setRequestData(body.data(), body.size());
    request->setHeaders(headers);
    auto reply = std::make_shared<std::optional<Reply>>();
    request->setResponseCallback([reply](engine::HttpClient*, engine::HttpResponse* response) {
        Reply answer;
        answer.status = response->getResponseCode();
        answer.body = response->getResponseDataString();
        answer.json = parseJson(answer.body);
        *reply = std::move(answer);
    });
    engine::HttpClient::getInstance()->send(request.get());
    if (!net_testing::pumpUntil([&] { return reply->has_value(); })) {
        throw std::runtime_error("no reply from " + url);
    }
    return std::move(**reply);
}

// A call of the API at relativeUrl with a fresh unique id and no session.
inline SignedCall unsignedCall(engine::HttpRequest::Type type, const std::string& relativeUrl,
                               const std::string& body) {
    SignedCall made;
    made.type = type;
    made.relativeUrl = relativeUrl;
    made.body = body;
    made.uniqueId = nextUniqueId();
    return made;
}

// Logs in as the game does before it has a session (empty token and player id); the session's
// token and player id. Each device is a player of its own on the dev server.
inline SignedCall logIn(const LoopbackProcess& server, const Signer& signer,
                        const std::string& deviceId = "dev-device-1") {
    const SignedCall login =
        unsignedCall(engine::HttpRequest::Type::POST, "/player/login",
                     R"({"DeviceId":")" + deviceId + R"(","Market":128,"ClientVersion":12})");
    const Reply reply = sendRequest(login.type, server.url("/api/v1" + login.relativeUrl),
                                    login.body, signer.headers(login));
    SignedCall session;
    session.accessToken = reply.json["data"]["token"].GetString();
    session.playerId = std::to_string(reply.json["data"]["id"].GetInt64());
    return session;
}

// Points the dev server's base info at another socket server.
inline void setSocketUrl(const LoopbackProcess& server, const std::string& socketUrl) {
    const Reply reply =
        sendRequest(engine::HttpRequest::Type::POST, server.url("/__control"),
                    R"({"socketUrl": ")" + socketUrl + R"("})", {"Content-Type: application/json"});
    if (reply.status != 200) {
        throw std::runtime_error("the dev server refused the socket address: " + reply.body);
    }
}

}  // namespace dev_server_testing
