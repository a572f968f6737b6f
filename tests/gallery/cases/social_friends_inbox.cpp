// Gallery cases of the friends panel (friends, requests, search), the add-by-code popup, the
// older profile and the inbox (messages, fight reports, news), each filled from its reply.
#include <string>

#include "engine/net/scripted_http_transport.h"
#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/social/add_friend_by_code_popup.h"
#include "game/social/friend_panel.h"
#include "game/social/inbox_panel.h"
#include "game/social/public_profile_scene.h"

namespace {

using gallery::GallerySession;
using Reply = engine::ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;

std::string ok(const std::string& data) {
    return R"({"msg":"OK","data":)" + data + "}";
}

// The texts with NOW replaced by an hour ago on the server clock.
std::string anHourAgo(std::string text) {
    const std::string time =
        std::to_string(Galdora::UserSystem::getInstance()->getNowTime() - 3600);
    for (size_t at = text.find("NOW"); at != std::string::npos; at = text.find("NOW", at)) {
        text.replace(at, 3, time);
    }
    return text;
}

engine::Node* friends(GallerySession& session, int tab) {
    const std::string base = session.baseUrl();
    session.http().reply(Type::GET, base + "/user/friends",
                         Reply::of(200, ok(R"([{"friendId":100051,"friendName":"Rhea"},
                                               {"friendId":100077,"friendName":"Tomas"}])")));
    session.http().reply(Type::GET, base + "/social/friend/pending",
                         Reply::of(200, ok(R"([{"friendId":100093,"friendName":"Ilse"}])")));
    session.http().reply(Type::POST, base + "/friend/search",
                         Reply::of(200, ok(R"([{"id":100051,"name":"Rhea"}])")));
    auto* panel = Galdora::FriendPanel::create();
    engine::Node* pushed = session.pushPopup(panel);
    if (panel && tab > 0) {
        session.runFrames(6);
        panel->changeTab(tab);
        if (tab == Galdora::FRIEND_TAB_SEARCH && panel->getSearchBox()) {
            panel->getSearchBox()->beginEditing();
            panel->getSearchBox()->typeText("Rhe");
            panel->getSearchBox()->endEditing(false);
            panel->searchCallback();
        }
    }
    return pushed;
}

engine::Node* inbox(GallerySession& session, int tab) {
    const std::string base = session.baseUrl();
    session.http().reply(Type::GET, base + "/player/messages", Reply::of(200, anHourAgo(ok(R"([
          {"id":9001,"senderPlayerId":100051,"senderName":"Rhea","creationDate":NOW,"type":1,
           "message":"Good fight yesterday! Again tomorrow?"},
          {"id":9002,"senderPlayerId":0,"senderName":"Galdora","creationDate":NOW,"type":2,
           "message":"Welcome to the arena season."}])"))));
    session.http().reply(Type::GET, base + "/gdclan/message",
                         Reply::of(200, anHourAgo(ok(R"([{"id":9101,"sender":"Owls",
                             "creationDate":NOW,"type":1,"message":"War starts tonight."}])"))));
    session.http().reply(Type::GET, base + "/fight/history", Reply::of(200, anHourAgo(ok(R"([
          {"id":8001,"roosterId":0,"opponentId":100077,"opponentName":"Tomas",
           "opponentRoosterName":"Gale","date":NOW,"status":2},
          {"id":8002,"roosterId":0,"opponentId":100051,"opponentName":"Rhea",
           "opponentRoosterName":"Ember","date":NOW,"status":1}])"))));
    session.http().reply(Type::GET, base + "/game/message/history",
                         Reply::of(200, anHourAgo(ok(R"([{"id":7001,"isEnable":true,"content":
            "The winter tournament opens on Friday.","title":"Winter tournament","link":"",
            "image":"reporter","date":NOW}])"))));
    auto* panel = Galdora::InboxPanel::create();
    engine::Node* pushed = session.pushPopup(panel);
    if (panel && tab > 0) {
        session.runFrames(10);
        panel->changeTab(tab);
    }
    return pushed;
}

// The older profile of a player from a list of two roosters.
engine::Node* olderProfile(GallerySession& session) {
    rapidjson::Document roosters;
    roosters.Parse(R"([
      {"id":6001,"roosterRace":3,"name":"Ember","levelInfo":[1,30],"stats":[150,18,12,11],
       "train":[3,1,2,0,3,1],"equipment":[0,0,0,0,0,0]},
      {"id":6002,"roosterRace":1,"name":"Gale","levelInfo":[1,20],"stats":[105,12,10,9],
       "equipment":[0,0,0,0,0,0]}])");
    return session.pushPopup(
        Galdora::PublicProfileScene::create(roosters, Galdora::GameType::Leaderboard, "Rhea"));
}

const bool socialFriendsInboxRegistered = gallery::registerCases({
    // The friends list: two friends with DELETE and MESSAGE.
    {"social/friends", [](GallerySession& s) { return friends(s, 0); }},
    // A friend request with ACCEPT and REJECT.
    {"social/friend_requests", [](GallerySession& s) { return friends(s, 1); }},
    // The search bar with a found player and the request button.
    {"social/friend_search", [](GallerySession& s) { return friends(s, 2); }},
    // The friend code entry, its box placed once the popup has opened.
    {"social/add_friend_by_code",
     [](GallerySession& s) { return s.pushPopup(Galdora::AddFriendByCodePopup::create(nullptr)); }},
    // The older profile: stats with their bonuses, fight, message and friend buttons.
    {"social/public_profile_older", olderProfile},
    // The clan's message first, then a private message with REPLY and REPORT and a notice.
    {"social/inbox_messages", [](GallerySession& s) { return inbox(s, 0); }},
    // A won and a lost fight.
    {"social/inbox_reports", [](GallerySession& s) { return inbox(s, 1); }},
    // One news item with CONTINUE.
    {"social/inbox_news", [](GallerySession& s) { return inbox(s, 2); }},
});

}  // namespace
