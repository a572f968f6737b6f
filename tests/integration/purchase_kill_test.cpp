// Paid purchases outlive kills: galdora-desktop with its stand-in store and the dev server is
// killed (SIGKILL) at each step of the purchase road and started again on the same settings
// folder and store; at the end the server has credited each order once and the game's
// purchase journal is empty.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/http_client.h"
#include "engine/runtime/director.h"
#include "integration/desktop_host_binary.h"
#include "integration/dev_server_test_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dev_server_testing::LoopbackProcess;
using testing_support::ChildProcess;

// The dev data's gem package sold in the store.
const std::string kSku = "dev.gems.small";
const std::vector<std::string> kOrders = {"kill-order-1", "kill-order-2"};

class PurchaseKillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server = dev_server_testing::startDevServer();
        dev_server_testing::copyDemoDataFor(*server, work.path());
        // The store starts with two paid purchases the game never consumed.
        std::string unconsumed;
        for (const std::string& order : kOrders) {
            unconsumed += std::string(unconsumed.empty() ? "" : ",") + R"({"sku":")" + kSku +
                          R"(","orderId":")" + order + R"(","token":"token-)" + order + "\"}";
        }
        std::ofstream(store()) << R"({"unconsumed":[)" + unconsumed + "]}";
    }
    // The control requests went through the engine's HTTP client and director.
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        server.reset();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    fs::path data() const { return work.path() / "data"; }
    fs::path writable() const { return work.path() / "writable"; }
    fs::path store() const { return work.path() / "store.json"; }

    std::unique_ptr<ChildProcess> startGame() const {
        return std::make_unique<ChildProcess>(std::vector<std::string>{
            "env", "GALDORA_BUILD_SETTINGS=" + dev_server_testing::kSettingsFile,
            kDesktopHostBinary, "--data", data().string(), "--options",
            (work.path() / "options.json").string(), "--writable", writable().string(), "--store",
            store().string(), "--timeout", "120"});
    }

    // The journal as the game left it in its settings; none before the game wrote one.
    std::optional<std::string> journal() const {
        const fs::path path = writable() / "settings.sqlite";
        if (!fs::exists(path)) {
            return std::nullopt;
        }
        sqlite3* db = nullptr;
        std::optional<std::string> text;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            sqlite3_stmt* select = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = 'purchase_journal'",
                                   -1, &select, nullptr) == SQLITE_OK &&
                sqlite3_step(select) == SQLITE_ROW) {
                text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            }
            sqlite3_finalize(select);
        }
        sqlite3_close(db);
        return text;
    }
    // Nothing is left unconsumed in the store.
    bool storeEmpty() const {
        const rapidjson::Document state =
            dev_server_testing::parseJson(dev_server_testing::readText(store()));
        return state.IsObject() && state.HasMember("unconsumed") && state["unconsumed"].IsArray() &&
               state["unconsumed"].Empty();
    }
    rapidjson::Document serverState() const {
        const auto reply = dev_server_testing::sendRequest(engine::HttpRequest::Type::GET,
                                                           server->url("/__control"), "", {});
        return dev_server_testing::parseJson(reply.body);
    }

    testing_support::TempDir work;
    std::unique_ptr<LoopbackProcess> server;
};

TEST_F(PurchaseKillTest, EachOrderIsCreditedOnceWhereverTheGameIsKilled) {
    struct Step {
        const char* what;
        std::function<void(ChildProcess& game, LoopbackProcess& server)> waitForIt;
    };
    const Step steps[] = {
        {"after the store's report",
         [this](ChildProcess& game, LoopbackProcess&) {
             ASSERT_FALSE(game.waitForLine("store: unconsumed purchase of", 60s).empty());
             // Until the game has journalled it.
             const auto until = std::chrono::steady_clock::now() + 60s;
             while (std::chrono::steady_clock::now() < until &&
                    journal().value_or("").find(kOrders[0]) == std::string::npos) {
                 std::this_thread::sleep_for(20ms);
             }
             ASSERT_NE(journal().value_or("").find(kOrders[0]), std::string::npos);
         }},
        {"after the confirmation went out",
         [](ChildProcess& game, LoopbackProcess& server) {
             ASSERT_FALSE(game.waitForLine("request player_login: 200", 60s).empty());
             // The server hears the request but does not answer before the kill.
             server.process().pause();
             std::this_thread::sleep_for(3s);
         }},
        {"after the server's confirmation",
         [](ChildProcess& game, LoopbackProcess&) {
             ASSERT_FALSE(game.waitForLine("request shop_package_confirm: 200", 60s).empty());
         }},
        {"before the store's consumption report",
         [](ChildProcess& game, LoopbackProcess&) {
             ASSERT_FALSE(game.waitForLine("store: consumption of", 60s).empty());
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::unique_ptr<ChildProcess> game = startGame();
        step.waitForIt(*game, *server);
        game->kill();
        server->process().resume();
    }

    // The last start finishes the road.
    std::unique_ptr<ChildProcess> game = startGame();
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (std::chrono::steady_clock::now() < deadline &&
           !(storeEmpty() && journal() == std::string("[]"))) {
        std::this_thread::sleep_for(500ms);
    }
    game->kill();
    EXPECT_TRUE(storeEmpty()) << dev_server_testing::readText(store());
    EXPECT_EQ(journal(), std::string("[]"));

    const rapidjson::Document state = serverState();
    ASSERT_TRUE(state.IsObject() && state["purchases"].IsObject());
    EXPECT_EQ(state["purchases"].MemberCount(), kOrders.size());
    for (const std::string& order : kOrders) {
        SCOPED_TRACE(order);
        ASSERT_TRUE(state["purchases"].HasMember(order.c_str()));
        EXPECT_EQ(state["purchases"][order.c_str()]["credits"].GetInt(), 1);
    }
    // The first order's confirmation went out before a kill and was sent again after it.
    EXPECT_GE(state["purchases"][kOrders[0].c_str()]["confirmations"].GetInt(), 2)
        << dev_server_testing::readText(store());
}

}  // namespace
