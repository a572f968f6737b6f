// Gallery cases of the older clan home and war: the home without a clan, with one and during a
// war, the war overview and the rooster lists of both clans, from one war map.
#include <cstdint>
#include <string>

#include "engine/net/scripted_http_transport.h"
#include "engine/storage/key_value_store.h"
#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/legacy_clans/clan.h"
#include "game/legacy_clans/clan_details.h"
#include "game/legacy_clans/clan_system.h"
#include "game/legacy_clans/clan_war.h"
#include "game/legacy_clans/clan_war_list_panel.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"
#include "game/social/global_chat.h"

namespace {

using engine::ScriptedHttpTransport;
using gallery::GallerySession;

constexpr int64_t kLegacyClansWarRedCombs = 501;
constexpr int64_t kWarLeft = 5 * 3600 + 12 * 60;

int64_t now() {
    return Galdora::UserSystem::getInstance()->getNowTime();
}

// Four of the Red Combs against three of the Blue Spurs, a few fights in.
std::string warMap(int64_t current) {
    const std::string id = std::to_string(current);
    return R"({"msg": "OK", "Data": {
      "FirstClan": {"Name": "Red Combs", "Icon": 5, "Level": 6, "Roosters": [
        {"Id": )" + id + R"(, "FightCount": 2, "Level": 15, "Name": "Blaze", "HitPoint": 80,
         "Charisma": 11, "Strength": 21, "Agility": 16, "Race": 1},
        {"Id": 1001, "FightCount": 2, "Level": 13, "Name": "Spark", "HitPoint": 65,
         "Charisma": 9, "Strength": 17, "Agility": 14, "Race": 4},
        {"Id": 1002, "FightCount": 0, "Level": 11, "Name": "Flint", "HitPoint": 55,
         "Charisma": 8, "Strength": 15, "Agility": 12, "Race": 5},
        {"Id": 1003, "FightCount": 1, "Level": 9, "Name": "Cinder", "HitPoint": 50,
         "Charisma": 7, "Strength": 13, "Agility": 10, "Race": 2}]},
      "SecondClan": {"Name": "Blue Spurs", "Icon": 12, "Level": 9, "Roosters": [
        {"Id": 2001, "FightCount": 1, "Level": 14, "Name": "Ember", "HitPoint": 70,
         "Charisma": 12, "Strength": 20, "Agility": 15, "Race": 2},
        {"Id": 2002, "FightCount": 0, "Level": 12, "Name": "Ash", "HitPoint": 60,
         "Charisma": 10, "Strength": 18, "Agility": 11, "Race": 3},
        {"Id": 2003, "FightCount": 2, "Level": 10, "Name": "Soot", "HitPoint": 52,
         "Charisma": 8, "Strength": 14, "Agility": 13, "Race": 1}]},
      "Activities": [
        {"FirstRoosterId": )" + id + R"(, "SecondRoosterId": 2003, "Achivement": true, "IsCommited": true},
        {"FirstRoosterId": )" + id + R"(, "SecondRoosterId": 2002, "Achivement": false, "IsCommited": true},
        {"FirstRoosterId": 1001, "SecondRoosterId": 2003, "Achivement": true, "IsCommited": true},
        {"FirstRoosterId": 1001, "SecondRoosterId": 2001, "Achivement": false, "IsCommited": false},
        {"FirstRoosterId": 1003, "SecondRoosterId": 2003, "Achivement": true, "IsCommited": true},
        {"FirstRoosterId": 2001, "SecondRoosterId": 1002, "Achivement": true, "IsCommited": true},
        {"FirstRoosterId": 2003, "SecondRoosterId": 1002, "Achivement": false, "IsCommited": true},
        {"FirstRoosterId": 2003, "SecondRoosterId": 1003, "Achivement": true, "IsCommited": true}],
      "TimeToStartWar": 0, "TimeToEndWar": 0, "GoldRewardUnit": 10, "GemRewardUnit": 1}})";
}

// The war map of the current rooster; false without one.
bool replyWarMap(GallerySession& session) {
    const Galdora::RoosterData* rooster =
        Galdora::RoosterSystem::getInstance()->getCurrentRoosterData();
    if (!rooster) {
        return false;
    }
    session.http().reply(engine::HttpRequest::Type::GET,
                         session.baseUrl() + "/clan/map/" + std::to_string(rooster->getId()),
                         ScriptedHttpTransport::Reply::of(200, warMap(rooster->getId())));
    Galdora::ClanSystem::getInstance()->clanId = kLegacyClansWarRedCombs;
    return true;
}

engine::Node* buildWar(GallerySession& session) {
    if (!replyWarMap(session)) {
        return nullptr;
    }
    Galdora::ClanDetails details;
    details.clanId = kLegacyClansWarRedCombs;
    details.name = "Red Combs";
    details.icon = 5;
    details.xpBar = {6, 0, 0, 0};
    details.timeToStartWar = now() - 3600;
    details.timeToEndWar = now() + kWarLeft;
    Galdora::ClanWar* war = Galdora::ClanWar::create(nullptr, details);
    if (war) {
        session.screen()->addChild(war);
    }
    return war;
}

