// The dev server's start-up replies read by the game's own readers, as the loading scene reads
// them: the whole catalogue, the gym rooms and the configuration from the base info; the
// player, owned items and roosters from the login.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/core/data/game_configs.h"
#include "game/roosters/roosters_test.h"
#include "integration/dev_server_test_support.h"

namespace {

using dev_server_testing::SignedCall;
using Type = engine::HttpRequest::Type;

class DevServerGameReadersTest : public roosters_test::RoostersTest {
  protected:
    // The HTTP client goes before the server process, so no request is left running against a
    // server that has ended. The base tear-down comes last.
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        server.reset();
        RoostersTest::TearDown();
    }

    // The signature covers the relative URL, while the request itself goes to that URL under
    // /api/v1. Each call takes a new unique id. A status other than 200 is recorded without
    // stopping, and the body is still handed back. The move is needed because a rapidjson document
    // cannot be copied and a member of a local is not moved implicitly.
    rapidjson::Document post(const std::string& relativeUrl, const std::string& body) {
        SignedCall call;
        call.relativeUrl = relativeUrl;
        call.body = body;
        call.uniqueId = dev_server_testing::nextUniqueId();
        dev_server_testing::Reply reply = dev_server_testing::sendRequest(
            Type::POST, server->url("/api/v1" + relativeUrl), body, signer.headers(call));
        EXPECT_EQ(reply.status, 200) << reply.body;
        return std::move(reply.json);
    }

    // A member initializer, so the server is already running when SetUp begins, and each test gets
    // its own.
    std::unique_ptr<dev_server_testing::LoopbackProcess> server =
        dev_server_testing::startDevServer();
    dev_server_testing::Signer signer = dev_server_testing::Signer::fromSettings();
};

TEST_F(DevServerGameReadersTest, TheStartUpRepliesReadWholeIntoTheGame) {
    const rapidjson::Document baseInfo = post("/game/baseinfo", R"({"lang":"en","version":"NA"})");
    ASSERT_TRUE(shop()->initFromServer(baseInfo));
    EXPECT_TRUE(Galdora::GameConfigs::getInstance()->getLastReadFailure().empty())
        << Galdora::GameConfigs::getInstance()->getLastReadFailure();
    size_t served = 0;
    // The sizes of the four lists are summed from the raw reply. A reader that skips a single
    // entry leaves the shop one item short of this sum.
    for (const char* list : {"armors", "weapons", "consumable", "packages"}) {
        served += baseInfo["data"][list].Size();
    }
    EXPECT_EQ(shop()->getAllItems().size(), served) << "no item of the catalogue is dropped";
    // The rooms are an object keyed by room, not an array, hence MemberCount.
    EXPECT_EQ(training()->getRoomSize(),
              static_cast<int>(baseInfo["data"]["trainingRooms"].MemberCount()));
    EXPECT_NE(shop()->getItemBySku("dev.gems.small"), nullptr);
    for (int gymArmour : {29911, 29931, 29912, 29932}) {
        EXPECT_NE(shop()->getItemByUniqueId(gymArmour), nullptr) << gymArmour;
    }

    const rapidjson::Document login =
        post("/player/login", R"({"DeviceId":"dev-device","Market":128,"ClientVersion":12})");
    // A reference into the login reply, which has to stay alive for as long as it is used.
    const rapidjson::Value& data = login["data"];
    ASSERT_TRUE(user()->init(data));
    EXPECT_EQ(user()->accessToken, data["token"].GetString());
    EXPECT_EQ(user()->playerIdText, std::to_string(data["id"].GetInt64()));
    EXPECT_GT(user()->level, 0);
    EXPECT_GT(user()->getCurrency(Galdora::Currency::Gold), 0);

    ASSERT_TRUE(roosters()->addUserRoostersDataArray(data));
    ASSERT_EQ(roosters()->getUserRoostersDataSize(), static_cast<int>(data["roosters"].Size()))
        << "no rooster is dropped";
    for (int i = 0; i < roosters()->getUserRoostersDataSize(); ++i) {
        const Galdora::RoosterData* rooster = roosters()->getUserRoostersData(i);
        // Id 0 stands for an empty place and passes without a lookup. The other ids are resolved
        // in the shop, which is why the base info is read before the login.
        for (int id : rooster->getAssignedItems()) {
            EXPECT_TRUE(id == 0 || shop()->getItemById(id)) << rooster->getName() << " " << id;
        }
    }
    // Each owned entry is itself an array with the item id first.
    for (const auto& owned : data["inventories"].GetArray()) {
        EXPECT_TRUE(inventory()->getUserHasItem(owned[0].GetInt())) << owned[0].GetInt();
    }
}

}  // namespace
