// Gallery cases of the chat: the town map's chat panel closed (its strip) and open on each tab;
// the profile it and the friends list open, and the compose popup.
#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "engine/testing/node_query.h"
#include "gallery/gallery.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/custom_list_view.h"
#include "game/roosters/inventory_system.h"
#include "game/social/global_chat.h"
#include "game/social/public_profile_scene_new.h"
#include "game/social/send_message_popup.h"
#include "game/world/map/map_scene.h"

namespace {

using gallery::GallerySession;
using Reply = engine::ScriptedHttpTransport::Reply;

const char* const kGlobalHistory =
    R"({"msg":"OK","data":[
      "{\"type\":1,\"mt\":0,\"msg\":{\"ms\":\"Anyone up for a fight?\",\"userName\":\"Rhea\",\"userId\":\"51\",\"time\":\"NOW\",\"clanName\":\"\",\"clanId\":-1}}",
      "{\"type\":1,\"mt\":0,\"msg\":{\"ms\":\"My rooster reached level 10 today, and it only took a week of training!\",\"userName\":\"Tomas\",\"userId\":\"77\",\"time\":\"NOW\",\"clanName\":\"\",\"clanId\":-1}}",
      "{\"type\":1,\"mt\":0,\"msg\":{\"ms\":\"Join the Dawn Crows\",\"userName\":\"Ilse\",\"userId\":\"93\",\"time\":\"NOW\",\"clanName\":\"Dawn Crows\",\"clanId\":7002}}"]})";
const char* const kClanHistory =
    R"({"msg":"OK","data":[
      "{\"type\":1,\"mt\":1,\"msg\":{\"ms\":\"War starts tonight\",\"un\":\"Rhea\",\"t\":\"NOW\",\"lid\":1}}",
      "{\"type\":2,\"msg\":{\"un\":\"Tomas\",\"t\":\"NOW\"}}"]})";

// The history with every line sent an hour ago.
std::string sentAnHourAgo(std::string history) {
    const std::string time =
        std::to_string(Galdora::UserSystem::getInstance()->getNowTime() - 3600);
    for (size_t at = history.find("NOW"); at != std::string::npos; at = history.find("NOW", at)) {
        history.replace(at, 3, time);
    }
    return history;
}

const char* const kJoinRequests =
    R"({"msg":"OK","data":[{"id":61,"name":"Kasra","score":120,"level":6},)"
    R"({"id":62,"name":"Noor","score":80,"level":4}]})";

// The town map with the chat panel of a player in clan 7001, opened on the tab when asked:
// role 2 a soldier; role 0 the leader, with two join requests and a mate's card request.
Galdora::GlobalChat* chatOnMap(GallerySession& session, int tab, bool open, int role = 2) {
    // The invite button (88) and the card requests (84) too.
    session.openEveryAccessSwitch();
    session.http().reply(engine::HttpRequest::Type::GET, session.baseUrl() + "/chat/global/history",
                         Reply::of(200, sentAnHourAgo(kGlobalHistory)));
    session.http().reply(engine::HttpRequest::Type::GET, session.baseUrl() + "/gdclan/chathistory",
                         Reply::of(200, sentAnHourAgo(kClanHistory)));
    session.http().reply(engine::HttpRequest::Type::GET, session.baseUrl() + "/gdclan/pending",
                         Reply::of(200, role == 2 ? R"({"msg":"OK","data":[]})" : kJoinRequests));
    const std::string player = std::to_string(Galdora::UserSystem::getInstance()->playerId);
    const std::string expiry =
        std::to_string(Galdora::UserSystem::getInstance()->getNowTime() + 5 * 3600);
    rapidjson::Document clan;
    clan.Parse((R"({"id":7001,"name":"Owls","members":[{"id":)" + player + R"(,"role":)" +
                std::to_string(role) +
                R"(},{"id":51,"name":"Rhea","role":2,"donateShopItemId":101,)"
                R"("donateExpireDate":)" +
                expiry + R"(,"donateCount":4,"yourDonateCount":1}]})")
                   .c_str());
    Galdora::GDClanSystem* clans = Galdora::GDClanSystem::getInstance();
    clans->setClanDetail(clan, Galdora::GDClanDataFlag::ownClan);
    rapidjson::Document table;
    table.Parse(R"({"clanDonation":{"2":[10,3]}})");
    clans->initClanDonationDetail(table);
    Galdora::InventorySystem::getInstance()->addItemCount(101, 3);
    engine::Scene* scene = Galdora::MapScene::createScene();
    if (!scene) {
        return nullptr;
    }
    engine::Director::getInstance()->replaceScene(scene);
    session.runFrames(2);
    const auto maps = engine::NodeQuery::findAllOf<Galdora::MapScene>(scene);
    Galdora::GlobalChat* chat = maps.empty() ? nullptr : maps.front()->getGlobalChat();
    if (chat && open) {
        chat->handleCallback();
        // The opening's history first: the panel sends one request at a time.
        session.runFrames(3);
        if (tab != chat->getSelectedTab()) {
            chat->tabCallback(tab);
        }
    }
    return chat;
}