engine::Node* buildLists(GallerySession& session) {
    if (!replyWarMap(session)) {
        return nullptr;
    }
    return session.pushPopup(Galdora::ClanWarListPanel::create(nullptr, kLegacyClansWarRedCombs,
                                                               now() - 3600, now() + kWarLeft));
}

// The Red Combs as "clan_myclan" answers them, at war (3) or not (1).
std::string myClan(int warStatus) {
    return R"({"msg": "OK", "Data": {"Id": 501, "XpBar": [6, 150, 100, 200],
      "PermissionState": 1, "UserClanInfo": {"WarStatus": )" +
           std::to_string(warStatus) + R"(, "UserRole": 1, "UserStats": 1},
      "TimeToCoolDown": 0, "TimeToStartWar": )" + std::to_string(now() - 3600) +
           R"(, "TimeToEndWar": )" + std::to_string(now() + kWarLeft) +
           R"(, "TotalScore": 18250, "MemberCount": 5, "Name": "Red Combs", "Icon": 5,
      "Members": []}})";
}

// The home of a player without a clan, or of the Red Combs' leader.
engine::Node* buildHome(GallerySession& session, bool member, int warStatus) {
    Galdora::ClanSystem* clans = Galdora::ClanSystem::getInstance();
    clans->clanId = member ? kLegacyClansWarRedCombs : -1;
    clans->joinState = Galdora::ClanDetails::RoosterJoinState::Initial;
    session.http().reply(engine::HttpRequest::Type::GET,
                         session.baseUrl() + "/clan/myclan/" +
                             Galdora::UserSystem::getInstance()->playerIdText + "/" +
                             std::to_string(kLegacyClansWarRedCombs),
                         ScriptedHttpTransport::Reply::of(200, myClan(warStatus)));
    // The first-visit tutorial seen already.
    engine::KeyValueStore::getInstance()->setBoolForKey(
        std::string(Galdora::Clan::kTutorialKey) +
            Galdora::UserSystem::getInstance()->playerIdText,
        true);
    Galdora::Clan* clan = Galdora::Clan::create(engine::Vec2(180, 60));
    if (clan) {
        session.screen()->addChild(clan);
    }
    return clan;
}

// The home of a clan at war with the war overview open over it.
engine::Node* buildHomeAtWar(GallerySession& session) {
    if (!replyWarMap(session)) {
        return nullptr;
    }
    auto* clan = static_cast<Galdora::Clan*>(buildHome(session, true, 3));
    if (clan) {
        session.runFrames(90);
        clan->warButtonCallback(clan->getWarButton(), engine::ui::Widget::TouchEventType::ENDED);
    }
    return clan;
}

// The home of the Red Combs' leader with the chat opened on its global tab.
engine::Node* buildHomeWithChat(GallerySession& session) {
    const std::string time = std::to_string(Galdora::UserSystem::getInstance()->getNowTime() - 600);
    session.http().reply(
        engine::HttpRequest::Type::GET, session.baseUrl() + "/chat/global/history",
        engine::ScriptedHttpTransport::Reply::of(
            200,
            R"({"msg":"OK","data":["{\"type\":1,\"mt\":0,\"msg\":{\"ms\":\"Red Combs, we are coming for you\",\"userName\":\"Rhea\",\"userId\":\"51\",\"time\":\")" +
                time + R"(\",\"clanName\":\"\",\"clanId\":-1}}"]})"));
    auto* clan = static_cast<Galdora::Clan*>(buildHome(session, true, 1));
    if (clan) {
        session.runFrames(90);
        if (Galdora::GlobalChat* chat = clan->getGlobalChat()) {
            chat->handleCallback();
        }
    }
    return clan;
}

const bool legacyClansWarRegistered = gallery::registerCases({
    // Without a clan the leaderboard panel stays out; during the war the home's panels wait
    // outside. The chat's list, input box and send button wait below the screen until the chat
    // is opened.
    {"legacy_clans/clan_home_no_clan",
     [](GallerySession& s) { return buildHome(s, false, 1); },
     {"clan_league_panel", Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName},
     90},
    {"legacy_clans/clan_home",
     [](GallerySession& s) { return buildHome(s, true, 1); },
     {Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName},
     90},
    {"legacy_clans/clan_home_chat", buildHomeWithChat, {}, 60},
    {"legacy_clans/clan_home_war",
     buildHomeAtWar,
     {"clan_war_panel", "clan_header_panel", "clan_left_panel", "clan_right_panel",
      Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName},
     120,
     {"ATTACK"}},
    // "ATTACK" is the English text of the attack button's key, also a key of its own.
    {"legacy_clans/clan_war", buildWar, {}, 90, {"ATTACK"}},
    {"legacy_clans/clan_war_lists", buildLists, {}, 90},
});

}  // namespace
