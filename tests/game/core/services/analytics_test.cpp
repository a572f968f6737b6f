/*
 * Checks the path from a game event to the two services that record it. Named events go through a
 * table and the build settings to a token for the attribution service, and both depend on the
 * edition. Changes of gems, gold and cards become resource events in the analytics service. Both
 * services are singletons that gather events, so the loops destroy the one they read before each
 * case. Options must be loaded and the wrapper initialized before events count.
 */
#include <gtest/gtest.h>

#include "game/core/services/analytics_service.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/attribution_service.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/services_test.h"

namespace {

using Galdora::AnalyticsService;
using Galdora::AnalyticsWrapper;
using Galdora::AttributionEvent;
using Galdora::AttributionService;
using Galdora::EGAItemId;
using Galdora::EGAItemTypes;
using Galdora::GameAnalyticsHelper;
using Galdora::ResourceEvent;
using Galdora::ResourceFlowType;

class AnalyticsTest : public services_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ASSERT_TRUE(Galdora::BuildSettings::getInstance()->loadFromFile(
            testing_support::fixturePath("game/analytics_build_settings.json")));
    }
    static void startAs(const std::string& flavor) {
        loadOptions("en", flavor);
        AnalyticsWrapper::initialize();
    }
    static std::vector<AttributionEvent> sentEvents() {
        return AttributionService::getInstance()->getEvents();
    }
    // The reference points into the current service instance and dies with it, so fetch it again
    // after destroyInstance instead of keeping it.
    static const std::vector<ResourceEvent>& resourceEvents() {
        return AnalyticsService::getInstance()->getResourceEvents();
    }
};

TEST_F(AnalyticsTest, InitializeStartsBothServicesWithTheEditionsAppToken) {
    for (const auto& [flavor, appToken] :
         {std::pair{"global", "app0token000"}, std::pair{"iran", "app1token111"}}) {
        SCOPED_TRACE(flavor);
        // A new instance makes the second edition start from nothing, so its app token can't be
        // left over from the first. The analytics service is kept, as its game key is the same for
        // both.
        AttributionService::destroyInstance();
        startAs(flavor);
        const AttributionService* attribution = AttributionService::getInstance();
        EXPECT_EQ(attribution->getAppToken(), appToken);
        EXPECT_EQ(attribution->getEnvironment(), "production");
        EXPECT_TRUE(attribution->isEventBufferingEnabled());
        EXPECT_TRUE(attribution->isStarted());
        EXPECT_TRUE(AnalyticsService::getInstance()->isInitialized());
        EXPECT_EQ(AnalyticsService::getInstance()->getGameKey(), "test-game-key");
    }
    AnalyticsWrapper::onPause();
    EXPECT_TRUE(AttributionService::getInstance()->isPaused());
    AnalyticsWrapper::onResume();
    EXPECT_FALSE(AttributionService::getInstance()->isPaused());
}

TEST_F(AnalyticsTest, NamesMapToTheTokensOfTheCurrentEdition) {
    struct Case {
        const char* flavor;
        const char* name;
        const char* token;  // empty: nothing is sent
    };
    // A name must pass two steps: it has to be in the current edition's table, and the settings
    // must hold a token for it that isn't empty. So "buy_gem" gives "g0bgem" or "g1bgem" depending
    // on the edition, and a failure at either step sends nothing.
    const Case cases[] = {
        {"global", "buy_gem", "g0bgem"},
        {"iran", "buy_gem", "g1bgem"},
        {"global", "login_succeded", "g0logn"},
        {"iran", "login_successful", "i1logn"},
        {"iran", "purchase_gem1", "i1pgm1"},
        // A name of the other edition's table, even with a token among the settings.
        {"global", "login_successful", ""},
        {"iran", "clan_create", ""},
        // A name of the table without a token in the settings, or with an empty one.
        {"global", "levelup_12", ""},
        {"global", "repair_skip", ""},
        {"global", "", ""},
        {"global", "no_such_event", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flavor) + " '" + c.name + "'");
        AttributionService::destroyInstance();
        startAs(c.flavor);
        AnalyticsWrapper::trackEvent(c.name);
        // The first character of an empty token is the terminating zero, so such a row expects no
        // events. Other rows expect one event without revenue.
        const std::vector<AttributionEvent> expected =
            *c.token ? std::vector<AttributionEvent>{{c.token, std::nullopt}}
                     : std::vector<AttributionEvent>{};
        EXPECT_EQ(sentEvents(), expected);
    }
}

