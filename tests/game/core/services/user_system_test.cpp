/*
 * Drives the player's state through login, base configuration, wallet and level updates, the
 * server clock and logout. Replies are built as JSON, handed to the UserSystem singleton and
 * checked through its fields and getters. recordHooks puts recorders in place of the neighbouring
 * systems, so the order in which they are called lands in one list, while push tags are read from
 * the recording host and resource events from the analytics service. The singleton carries state
 * from one call to the next, so the loops over malformed replies destroy it or set its fields
 * again for each row.
 */
#include "game/core/services/user_system.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/host/host_classes.h"
#include "engine/scene/scene.h"
#include "engine/testing/frame_driver.h"
#include "game/core/services/services_test.h"
#include "game/core/services/user_data_storage.h"

namespace {

using engine::HostValue;
using Galdora::Currency;
using Galdora::EGAItemId;
using Galdora::EGAItemTypes;
using Galdora::ResourceEvent;
using Galdora::ResourceFlowType;
using Galdora::UserSystem;

// The clock is frozen at this second, so times can be compared exactly and move only when a test
// advances them.
constexpr int64_t kDeviceNow = 1700000000;

class UserSystemTest : public services_test::ServicesTest {
  protected:
    // The base set-up has to run first: it returns the clock to real time and destroys the
    // analytics instance, which would undo the last two steps here.
    void SetUp() override {
        ServicesTest::SetUp();
        loadOptions("en");
        engine::Clock::setFixedSeconds(kDeviceNow);
        Galdora::AnalyticsService::getInstance()->initialize("key", "secret");
    }

    static UserSystem* user() { return UserSystem::getInstance(); }

    // Every neighbour hook appends its name to calls; the readers of the login reply can be
    // told to throw.
    void recordHooks() {
        // The recorders capture this, so they must not be called once the fixture is gone;
        // resetServices drops them in TearDown.
        Galdora::ServiceHooks& hooks = Galdora::ServiceHooks::get();
        // The name is recorded before the throw, so a failing reader is still the last entry in
        // calls. It is captured as a bare pointer, which holds because the names passed below are
        // string literals.
        const auto reader = [this](const char* name) {
            return [this, name](const rapidjson::Value&) {
                calls.push_back(name);
                if (failingReader == name) {
                    throw std::invalid_argument("json: key chestsnot found");
                }
            };
        };
        const auto action = [this](const char* name) {
            return [this, name] { calls.push_back(name); };
        };
        hooks.setClanId = [this](int64_t id) {
            calls.push_back("setClanId " + std::to_string(id));
        };
        hooks.setDefaultRoosterId = [this](int64_t id) {
            calls.push_back("setDefaultRoosterId " + std::to_string(id));
        };
        hooks.setCurrentDungeonId = [this](int id) {
            calls.push_back("setCurrentDungeonId " + std::to_string(id));
        };
        hooks.initTrainingRoomInfo = reader("TrainingSystem::initTrainingRoomInfo");
        hooks.initInventory = reader("InventorySystem::init");
        hooks.initChests = reader("ChestSystem::initFromServer");
        hooks.initLeague = reader("LeagueSystem::init");
        hooks.setDailyLoginInfo = reader("DailyLoginSystem::setDailyLoginInfo");
        hooks.initConfirmationStatus = reader("MigrationSystem::initConfirmationStatus");
        hooks.initPiggyBank = reader("PiggyBankManager::initFromServer");
        hooks.initSpecialOfferChest = reader("ChestSystem::initSpecialOfferChest");
        hooks.initCampaignProgress = reader("CampaignSystem::initCampaignProgress");
        hooks.purgeCampaign = action("CampaignSystem::purge");
        hooks.purgeMigration = action("MigrationSystem::purge");
        hooks.purgePiggyBank = action("PiggyBankManager::purge");
        hooks.purgeChests = action("ChestSystem::purge");
        hooks.purgeDailyLogin = action("DailyLoginSystem::purge");
        hooks.purgeShop = action("ShopSystem::purge");
        hooks.purgeTraining = action("TrainingSystem::purge");
        hooks.purgeClan = action("GDClanSystem::purge");
        hooks.purgeInventory = action("InventorySystem::purge");
        hooks.purgeLeague = action("LeagueSystem::purge");
        hooks.purgeDungeon = action("DungeonSystem::purge");
        hooks.purgeQuests = action("QuestSystem::purge");
        hooks.purgeLiveOps = action("LiveOpsSystem::purge");
        hooks.purgeTopBar = action("TopBar::purge");
        hooks.purgeTutorialPanel = action("TutorialPanel::purge");
        hooks.purgeRoosters = action("RoosterSystem::purge");
        hooks.stopPinging = action("BackgroundNode::stopPinging");
    }

