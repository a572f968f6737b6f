// Gallery cases of the older clan screens: the war log with the dev server's three wars, the
// war result popup of a won and of a lost war, the leaderboard frame, the claimed-reward popup
// and the clan event reward table.
#include <rapidjson/document.h>

#include <string>

#include "engine/net/scripted_http_transport.h"
#include "engine/storage/file_utils.h"
#include "gallery/gallery.h"
#include "game/core/data/parser_helper.h"
#include "game/legacy_clans/clan_event_claimed_popup.h"
#include "game/legacy_clans/clan_events_info_popup.h"
#include "game/legacy_clans/clan_leaderboard.h"
#include "game/legacy_clans/war_log_entry.h"
#include "game/legacy_clans/war_log_info_popup.h"
#include "game/legacy_clans/war_log_scene.h"

namespace {

using engine::ScriptedHttpTransport;
using gallery::GallerySession;

constexpr int64_t kLegacyClansScreensRedCombs = 501;

// The dev server's war log, whole reply as it sends it.
std::string devServerWarLog() {
    return engine::FileUtils::getInstance()->getStringFromFile(
        std::string(GALDORA_DEV_SERVER_DATA_DIR) + "/replies/clan_log.reply.json");
}

engine::Node* buildWarLog(GallerySession& session) {
    session.http().reply(
        engine::HttpRequest::Type::GET,
        session.baseUrl() + "/clan/log/" + std::to_string(kLegacyClansScreensRedCombs),
        ScriptedHttpTransport::Reply::of(200, devServerWarLog()));
    return session.pushPopup(Galdora::WarLogScene::create(kLegacyClansScreensRedCombs, nullptr));
}

// The war of the dev server's log at index, seen from the Red Combs' side.
engine::Node* buildWarResult(GallerySession& session, unsigned index) {
    rapidjson::Document reply;
    if (!Galdora::ParserHelper::parseDocument(devServerWarLog(), reply) || !reply.IsObject() ||
        !reply.HasMember("Data") || Galdora::ParserHelper::getArraySize(reply["Data"]) <= index) {
        return nullptr;
    }
    engine::RefPtr<Galdora::WarLogEntry> entry =
        Galdora::WarLogEntry::create(reply["Data"][index], kLegacyClansScreensRedCombs);
    return entry ? session.pushPopup(Galdora::WarLogInfoPopup::create(*entry)) : nullptr;
}

engine::Node* buildClaimed(GallerySession& session) {
    Galdora::ClanEventReward reward;
    reward.gems = 15;
    reward.gold = 1200;
    return session.pushPopup(Galdora::ClanEventClaimedPopup::create(reward));
}

engine::Node* buildEventsInfo(GallerySession& session) {
    rapidjson::Document bands;
    bands.Parse(R"([[1, 3, 500, 3000, 30], [4, 10, 200, 1000, 10], [11, 50, 50, 300, 0]])");
    return session.pushPopup(Galdora::ClanEventsInfoPopup::create(bands));
}

const bool legacyClansScreensRegistered = gallery::registerCases({
    // "VS" is drawn as it stands, also where another screen has it as a key.
    {"legacy_clans/war_log", buildWarLog, {}, 40, {"VS"}},
    {"legacy_clans/war_result_won",
     [](GallerySession& s) { return buildWarResult(s, 0); },
     {},
     40,
     {"VS"}},
    {"legacy_clans/war_result_lost",
     [](GallerySession& s) { return buildWarResult(s, 1); },
     {},
     40,
     {"VS"}},
    {"legacy_clans/clan_leaderboard",
     [](GallerySession& s) { return s.pushPopup(Galdora::ClanLeaderboard::create()); }},
    {"legacy_clans/clan_event_claimed", buildClaimed},
    {"legacy_clans/clan_events_info", buildEventsInfo},
});

}  // namespace
