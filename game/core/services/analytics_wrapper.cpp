/*
 * Decides which named events reach the attribution service, and starts that service and the
 * analytics service. Initialization picks the edition, reads a token for each event name of that
 * edition from the build settings and keeps the non-empty ones in a shared table. The tracking
 * calls then look their name up in that table: a name with a token is sent as that token, and a
 * name without one is dropped silently. Initialization therefore has to run before events are
 * tracked.
 */
#include "game/core/services/analytics_wrapper.h"

#include "game/core/data/build_settings.h"
#include "game/core/data/game_options.h"
#include "game/core/services/analytics_service.h"
#include "game/core/services/attribution_service.h"

namespace Galdora {

namespace {

// Names of both editions (each edition has its own token for them).
const char* const kSharedNames[] = {
    "buy_consumable", "buy_gem",    "buy_gold",   "buy_package", "login_failed",
    "tutorial_1",     "tutorial_2", "tutorial_3", "tutorial_4",  "repair_skip",
};

// Names of the flavour-0 edition only.
const char* const kFlavour0Names[] = {
    "buy_actionpoint",
    "buy_armor",
    "buy_easteregg",
    "buy_slot",
    "buy_weapon",
    "buy_xpbooster",
    "clan_create",
    "clan_war_start",
    "gem_purchase",
    "levelup_12",
    "levelup_16",
    "levelup_25",
    "levelup_40",
    "levelup_60",
    "login_succeded",
    "quest_claim_daily_1",
    "quest_claim_daily_2",
    "quest_claim_daily_3",
    "quest_claim_daily_4",
    "quest_claim_daily_5",
    "quest_claim_special_1",
    "quest_claim_special_2",
    "quest_claim_special_3",
    "quest_claim_special_4",
    "quest_claim_special_5",
    "revenue_event",
    "tournament_join_type_0",
    "tournament_join_type_1",
    "tournament_join_type_2",
    "tournament_join_type_3",
    "tournament_join_type_4",
    "tournament_join_type_5",
    "levelup",
    "tutorial_0",
    "tutorial_5",
    "tutorial_6",
    "login_failed_known_exception",
    "login_failed_timeout_exception",
    "login_failed_internal_exception",
    "login_failed_unknown_exception",
    "login_failed_unreachable_exception",
    "login_failed_authentication_exception",
    "login_failed_parse_exception",
    "login_failed_other_exception",
    "repair_instant",
    "repair_normal",
    "item_sell",
    "fight_initiate_arena",
    "fight_initiate_campaign",
    "fight_initiate_clan",
    "fight_initiate_friend",
    "fight_initiate_leaderboard",
    "fight_initiate_league",
    "fight_initiate_replay",
    "fight_initiate_revenge",
    "fight_initiate_tournament",
    "ui_top_roosters",
    "ui_my_league",
    "ui_top_clans",
    "ui_clan_events",
    "ui_top_users_tournament",
    "ui_treasury_clan_event",
    "ui_treasury_clan_war",
    "ui_treasury_tournament",
    "ui_inbox_messages",
    "ui_inbox_reports",
    "ui_inbox_news",
    "ui_friend_list",
    "friend_add",
    "tournament_claim",
    "clan_claim_war",
    "clan_claim_event",
    "rooster_customize",
    "send_message_clan",
    "send_message_user",
    "clan_chat_send_message",
    "email_verification",
    "rooster_add_race_1",
    "rooster_add_race_2",
    "rooster_add_race_3",
    "rooster_add_race_4",
    "security_items_cache_integrity",
    "quest_claim_daily_6",
    "quest_claim_daily_7",
    "quest_claim_special_6",
    "quest_claim_special_7",
    "quest_claim_special_8",
    "quest_claim_special_9",
    "feather_purchase",
    "one_time_offer_purchase",
    "ad_view_try",
    "ad_view_failed",
    "ad_view_succeeded",
    "piggy_bank_purchase",
    "username_change",
    "roostername_change",
};

// Names of the flavour-1 edition only.
const char* const kFlavour1Names[] = {
    "buy_chest",
    "chest_open",
    "chest_skip",
    "chest_activate",
    "buy_item",
    "fight_arena_begin",
    "fight_arena_end",
    "fight_campaign_begin",
    "fight_campaign_end",
    "levelup_rooster",
    "levelup_user",
    "login_successful",
    "repair_start",
    "item_upgrade",
    "league_promotion_claim",
    "training_claim",
    "training_skip",
    "training_start",
    "training_upgrade",
    "buy_rooster",
    "daily_chain_claim",
    "daily_login_claim",
    "dungeon_complete_general",
    "dungeon_complete_special",
    "dungeon_register_general",
    "dungeon_register_special",
    "rooster_edit",
    "buy_from_deals",
    "quest_complete_1",
    "quest_complete_2",
    "quest_complete_3",
    "quest_complete_4",
    "quest_complete_5",
    "quest_complete_6",
    "quest_complete_7",
    "quest_complete_8",
    "shop_chests_page_view",
    "purchase_chest_1",
    "purchase_chest_2",
    "purchase_chest_3",
    "shop_items_page_view",
    "single_purchase",
    "bulk_purchase",
    "newItem_purchase",
    "shop_consumables_page_view",
    "consumable_1",
    "consumable_2",
    "consumable_3",
    "consumable_4",
    "consumable_5",
    "consumable_6",
    "consumable_7",
    "shop_easterEggs_page_view",
    "first_egg",
    "second_egg",
    "third_egg",
    "forth_egg",
    "fifth_egg",
    "sixth_egg",
    "shop_resources_page_view",
    "purchase_gem1",
    "purchase_gem2",
    "purchase_gem3",
    "purchase_gem4",
    "purchase_gem5",
    "purchase_gem6",
    "purchase_gold1",
    "purchase_gold2",
    "purchase_gold3",
    "slots_page_view",
    "training_room_page_view",
    "dungeons_page_view",
    "dungeon_general_retry",
    "dungeon_special_retry",
    "boolean_dungeon_fight_consumable",
    "dungeon_general_quit",
    "dungeon_special_quit",
    "specialOffer_view",
    "specialOffer_purchase",
    "clan_map_page_view",
    "clan_war_request",
    "clan_war_entrance",
    "clan_war_reward",
    "clan_faction_reward",
};

// Taking the array by reference lets the compiler deduce its length N, so a list can grow without
// a separate count. A listed name has effect only if the build settings hold a token for it, so a
// new event needs both.
template <size_t N>
void addNames(const char* const (&names)[N], int flavour) {
    const BuildSettings* settings = BuildSettings::getInstance();
    for (const char* name : names) {
        std::string token =
            settings->getAnalyticsToken(AnalyticsWrapper::eventTokenSetting(flavour, name));
        // Empty tokens stay out of the table, so a name without one is treated like an unknown
        // name.
        if (!token.empty()) {
            AnalyticsWrapper::eventTokenTable[name] = std::move(token);
        }
    }
}

}  // namespace

void AnalyticsWrapper::initialize() {
    // Any flavour other than 1 counts as 0, so a value of 2 uses the flavour-0 names and settings.
    // The same number picks the name list and goes into the setting names, which keeps the two in
    // step.
    const int flavour = GameOptions::getInstance()->getFlavor() == 1 ? 1 : 0;
    // Without this, a second call after a flavour change would keep tokens of the previous
    // edition.
    eventTokenTable.clear();
    addNames(kSharedNames, flavour);
    // Names of the other edition get no entry: with flavour 1, "levelup" has no token and tracking
    // it sends nothing.
    if (flavour == 1) {
        addNames(kFlavour1Names, flavour);
    } else {
        addNames(kFlavour0Names, flavour);
    }

    const BuildSettings* settings = BuildSettings::getInstance();
    // The analytics service records events only once this has run. Both keys are read under the
    // same names for either flavour, unlike the app token below.
    AnalyticsService::getInstance()->initialize(settings->getAnalyticsToken("analyticsGameKey"),
                                                settings->getAnalyticsToken("analyticsSecretKey"));
    AttributionService* attribution = AttributionService::getInstance();
    // Token, environment and buffering are all set before the start call, so they are in place
    // when the service starts.
    attribution->configure(settings->getAnalyticsToken(appTokenSetting(flavour)),
                           AttributionService::kProductionEnvironment);
    attribution->setEventBufferingEnabled(true);
    attribution->start();
}

// Sends the event without revenue. An unknown name is no error: tokenFor returns an empty string
// and nothing goes out.
void AnalyticsWrapper::trackEvent(const std::string& name) {
    std::string token = tokenFor(name);
    if (!token.empty()) {
        AttributionService::getInstance()->trackEvent({std::move(token), std::nullopt});
    }
}

// Works as trackEvent does, with the money attached. Revenue takes the amount before the currency,
// the reverse of the parameters here, and the amount is passed on unscaled.
void AnalyticsWrapper::trackRevenueEvent(const std::string& name, const std::string& currency,
                                         double amount) {
    std::string token = tokenFor(name);
    if (!token.empty()) {
        AttributionService::getInstance()->trackEvent(
            {std::move(token), AttributionEvent::Revenue{amount, currency}});
    }
}

void AnalyticsWrapper::onPause() {
    AttributionService::getInstance()->onPause();
}

void AnalyticsWrapper::onResume() {
    AttributionService::getInstance()->onResume();
}

// Each edition has its own app token: flavour 1 reads "attributionAppToken1".
std::string AnalyticsWrapper::appTokenSetting(int flavour) {
    return "attributionAppToken" + std::to_string(flavour);
}

// Flavour 0 and "buy_gem" give "attributionEvent0.buy_gem", flavour 1 gives
// "attributionEvent1.buy_gem", so a shared name can carry a different token in each edition. A
// change of this format needs the same change in the build settings' names.
std::string AnalyticsWrapper::eventTokenSetting(int flavour, const std::string& name) {
    return "attributionEvent" + std::to_string(flavour) + "." + name;
}

std::string AnalyticsWrapper::tokenFor(const std::string& name) {
    // Uses find because operator[] would add an empty entry for each unknown name. Both tracking
    // methods test for the empty string that a miss returns.
    const auto it = eventTokenTable.find(name);
    return it == eventTokenTable.end() ? std::string() : it->second;
}

}  // namespace Galdora