    // The push tags sent, as "name=value".
    std::vector<std::string> pushTags() const {
        // Keeps the order in which the host received the tags. std::get throws if an argument is
        // not a string, so a tag of another type fails the test instead of being skipped.
        std::vector<std::string> tags;
        for (const auto& call : host->getCalls("updatePushServiceTags")) {
            tags.push_back(std::get<std::string>(call.arguments[0]) + "=" +
                           std::get<std::string>(call.arguments[1]));
        }
        return tags;
    }

    // The data is copied with the new document's own allocator, because the reply that owns the
    // original values is destroyed on return.
    static rapidjson::Document loginData() {
        rapidjson::Document reply = fixture("login_reply.json");
        rapidjson::Document data;
        data.CopyFrom(reply["data"], data.GetAllocator());
        return data;
    }

    std::vector<std::string> calls;
    // Compared when a hook runs, so it can be set after recordHooks. Left empty, it matches no
    // reader.
    std::string failingReader;
};

TEST_F(UserSystemTest, LoginReplyFillsThePlayerAndFeedsTheOtherSystemsInOrder) {
    recordHooks();
    ASSERT_TRUE(user()->init(loginData()));

    // The id is 2^32 + 7, so a reader that cut it to 32 bits would yield 7.
    EXPECT_EQ(user()->playerId, 4294967303LL);
    EXPECT_EQ(user()->playerIdText, "4294967303");
    EXPECT_EQ(user()->name, "Rooster King");
    EXPECT_EQ(user()->accessToken, "test-access-token");
    EXPECT_EQ(user()->score, 1450);
    EXPECT_EQ(user()->crowns, 12);
    EXPECT_EQ(user()->level, 7);
    EXPECT_EQ(user()->experience, 340);
    // The server's wallet lists gems first.
    EXPECT_EQ(user()->getCurrency(Currency::Gem), 25);
    EXPECT_EQ(user()->getCurrency(Currency::Gold), 1800);
    EXPECT_EQ(user()->getCurrency(Currency::GoldFeather), 3);
    EXPECT_EQ(user()->getCurrency(Currency::SilverFeather), 2);
    EXPECT_EQ(user()->getCurrency(Currency::BronzeFeather), 1);
    // The fixed device clock plus the hour by which the reply's server time is ahead.
    EXPECT_EQ(user()->getNowTime(), kDeviceNow + 3600);
    EXPECT_EQ(user()->easterEggNextTime, 1700009000);
    EXPECT_FALSE(user()->getIsRage());
    EXPECT_EQ(user()->getFightVariety(), 2);
    EXPECT_TRUE(Galdora::NotificationSystem::getInstance()->getUINotification(2));

    // The order is part of the check: the three ids are handed over before the readers run. The
    // rooster id is 2^53 + 1, which a double can't hold, so passing it through one would end in
    // 992 instead of 993.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "setClanId 88",
                         "setDefaultRoosterId 9007199254740993",
                         "setCurrentDungeonId 3",
                         "TrainingSystem::initTrainingRoomInfo",
                         "InventorySystem::init",
                         "ChestSystem::initFromServer",
                         "LeagueSystem::init",
                         "DailyLoginSystem::setDailyLoginInfo",
                         "MigrationSystem::initConfirmationStatus",
                         "PiggyBankManager::initFromServer",
                         "ChestSystem::initSpecialOfferChest",
                         "CampaignSystem::initCampaignProgress",
                     }));
    EXPECT_EQ(pushTags(), (std::vector<std::string>{"GameCodeName=Zemlora", "GameMarket=128",
                                                    "GamerId=4294967303"}));
}