// The open global tab with the control panel of Tomas's line.
engine::Node* controlPanel(GallerySession& session) {
    Galdora::GlobalChat* chat = chatOnMap(session, 0, true);
    if (!chat) {
        return nullptr;
    }
    session.runFrames(10);
    for (engine::ui::Widget* row : chat->getMessageList()->getItems()) {
        engine::Node* option =
            engine::NodeQuery::findByName(row, Galdora::GlobalChat::kOptionButtonName);
        if (option && option->getTag() == 1) {
            chat->optionsCallback(1, option);
        }
    }
    return chat;
}

const char* const kProfile = R"({"msg":"OK","data":{"name":"Rhea","crown":42,"roosters":[
    {"id":6001,"roosterRace":3,"name":"Ember","levelInfo":[7,300],"stats":[150,18,12,11],
     "train":[3,1,0,0,3,1],"equipment":[0,0,0,0,0,0]},
    {"id":6002,"roosterRace":1,"name":"Gale","levelInfo":[1,20],"stats":[105,12,10,9],
     "equipment":[0,0,0,0,0,0]}]}})";

// Another player's profile after its roosters came, on the second of two.
engine::Node* profile(GallerySession& session) {
    session.http().reply(engine::HttpRequest::Type::POST,
                         session.baseUrl() + "/user/roostersibling", Reply::of(200, kProfile));
    auto* profile = Galdora::PublicProfileSceneNew::create(Galdora::GameType::Leaderboard,
                                                           4'200'000'000'999, "Rhea");
    engine::Node* pushed = session.pushPopup(profile);
    session.runFrames(3);
    if (profile) {
        profile->showNextRooster();
    }
    return pushed;
}

// The compose popup with a line typed.
engine::Node* compose(GallerySession& session, bool clan, const std::string& line) {
    auto* popup = clan ? Galdora::SendMessagePopup::create(0, "Clan", true)
                       : Galdora::SendMessagePopup::create(4'200'000'000'999, "Rhea", false);
    if (popup && !line.empty()) {
        popup->getEditBox()->beginEditing();
        popup->getEditBox()->typeText(line);
        popup->getEditBox()->endEditing(false);
    }
    return session.pushPopup(popup);
}

const bool socialChatRegistered = gallery::registerCases({
    // The strip of the closed panel at the bottom of the town map.
    {"social/chat_closed",
     [](GallerySession& s) -> engine::Node* { return chatOnMap(s, 0, false); },
     {Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName, Galdora::GlobalChat::kInviteButtonName},
     40},
    // Open on the global tab: three lines of the history, the last on top, one an invitation.
    {"social/chat_global",
     [](GallerySession& s) -> engine::Node* { return chatOnMap(s, 0, true); },
     {},
     60},
    // Open on the clan tab: a line and a join notice, newest on top, a mate's card request.
    {"social/chat_clan",
     [](GallerySession& s) -> engine::Node* { return chatOnMap(s, 1, true); },
     {},
     60},
    // The leader's clan tab: two join requests on top, then the line, the notice and a card
    // request with its give button.
    {"social/chat_clan_leader",
     [](GallerySession& s) -> engine::Node* { return chatOnMap(s, 1, true, 0); },
     {},
     60},
    // The control panel of another player's line: profile, report, block.
    {"social/chat_control_panel", controlPanel, {}, 20},
    // A player's profile: name, crowns, the second of two roosters with its stats.
    {"social/public_profile", profile},
    // The compose popup to a player with a line typed, and to the clan empty.
    {"social/send_message",
     [](GallerySession& s) { return compose(s, false, "See you in the arena tonight!"); }},
    {"social/send_message_clan", [](GallerySession& s) { return compose(s, true, ""); }},
});

}  // namespace