TEST_F(AnalyticsTest, RevenueTravelsWithItsEventAndNothingIsSentBeforeStart) {
    loadOptions("en", "iran");
    // Events before the start are dropped, not queued: this "buy_gem" does not turn up after
    // initialize() either, where the list holds only the one with revenue.
    AnalyticsWrapper::trackEvent("buy_gem");
    GameAnalyticsHelper::getInstance()->addResourceEvent(5, 0, EGAItemTypes::reward,
                                                         EGAItemId::questReward, 0);
    EXPECT_TRUE(sentEvents().empty());
    EXPECT_TRUE(resourceEvents().empty());

    AnalyticsWrapper::initialize();
    AnalyticsWrapper::trackRevenueEvent("buy_gem", "IRR", 125000.5);
    // This name gives no event in this edition, and its revenue is dropped with it rather than
    // sent alone.
    AnalyticsWrapper::trackRevenueEvent("buy_package", "IRR", 10);
    EXPECT_EQ(
        sentEvents(),
        (std::vector<AttributionEvent>{{"g1bgem", AttributionEvent::Revenue{125000.5, "IRR"}}}));
}

TEST_F(AnalyticsTest, ResourceEventsCarrySignAndNames) {
    struct Case {
        int gems;
        int gold;
        int itemType;
        int itemId;
        int cards;
        std::vector<ResourceEvent> sent;
    };
    // Gems, gold and cards each give their own event, gems before gold, and a zero amount gives
    // none. A negative amount becomes a Sink and keeps its sign, as with -30 gems; negative cards
    // send nothing. Pairs such as 18 and 44 still send their event, with both names as "NONE",
    // while 0 and 0 are ordinary values with names.
    const Case cases[] = {
        {-30, 0, 8, 38, 0, {{ResourceFlowType::Sink, "GEM", -30, "skipTIME", "itemRepair"}}},
        {10,
         -50,
         11,
         29,
         0,
         {{ResourceFlowType::Source, "GEM", 10, "upgradeITEM", "cardUpgrade1"},
          {ResourceFlowType::Sink, "GOLD", -50, "upgradeITEM", "cardUpgrade1"}}},
        {0, 0, 20, 49, 3, {{ResourceFlowType::Source, "CARD", 3, "cards", "legendaryCard"}}},
        {0, 0, 20, 46, -2, {}},
        {0, 0, 8, 38, 0, {}},
        {0, 7, 22, 51, 0, {{ResourceFlowType::Source, "GOLD", 7, "NONE", "NONE"}}},
        {0, 7, 18, 44, 0, {{ResourceFlowType::Source, "GOLD", 7, "NONE", "NONE"}}},
        {0, 7, -1, 45, 0, {{ResourceFlowType::Source, "GOLD", 7, "NONE", "NONE"}}},
        {0, 7, 17, 43, 0, {{ResourceFlowType::Source, "GOLD", 7, "promotionREWARD", "training"}}},
        {0, 7, 0, 0, 0, {{ResourceFlowType::Source, "GOLD", 7, "hardCURRENCY", "gemConvert"}}},
    };
    startAs("global");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gems) + " " + std::to_string(c.gold) + " type " +
                     std::to_string(c.itemType) + " id " + std::to_string(c.itemId));
        AnalyticsService::destroyInstance();
        // The service is started directly, without the wrapper, which gives each row an empty
        // event list.
        AnalyticsService::getInstance()->initialize("key", "secret");
        GameAnalyticsHelper::getInstance()->addResourceEvent(
            c.gems, c.gold, static_cast<EGAItemTypes>(c.itemType), static_cast<EGAItemId>(c.itemId),
            c.cards);
        EXPECT_EQ(resourceEvents(), c.sent);
    }
}

TEST_F(AnalyticsTest, CardEventsByTheItemsRarity) {
    startAs("global");
    // The game looks up an item's rarity through this hook. Returning the id itself lets the test
    // choose a rarity by its item number, and nullopt stands for an item that has none.
    Galdora::ServiceHooks::get().cardRarityOfItem = [](int itemId) -> std::optional<int> {
        if (itemId >= 100) {
            return std::nullopt;  // no rooster shop item
        }
        return itemId;  // the test's items have their rarity as id
    };
    // Seven calls give four events: 1, 2, 4 and 8 name the common, rare, epic and legendary card.
    // 16 and 0 match no rarity and 100 has none, so these three are skipped without an event.
    for (int item : {1, 2, 4, 8, 16, 0, 100}) {
        GameAnalyticsHelper::getInstance()->cardsResourceEvent(item, 5);
    }
    std::vector<std::string> ids;
    for (const ResourceEvent& event : resourceEvents()) {
        EXPECT_EQ(event.currency, "CARD");
        EXPECT_EQ(event.itemType, "cards");
        EXPECT_EQ(event.amount, 5);
        ids.push_back(event.itemId);
    }
    EXPECT_EQ(ids,
              (std::vector<std::string>{"commonCard", "rareCard", "epicCard", "legendaryCard"}));
}

}  // namespace