TEST_F(UserSystemTest, LoginStopsAtTheFirstMalformedStep) {
    recordHooks();
    // This reader is the sixth of the twelve hooks in a full login, so there are steps on both
    // sides of the failure.
    failingReader = "ChestSystem::initFromServer";
    EXPECT_FALSE(user()->init(loginData()));
    // Read before the failing step stays; nothing after it ran.
    EXPECT_EQ(user()->accessToken, "test-access-token");
    EXPECT_EQ(user()->getCurrency(Currency::Gold), 1800);
    EXPECT_EQ(calls.back(), "ChestSystem::initFromServer");
    // Tags, easter egg time and fight variety come after the failing step. The last two therefore
    // keep the values they have before a login, -1 and 4, where the full reply gives 1700009000
    // and 2.
    EXPECT_TRUE(pushTags().empty());
    EXPECT_EQ(user()->easterEggNextTime, -1);
    EXPECT_EQ(user()->getFightVariety(), 4);
}

TEST_F(UserSystemTest, LoginRequiresIdTokenLevelInfoAndAWholeWallet) {
    // Each row spoils one member of a reply that is otherwise accepted. A wallet needs all five
    // amounts, in an array. The easter egg time may be absent, as the next test shows, but text in
    // its place fails the login.
    const std::pair<const char*, const char*> breakages[] = {
        {"id", R"("42")"},
        {"token", "null"},
        {"levelInfo", "[7]"},
        {"wallet", "[25, 1800, 3, 2]"},
        {"wallet", R"({"gems": 25})"},
        {"easterEggNextTime", R"("soon")"},
    };
    for (const auto& [key, value] : breakages) {
        SCOPED_TRACE(std::string(key) + " = " + value);
        // A fresh instance for each row, so nothing read from the row before can influence the
        // result.
        UserSystem::destroyInstance();
        rapidjson::Document data = loginData();
        rapidjson::Document replacement = parse(value);
        // The member must exist in the fixture, since operator[] on a rapidjson object asserts
        // when the name is not found. The copy uses data's allocator, so it doesn't depend on
        // replacement.
        data[key].CopyFrom(replacement, data.GetAllocator());
        EXPECT_FALSE(user()->init(data));
    }
    UserSystem::destroyInstance();
    EXPECT_FALSE(user()->init(parse("[]")));
}

TEST_F(UserSystemTest, OptionalLoginMembersAndTheFightSettings) {
    // Only id, token and levelInfo are well formed here. A name that is a number reads as empty
    // and a crown count that is text as 0; neither fails the login.
    rapidjson::Document data = parse(R"({"id": 5, "token": "t", "levelInfo": [1, 0],
        "name": 17, "crown": "many", "wallet": null, "isRage": null, "fightVariety": 7})");
    // Set beforehand to show that a null wallet leaves the amounts alone instead of clearing them.
    // Contrast the short wallet in the test above, which fails the login.
    user()->gold = 99;
    ASSERT_TRUE(user()->init(data));
    EXPECT_EQ(user()->name, "");
    EXPECT_EQ(user()->crowns, 0);
    EXPECT_EQ(user()->gold, 99);
    EXPECT_EQ(user()->getNowTime(), kDeviceNow);  // no serverTime: the device clock
    // A null rage flag gives true, while the text in the next reply gives false. The variety 7 is
    // not taken over; the result is 4, the same as before any login.
    EXPECT_TRUE(user()->getIsRage());
    EXPECT_EQ(user()->getFightVariety(), 4);

    ASSERT_TRUE(user()->init(parse(R"({"id": 5, "token": "t", "levelInfo": [1, 0],
        "isRage": "yes", "fightVariety": 1})")));
    EXPECT_FALSE(user()->getIsRage());
    EXPECT_EQ(user()->getFightVariety(), 1);
    // The tutorial plays with variety 4 and rage, whatever the server chose.
    user()->setTutorialStep(5);
    EXPECT_TRUE(user()->getIsTutorial());
    EXPECT_EQ(user()->getFightVariety(), 4);
    EXPECT_TRUE(user()->getIsRage());
    // Step 33 is past the tutorial, and the server's variety 1 is back. The tutorial thus
    // overrides what the getters answer and must not overwrite the stored choice.
    user()->setTutorialStep(33);
    EXPECT_FALSE(user()->getIsTutorial());
    EXPECT_EQ(user()->getFightVariety(), 1);
}

