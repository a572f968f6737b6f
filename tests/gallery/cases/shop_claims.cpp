#include <rapidjson/document.h>

#include <string>

#include "engine/net/scripted_http_transport.h"
#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/shop/claims/claim_panel.h"
#include "game/shop/claims/daily_login_panel.h"
#include "game/shop/claims/live_ops_popup.h"
#include "game/shop/claims/quest_panel.h"
#include "game/shop/claims/treasury_panel.h"
#include "game/shop/daily_login_system.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/quest_system.h"

namespace {

using gallery::GallerySession;
using Reply = engine::ScriptedHttpTransport::Reply;

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    return document;
}

// Thirty days of rewards (gems, gold, a chest every seventh day, feathers), the player on day
// `position`, the day claimable, the chain at `iteration` of 3.
void fillDailyLogin(int position, int iteration) {
    std::string days = "{";
    for (int i = 1; i <= 30; ++i) {
        const char* kind = i % 7 == 0   ? "chest"
                           : i % 3 == 0 ? "gold"
                           : i % 5 == 0 ? "goldFeather"
                                        : "gem";
        const int amount = i % 7 == 0 ? 2 : i * 10;
        days += (i > 1 ? ", \"" : "\"") + std::to_string(i) + "\": {\"" + kind +
                "\": " + std::to_string(amount) + "}";
    }
    Galdora::DailyLoginSystem* system = Galdora::DailyLoginSystem::getInstance();
    system->initDailyRewards(parse(days + "}"));
    system->initDailyChainRewards(parse(R"({"1": {"gold": 300, "iteration": 3}})"), 0.25f);
    const int64_t now = Galdora::UserSystem::getInstance()->getNowTime();
    system->setDailyLoginInfo(parse(R"({"dailyInteractions": [[)" + std::to_string(position) +
                                    ", " + std::to_string(now - 10) + "], [0, " +
                                    std::to_string(iteration) + "]]}"));
}

engine::Node* dailyLogin(GallerySession& s, int position, int iteration) {
    fillDailyLogin(position, iteration);
    return s.pushPopup(Galdora::DailyLoginPanel::create());
}

const bool shopClaimsRegistered = gallery::registerCases({
    // Day 5 to claim (green), days 1 to 4 ticked, the chain at one of three.
    {"shop/daily_login_panel",
     [](GallerySession& s) -> engine::Node* { return dailyLogin(s, 4, 1); }},
    // The chain full: its glow turns, the label says to collect.
    {"shop/daily_login_chain_full",
     [](GallerySession& s) -> engine::Node* { return dailyLogin(s, 12, 3); }},
    // Gems and gold in the first row, experience centred below.
    {"shop/claim_panel",
     [](GallerySession& s) -> engine::Node* {
         return s.pushPopup(Galdora::ClaimPanel::create(10, 200, 50));
     }},
    // A completed quest to claim above two quests in progress.
    {"shop/quest_panel",
     [](GallerySession& s) -> engine::Node* {
         Galdora::QuestSystem* quests = Galdora::QuestSystem::getInstance();
         quests->purge();
         quests->initBaseQuests(
             parse(R"({"quests": {"3": [[5, 100, 20], [10, 30, 60]], "2": [[1, 0, 0], [10]]}})"));
         quests->updateData(parse(R"({"questProgress": {"3": [42, 0], "2": [5, 0]}})"));
         s.http().reply(engine::HttpRequest::Type::GET, s.baseUrl() + "/quest/inbox",
                        Reply::of(200, R"({"msg": "OK", "data": [[901, 5, 60, 5, 100, 20]]})"));
         return s.pushPopup(Galdora::QuestPanel::create());
     }},
    // The running gym discount (a second card would lie below, in the list's scroll).
    {"shop/live_ops_popup",
     [](GallerySession& s) -> engine::Node* {
         Galdora::LiveOpsSystem* liveOps = Galdora::LiveOpsSystem::getInstance();
         liveOps->purge();
         const int64_t now = Galdora::UserSystem::getInstance()->getNowTime();
         liveOps->setLiveOpsData(Galdora::LiveOpsType::GymDiscount, 30, now - 60, now + 3600);
         return s.pushPopup(Galdora::LiveOpsPopup::create(s.screen()));
     }},
    // The clan event tab with one reward of gems and clan score.
    {"shop/treasury_panel",
     [](GallerySession& s) -> engine::Node* {
         s.http().reply(engine::HttpRequest::Type::POST, s.baseUrl() + "/clan/event/inbox",
                        Reply::of(200, R"({"msg": "OK", "Data": [{"Type": 1, "Id": 3,)"
                                       R"( "Gold": 0, "Gem": 5, "Score": 10}]})"));
         return s.pushPopup(Galdora::TreasuryPanel::create(Galdora::TREASURY_CLAN_EVENT));
     }},
});

}  // namespace
