// Gallery cases of the older clan panels: a viewed clan's information (with its join button),
// the leader's own clan with a member's control panel open, the founding form, the edit form
// and the clan search with its rows.
#include <string>

#include "engine/net/scripted_http_transport.h"
#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/legacy_clans/clan_create_panel.h"
#include "game/legacy_clans/clan_details.h"
#include "game/legacy_clans/clan_info_panel.h"
#include "game/legacy_clans/clan_join_panel.h"
#include "game/legacy_clans/clan_system.h"

namespace {

using engine::ScriptedHttpTransport;
using gallery::GallerySession;
using Galdora::ClanCreatePanel;
using Galdora::ClanDetails;
using Galdora::ClanInfoPanel;
using Galdora::ClanJoinPanel;

// The same number is written as "Id" in the record below and in the first row of buildJoinList's
// search reply. It also ends the request path in scriptRedCombs, so a change here has to be made
// in those texts too.
constexpr int64_t kRedCombs = 501;

// The Red Combs' record as "clan_myclan" gives it to their leader.
constexpr const char* kRedCombsReply = R"({"msg": "OK", "Data": {
  "Id": 501, "XpBar": [6, 340, 300, 420], "PermissionState": 1, "Race": 2,
  "UserClanInfo": {"WarStatus": 1, "UserRole": 1, "UserStats": 2, "PendingRequests": 2},
  "TotalScore": 18250, "MaxRoosterLevel": 64, "MemberCount": 5, "MinLevel": 15, "City": 12,
  "Wins": 11, "Name": "Red Combs", "Signiture": "We never sleep", "Icon": 5,
  "Members": [
    {"UserName": "Ana", "RoosterName": "Blaze", "RoosterId": 4294967301, "RoosterLevel": 64,
     "Role": 1, "RoosterScore": 5200, "League": 0},
    {"UserName": "Bo", "RoosterName": "Pip", "RoosterId": 4294967302, "RoosterLevel": 135,
     "Role": 2, "RoosterScore": 4100, "League": 0},
    {"UserName": "Cyrus", "RoosterName": "Dawn", "RoosterId": 4294967303, "RoosterLevel": 40,
     "Role": 4, "RoosterScore": 3600, "League": 0},
    {"UserName": "Dara", "RoosterName": "Spur", "RoosterId": 4294967304, "RoosterLevel": 33,
     "Role": 4, "RoosterScore": 2900, "League": 0},
    {"UserName": "Ela", "RoosterName": "Comb", "RoosterId": 4294967305, "RoosterLevel": 21,
     "Role": 4, "RoosterScore": 2450, "League": 0}]}})";

// Builds the details from the same text that scriptRedCombs serves, so a panel's initial data and
// its later reply agree. Each call parses afresh and returns by value, which lets a caller alter
// its copy without touching another case.
ClanDetails redCombs() {
    rapidjson::Document reply;
    reply.Parse(kRedCombsReply);
    ClanDetails details;
    details.create(reply, kRedCombs);
    return details;
}

// Answers the GET for /clan/myclan/<playerIdText>/501. The player's id is read at the time of the
// call, so it must already be the one the panel will ask with.
void scriptRedCombs(GallerySession& session) {
    session.http().reply(engine::HttpRequest::Type::GET,
                         session.baseUrl() + "/clan/myclan/" +
                             Galdora::UserSystem::getInstance()->playerIdText + "/" +
                             std::to_string(kRedCombs),
                         ScriptedHttpTransport::Reply::of(200, kRedCombsReply));
}

engine::Node* buildViewedClan(GallerySession& session) {
    // -1 stands for a player without a clan. The field belongs to a singleton that buildOwnClan
    // sets to 501, so it is set here before the panel is created.
    Galdora::ClanSystem::getInstance()->clanId = -1;
    ClanDetails details = redCombs();
    // The record is written from the leader's side (UserRole 1), so the local copy is turned into
    // a clan seen from outside.
    details.myClan = false;
    return session.pushPopup(
        ClanInfoPanel::create(nullptr, details, true, false, ClanDetails::RoosterRole::None));
}

engine::Node* buildOwnClan(GallerySession& session) {
    Galdora::ClanSystem::getInstance()->clanId = kRedCombs;
    // The reply is in place before the panel exists, so the request finds it whenever the panel
    // sends it.
    scriptRedCombs(session);
    auto* panel = ClanInfoPanel::create(nullptr, redCombs(), false, true,
                                        ClanDetails::RoosterRole::Leader);
    engine::Node* shown = session.pushPopup(panel);
    if (shown) {
        // Five members at a row every other frame need about 10 frames after the reply, so 150
        // leaves ample room. The callback comes afterwards because it acts on a list that must be
        // filled.
        session.runFrames(150);  // the reply, then a row every other frame
        panel->popupButtonCallback(2);
    }
    return shown;
}

engine::Node* buildJoinList(GallerySession& session) {
    Galdora::ClanSystem::getInstance()->clanId = -1;
    // This reply names its fields differently from the clan record: "Permission", "NumberCount"
    // and "Score" instead of "PermissionState", "MemberCount" and "TotalScore".
    session.http().reply(
        engine::HttpRequest::Type::GET, session.baseUrl() + "/clan/search/",
        ScriptedHttpTransport::Reply::of(200, R"({"msg": "OK", "Data": [
          {"Id": 501, "Name": "Red Combs", "Permission": 1, "NumberCount": 5, "Score": 18250,
           "Icon": 5, "Level": 6},
          {"Id": 502, "Name": "Blue Spurs", "Permission": 2, "NumberCount": 38, "Score": 17120,
           "Icon": 12, "Level": 9},
          {"Id": 503, "Name": "Dawn Callers", "Permission": 1, "NumberCount": 12, "Score": 9040,
           "Icon": 21, "Level": 3}]})"));
    return session.pushPopup(ClanJoinPanel::create(nullptr, true));
}

// The own-clan case asks for only 30 frames because its builder has already run 150 itself; those
// 30 follow the opening of the control panel.
const bool legacyClansPanelsRegistered = gallery::registerCases({
    {"legacy_clans/clan_info_viewed", buildViewedClan, {}, 150},
    {"legacy_clans/clan_info_own", buildOwnClan, {}, 30},
    {"legacy_clans/clan_create",
     [](GallerySession& s) {
         Galdora::UserSystem::getInstance()->gold = 50000;
         return s.pushPopup(ClanCreatePanel::create(nullptr, nullptr, nullptr));
     }},
    {"legacy_clans/clan_edit",
     [](GallerySession& s) {
         const ClanDetails details = redCombs();
         // The second argument picks the form: a pointer to details gives the edit form, null the
         // founding one.
         return s.pushPopup(ClanCreatePanel::create(nullptr, &details, nullptr));
     }},
    {"legacy_clans/clan_join", buildJoinList, {}, 200},
});

}  // namespace