TEST_F(UserSystemTest, ServerClockFollowsTheDeviceClockWithTheLoginOffset) {
    // The result is true when the server's time equals the device's, and false for the gaps of
    // 3600 and -120 seconds below. The clock is set in either case.
    EXPECT_TRUE(user()->setGameStartTime(kDeviceNow));
    engine::Clock::advanceSeconds(10);
    EXPECT_EQ(user()->getNowTime(), kDeviceNow + 10);

    // The device is at +10 by now, so the offset becomes 3600. It is measured against the device
    // clock at the moment of the call, and the later advance of 5 seconds carries over.
    EXPECT_FALSE(user()->setGameStartTime(kDeviceNow + 10 + 3600));
    EXPECT_EQ(user()->getNowTime(), kDeviceNow + 10 + 3600);
    engine::Clock::advanceSeconds(5);
    EXPECT_EQ(user()->getNowTime(), kDeviceNow + 15 + 3600);

    // A new server time replaces the offset instead of adding to it: it is now -120, not 3480.
    EXPECT_FALSE(user()->setGameStartTime(kDeviceNow + 15 - 120));
    EXPECT_EQ(user()->getNowTime(), kDeviceNow + 15 - 120);

    // Measured on the server clock, which stands at kDeviceNow - 105: 15 - (-105) leaves 120
    // seconds.
    user()->xpBoosterEnd = kDeviceNow + 15;
    EXPECT_EQ(user()->getXpBoosterRemaining(), 120);
    // This end lies 395 seconds in the past, and the remainder stops at 0 instead of going
    // negative.
    user()->xpBoosterEnd = kDeviceNow - 500;
    EXPECT_EQ(user()->getXpBoosterRemaining(), 0);
}

TEST_F(UserSystemTest, LevelInfoOfAReply) {
    struct Case {
        int levelBefore;
        const char* data;
        bool applied;
        bool pending;
        int level;
        int experience;
        int reward;
    };
    // The first pair holds level and experience, and the second starts with the gem reward. A
    // level-up is pending only when the level changes: 4 to 5 sets it, 5 to 5 doesn't, though the
    // reward is stored both times. A reply with either pair missing or too short changes nothing,
    // even when the level pair itself is complete, as in the fifth row.
    const Case cases[] = {
        {4, R"({"playerLevelInfo": [[5, 120], [30, 0]]})", true, true, 5, 120, 30},
        {5, R"({"playerLevelInfo": [[5, 120], [30, 0]]})", true, false, 5, 120, 30},
        {4, R"({"playerLevelInfo": null})", false, false, 4, 0, 0},
        {4, R"({})", false, false, 4, 0, 0},
        {4, R"({"playerLevelInfo": [[5, 120], [30]]})", false, false, 4, 0, 0},
        {4, R"({"playerLevelInfo": [[5]]})", false, false, 4, 0, 0},
        {4, R"({"playerLevelInfo": [5, 120]})", false, false, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Starts experience, reward and the pending flag from their defaults, so the rejected rows
        // can expect 0 and false.
        UserSystem::destroyInstance();
        user()->level = c.levelBefore;
        EXPECT_EQ(user()->setPlayerLevelInfo(parse(c.data)), c.applied);
        EXPECT_EQ(user()->levelUpPending, c.pending);
        EXPECT_EQ(user()->level, c.level);
        EXPECT_EQ(user()->experience, c.experience);
        EXPECT_EQ(user()->levelUpGemReward, c.reward);
    }
}

TEST_F(UserSystemTest, WalletUpdateReportsTheGemAndGoldChange) {
    const auto* analytics = Galdora::AnalyticsService::getInstance();
    // The only change is 4 gold feathers. Events cover gems and gold, so none is reported, yet the
    // new wallet is still stored, gems first and bronze feathers last.
    user()->updateWallet(parse(R"({"walletChange": [0, 0, 4, 0, 0], "wallet": [1, 2, 3, 4, 5]})"),
                         EGAItemTypes::skipTIME, EGAItemId::itemRepair, true);
    EXPECT_TRUE(analytics->getResourceEvents().empty());
    EXPECT_EQ(user()->getCurrency(Currency::Gem), 1);
    EXPECT_EQ(user()->getCurrency(Currency::BronzeFeather), 5);
    // Taking over a wallet from the server leaves this flag alone; decreaseCurrency is what sets
    // it.
    EXPECT_FALSE(user()->walletChanged);

    // The last argument decides about reporting. With false, the same reply that yields two events
    // below yields none.
    user()->updateWallet(parse(R"({"walletChange": [10, -50, 0, 0, 0]})"),
                         EGAItemTypes::upgradeITEM, EGAItemId::cardUpgrade3, false);
    EXPECT_TRUE(analytics->getResourceEvents().empty());

    ASSERT_TRUE(user()->updateWallet(parse(R"({"walletChange": [10, -50, 0, 0, 0]})"),
                                     EGAItemTypes::upgradeITEM, EGAItemId::cardUpgrade3, true));
    // The sign of the change picks the flow: +10 gems is a source, -50 gold a sink, and the amount
    // keeps its sign.
    EXPECT_EQ(analytics->getResourceEvents(),
              (std::vector<ResourceEvent>{
                  {ResourceFlowType::Source, "GEM", 10, "upgradeITEM", "cardUpgrade3"},
                  {ResourceFlowType::Sink, "GOLD", -50, "upgradeITEM", "cardUpgrade3"},
              }));
    EXPECT_EQ(user()->getCurrency(Currency::Gem), 1);  // no "wallet": unchanged
}

TEST_F(UserSystemTest, MalformedWalletLeavesTheWalletAndReportsNothing) {
    // The whole reply has to be checked before anything is written or reported. The first and
    // third rows carry valid changes beside a bad wallet, the second a valid wallet beside a short
    // change list. In the last row 3000000000 exceeds the largest int, 2147483647.
    const char* const replies[] = {
        R"({"walletChange": [10, -50, 0, 0, 0], "wallet": [100, 200, 1]})",
        R"({"walletChange": [10, -50], "wallet": [100, 200, 1, 2, 3]})",
        R"({"walletChange": [10, -50, 0, 0, 0], "wallet": [100, "200", 1, 2, 3]})",
        R"({"wallet": [100, 200, 1, 2, 3000000000]})",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        // Values that occur nowhere in the replies, so even a partly written wallet would show.
        user()->gems = 7;
        user()->gold = 8;
        user()->bronzeFeathers = 9;
        EXPECT_FALSE(
            user()->updateWallet(parse(reply), EGAItemTypes::reward, EGAItemId::questReward, true));
        EXPECT_EQ(user()->gems, 7);
        EXPECT_EQ(user()->gold, 8);
        EXPECT_EQ(user()->bronzeFeathers, 9);
    }
    EXPECT_TRUE(Galdora::AnalyticsService::getInstance()->getResourceEvents().empty());
    // A reply that isn't an object counts as having nothing to update and succeeds, unlike a
    // wallet that is present but malformed.
    EXPECT_TRUE(
        user()->updateWallet(parse("[1]"), EGAItemTypes::reward, EGAItemId::questReward, true));
}

TEST_F(UserSystemTest, WalletByCurrency) {
    user()->gems = 10;
    user()->gold = 20;
    user()->goldFeathers = 30;
    user()->silverFeathers = 40;
    user()->bronzeFeathers = 50;
    struct Case {
        Currency currency;
        int amount;
        const char* icon;
    };
    // RealMoney and Any have no amount in the wallet: they read 0 and stay 0 after a decrease,
    // though the change flag is set for them too.
    const Case cases[] = {
        {Currency::RealMoney, 0, "CA_Money.png"},
        {Currency::Gem, 10, "CA_Gem.png"},
        {Currency::Gold, 20, "CA_Gold.png"},
        {Currency::GoldFeather, 30, ""},
        {Currency::SilverFeather, 40, ""},
        {Currency::BronzeFeather, 50, ""},
        {Currency::Any, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.currency));
        EXPECT_EQ(user()->getCurrency(c.currency), c.amount);
        EXPECT_EQ(UserSystem::getIconForCurrency(c.currency), c.icon);
        // Cleared for each row, so that the flag proves this row's own decrease.
        user()->walletChanged = false;
        user()->decreaseCurrency(3, c.currency);
        EXPECT_TRUE(user()->walletChanged);
        EXPECT_EQ(user()->getCurrency(c.currency), c.amount == 0 ? 0 : c.amount - 3);
    }
    // A negative price adds: the loop left 10 - 3 = 7 gems, and 7 + 5 gives 12.
    user()->decreaseCurrency(-5, Currency::Gem);
    EXPECT_EQ(user()->gems, 12);
    // A price from a reply never wraps the wallet around.
    user()->decreaseCurrency(-2147483647 - 1, Currency::Gem);
    EXPECT_EQ(user()->gems, 2147483647);
    user()->gold = -2147483647;
    user()->decreaseCurrency(2147483647, Currency::Gold);
    EXPECT_EQ(user()->gold, -2147483647 - 1);
}

TEST_F(UserSystemTest, SkipCostsRoundUpInSinglePrecision) {
    loadConfig({{"slotSkipTime", 600}, {"repairSkipTime", 1}, {"trainSkiPrice", 0}});
    // With 600 seconds to a gem, 3600 seconds cost exactly 6 and one second more already costs 7.
    // Any started gem is charged in full, but 0 seconds cost nothing.
    EXPECT_EQ(user()->getChestSkipGemCost(3601), 7);
    EXPECT_EQ(user()->getChestSkipGemCost(3600), 6);
    EXPECT_EQ(user()->getChestSkipGemCost(1), 1);
    EXPECT_EQ(user()->getChestSkipGemCost(0), 0);
    // 16777217 seconds is 16777216 in single precision.
    EXPECT_EQ(user()->getRepairSkipGemCost(16777217), 16777216);
    // A divisor of 0 skips a gem a second: never free, never undefined.
    EXPECT_EQ(user()->getTrainSkipGemCost(90), 90);
    EXPECT_EQ(user()->getTrainSkipGemCost(0), 0);

    // A negative divisor is treated like 0, a gem a second; dividing 45 by -30 would make the cost
    // negative.
    loadConfig({{"slotSkipTime", -30}});
    EXPECT_EQ(user()->getChestSkipGemCost(45), 45);
    // Before any configuration the divisors read 0.
    Galdora::GameConfigs::destroyInstance();
    EXPECT_EQ(user()->getRepairSkipGemCost(12), 12);
}

TEST_F(UserSystemTest, EasterEggCounterRechargesFromTheConfiguration) {
    user()->startNextEasterCounter();
    // Without a configuration the wait is 5 seconds. With one, the minutes are converted: 3 x 60 =
    // 180.
    EXPECT_EQ(user()->easterEggNextTime, kDeviceNow + 5);
    loadConfig();  // "easterEggsRechargeTime" 3 minutes
    user()->startNextEasterCounter();
    EXPECT_EQ(user()->easterEggNextTime, kDeviceNow + 180);
}

TEST_F(UserSystemTest, LevelTableFromTheConfiguration) {
    // Keys are read by their leading number: "2 " is level 2 again and replaces 100 with 150, and
    // "x" becomes level 0. Fractions are cut off, so 2500.7 gives 2500, and the text "300" is not
    // taken, which leaves level 3 at 0.
    ASSERT_TRUE(user()->initPlayerLevelXp(
        parse(R"({"1": 0, "2": 100, "10": 2500.7, "x": 5, "3": "300", "2 ": 150})")));
    EXPECT_EQ(user()->getPlayerLevelXp(2), 150);
    EXPECT_EQ(user()->getPlayerLevelXp(10), 2500);
    EXPECT_EQ(user()->getPlayerLevelXp(0), 5);
    EXPECT_EQ(user()->getPlayerLevelXp(3), 0);
    // The highest level in the table, not the number of its entries.
    EXPECT_EQ(user()->getMaxPlayerLevel(), 10);
    // A new table replaces the old one, so nothing of the earlier levels remains.
    user()->initPlayerLevelXp(parse("{}"));
    EXPECT_EQ(user()->getMaxPlayerLevel(), 0);
}

TEST_F(UserSystemTest, BaseInfoSetsLoaded) {
    recordHooks();
    EXPECT_FALSE(user()->loaded);
    ASSERT_TRUE(user()->initConfig(parse(R"({"config": {"onlineFightEndTime": 1700500000}})")));
    EXPECT_TRUE(user()->loaded);
    EXPECT_EQ(user()->onlineFightEndTime, 1700500000);
    EXPECT_EQ(calls, (std::vector<std::string>{"LeagueSystem::init"}));

    UserSystem::destroyInstance();
    // Unlike the login, the base configuration succeeds even with this reader set to throw, and a
    // null reply is accepted too.
    failingReader = "LeagueSystem::init";
    EXPECT_TRUE(user()->initConfig(parse(R"({"config": {}})")));
    EXPECT_TRUE(user()->initConfig(parse("null")));
    EXPECT_TRUE(user()->loaded);
}

TEST_F(UserSystemTest, LogoutPurgesInOrderAndReturnsToTheLoadingScene) {
    recordHooks();
    engine::Director* director = engine::Director::getInstance();
    // Two scenes are stacked, so that the size of 1 at the end shows that logout replaces the
    // whole stack and not just the top scene.
    director->runWithScene(engine::Scene::create());
    director->pushScene(engine::Scene::create());
    engine::FrameDriver frames;
    frames.tick();
    // The hook hands out a bare pointer; this reference keeps the scene alive for the comparison
    // at the end.
    engine::RefPtr<engine::Scene> loading = engine::Scene::create();
    Galdora::ServiceHooks::get().createLoadingScene = [&] {
        calls.push_back("LoadingScene::createScene");
        return loading.get();
    };
    Galdora::SoundManager::setMusicVolume(100);
    Galdora::SoundManager::playMusic("music/map.mp3");

    // Fills in state of every kind that the checks after logout expect to be reset, so that none
    // of them passes merely on a default.
    ASSERT_TRUE(user()->init(loginData()));
    user()->initConfig(parse("{}"));
    user()->setTutorialStep(3);
    user()->walletChanged = true;
    user()->resourceCollectRequested = true;
    Galdora::NotificationSystem::getInstance()->setMapBuildingNotification(2, true);
    // Drops the names recorded during login, leaving the list to logout alone.
    calls.clear();

    user()->logout();
    // The stores stay until the running scenes have left at the end of the frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"LoadingScene::createScene",
                                               "BackgroundNode::stopPinging"}));
    EXPECT_EQ(user()->getCurrency(Currency::Gold), 1800);
    frames.tick();
    // The shop is purged twice, first of all and again after the daily login, and both calls
    // belong to the expected order.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "LoadingScene::createScene",
                         "BackgroundNode::stopPinging",
                         "ShopSystem::purge",
                         "CampaignSystem::purge",
                         "MigrationSystem::purge",
                         "PiggyBankManager::purge",
                         "ChestSystem::purge",
                         "DailyLoginSystem::purge",
                         "ShopSystem::purge",
                         "TrainingSystem::purge",
                         "GDClanSystem::purge",
                         "InventorySystem::purge",
                         "LeagueSystem::purge",
                         "DungeonSystem::purge",
                         "QuestSystem::purge",
                         "LiveOpsSystem::purge",
                         "TopBar::purge",
                         "TutorialPanel::purge",
                         "RoosterSystem::purge",
                     }));
    EXPECT_TRUE(Galdora::NotificationSystem::getInstance()->getMapBuildingsNotification().empty());
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    auto* store = engine::KeyValueStore::getInstance();
    // For the second key the default passed is true, so reading false proves that the value was
    // really stored.
    EXPECT_TRUE(store->getBoolForKey("HasFailedLogin"));
    EXPECT_FALSE(store->getBoolForKey("FirstLaunch", true));

    EXPECT_EQ(user()->getCurrency(Currency::Gold), 0);
    EXPECT_EQ(user()->level, 0);
    EXPECT_FALSE(user()->getIsTutorial());
    EXPECT_FALSE(user()->loaded);
    EXPECT_FALSE(user()->walletChanged);
    EXPECT_FALSE(user()->resourceCollectRequested);
    EXPECT_EQ(user()->easterEggNextTime, -1);
    EXPECT_EQ(user()->getFightVariety(), 4);
    // The hour of server offset from the login is gone as well.
    EXPECT_EQ(user()->getNowTime(), kDeviceNow);
    // Who the player was stays until the next login.
    EXPECT_EQ(user()->accessToken, "test-access-token");
    EXPECT_EQ(user()->experience, 340);
    EXPECT_EQ(director->getRunningScene(), loading.get());
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

TEST_F(UserSystemTest, LogoutWithoutALoadingSceneStaysWhereItIs) {
    recordHooks();
    user()->setTutorialStep(3);
    // No frame is run here: without a scene to switch to, the purges happen inside logout itself.
    user()->logout();
    EXPECT_EQ(calls.back(), "RoosterSystem::purge");
    EXPECT_FALSE(user()->getIsTutorial());
}

TEST_F(UserSystemTest, FirstLaunchDefaultsAreWrittenOnce) {
    recordHooks();
    auto* store = engine::KeyValueStore::getInstance();
    Galdora::UserDataStorage::firstTimeDefaults();
    EXPECT_TRUE(store->getBoolForKey("HasFailedLogin"));
    EXPECT_EQ(store->getIntegerForKey("SoundPercentage"), 100);
    EXPECT_EQ(store->getIntegerForKey("MusicPercentage"), 100);
    // Asked with the default true, so only a stored false passes; this stored value is what marks
    // the first launch as done.
    EXPECT_FALSE(store->getBoolForKey("FirstLaunch", true));
    EXPECT_TRUE(store->getBoolForKey("TutorialEnabled"));
    EXPECT_EQ(calls.front(), "ShopSystem::purge");

    // The next launch writes none of them.
    store->setBoolForKey("HasFailedLogin", false);
    // Values that differ from the defaults, so a second round of writing would show.
    store->setIntegerForKey("SoundPercentage", 40);
    store->setBoolForKey("TutorialEnabled", false);
    // Acts as an app restart: the values have to come back from what was saved. The pointer held
    // so far is dead after this, which is why store is fetched again below.
    engine::KeyValueStore::destroyInstance();
    calls.clear();
    Galdora::UserDataStorage::firstTimeDefaults();
    store = engine::KeyValueStore::getInstance();
    EXPECT_FALSE(store->getBoolForKey("HasFailedLogin"));
    EXPECT_EQ(store->getIntegerForKey("SoundPercentage"), 40);
    EXPECT_FALSE(store->getBoolForKey("TutorialEnabled"));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
