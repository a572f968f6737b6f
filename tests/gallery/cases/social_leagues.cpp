// Gallery cases of the leagues: the leaderboards panel on each of its left tabs (my league with
// its banner, the clan event board with its reward side bar, the tournament board), the league
// card over the panel and the promotion panel.
#include <rapidjson/document.h>

#include <string>

#include "engine/net/scripted_http_transport.h"
#include "engine/storage/file_utils.h"
#include "gallery/gallery.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/layout_panel.h"
#include "game/legacy_clans/clan_details.h"
#include "game/legacy_clans/clan_system.h"
#include "game/social/chat_panel.h"
#include "game/social/league_info_panel.h"
#include "game/social/league_panel.h"
#include "game/social/league_promotion_panel.h"
#include "game/social/league_system.h"
#include "support/temp_dir.h"

namespace {

using engine::HttpRequest;
using engine::ScriptedHttpTransport;
using Galdora::LeaguePanel;
using gallery::GallerySession;

// The leagues' sheet, the leaderboards' switches open, and the player in league 3.
void prepare(GallerySession& session, int league, int result) {
    // prepare() runs before a panel is created, so the sheet and the singletons are already filled
    // when the panel builds itself.
    Galdora::GameHelpers::addLocalizedSpriteFrames("LeaguesArt");
    rapidjson::Document reply;
    reply.Parse(engine::FileUtils::getInstance()
                    ->getStringFromFile(testing_support::fixturePath("game/base_info_config.json"))
                    .c_str());
    // A fixture that is missing or fails to parse leaves no JSON object, and the switches are then
    // not touched at all.
    if (reply.IsObject()) {
        // A reference into the document, so the edits below change the reply that initFromServer()
        // reads.
        rapidjson::Value& versions = reply["config"]["gameAccessVersion"];
        // SetArray() empties the fixture's own list, so the result does not depend on what it
        // held.
        versions.SetArray();
        // Both ends count, so this pushes 41 ones (88 - 48 + 1). The counter itself is not stored:
        // the entries land at indexes 0 to 40.
        for (int i = 48; i <= 88; ++i) {
            versions.PushBack(1, reply.GetAllocator());
        }
        Galdora::GameConfigs::getInstance()->initFromServer(reply);
    }
    rapidjson::Document info;
    // The league goes in first place and the result in third: prepare(session, 3, 2) gives [3, 0,
    // 2, 25, 1200, 40].
    info.Parse(("{\"leagueInfo\": [" + std::to_string(league) + ", 0, " + std::to_string(result) +
                ", 25, 1200, 40]}")
                   .c_str());
    Galdora::LeagueSystem::getInstance()->init(info);
    rapidjson::Document rewards;
    // Only league 3 has a reward row, which fits the builders here since they all pass 3; another
    // league would need its own row.
    rewards.Parse(R"({"leagueReward": {"3": [25, 1200]}})");
    Galdora::LeagueSystem::getInstance()->initLeagueRewards(rewards);
    (void)session;
}

// Scripts one reply with status 200 for a path under the session's base URL. The builders call it
// before they create the panel, so the answer is waiting when the request goes out.
void script(GallerySession& session, HttpRequest::Type method, const std::string& path,
            const std::string& body) {
    session.http().reply(method, session.baseUrl() + path,
                         ScriptedHttpTransport::Reply::of(200, body));
}

std::string myLeague() {
    // Three days ahead of the server clock (259200 seconds), so the time left is the same whenever
    // the gallery runs.
    const int64_t deadline = Galdora::UserSystem::getInstance()->getNowTime() + 3 * 86400;
    // The league here repeats the 3 that buildMyLeague() gives to prepare(); change the two
    // together.
    return R"({"msg": "OK", "data": {"leagueInfo": [3, 0, 0, 25, 1200], "crown": 37,
      "deadline": )" +
           std::to_string(deadline) + R"(, "records": [
        {"userId": 11, "username": "Ana", "score": 15420, "level": 64},
        {"userId": 12, "username": "Bo", "score": 14980, "level": 58},
        {"userId": 13, "username": "Cyrus", "score": 12010, "level": 51},
        {"userId": 14, "username": "Dara", "score": 9800, "level": 40}]}})";
}

engine::Node* buildMyLeague(GallerySession& session) {
    prepare(session, 3, 0);
    script(session, HttpRequest::Type::GET, "/game/league/leaderboard", myLeague());
    return session.pushPopup(LeaguePanel::create(Galdora::LeftTabLeague));
}

engine::Node* buildClanEvents(GallerySession& session) {
    prepare(session, 3, 0);
    // The player's clan is the second row of the board below, so the board has both an own row and
    // other clans' rows.
    Galdora::ClanSystem::getInstance()->clanId = 502;
    script(session, HttpRequest::Type::POST, "/clan/leaderboard/score", R"({"msg": "OK", "Data": {
      "Board": [{"Id": 501, "Name": "Red Combs", "Permission": 1, "NumberCount": 24, "Score": 9200,
                 "Icon": 5, "Level": 6},
                {"Id": 502, "Name": "Blue Spurs", "Permission": 2, "NumberCount": 31, "Score": 8700,
                 "Icon": 12, "Level": 9},
                {"Id": 503, "Name": "Dawn Callers", "Permission": 1, "NumberCount": 12,
                 "Score": 4100, "Icon": 21, "Level": 3},
                {"Id": 504, "Name": "Night Owls", "Permission": 1, "NumberCount": 9,
                 "Score": 2300, "Icon": 33, "Level": 2}],
      "Reward": [[1, 3, 300, 5000, 50], [4, 10, 150, 2500, 20], [11, 50, 50, 800, 5]]}})");
    // A remaining time, not a moment on the clock as in myLeague(), so it needs no current time.
    // Read as seconds, 7265 is 2 h 1 min 5 s.
    script(session, HttpRequest::Type::POST, "/clan/event",
           R"({"msg": "OK", "Data": {"RemainingTime": 7265}})");
    return session.pushPopup(LeaguePanel::create(Galdora::LeftTabClan));
}

engine::Node* buildTournament(GallerySession& session) {
    prepare(session, 3, 0);
    script(session, HttpRequest::Type::POST, "/tournament/leaderboard",
           R"({"msg": "OK", "Data": {"Leaderboard": [
             {"Id": 21, "Name": "Ana", "Score": 3200}, {"Id": 22, "Name": "Bo", "Score": 2950},
             {"Id": 23, "Name": "Cyrus", "Score": 2100}]}})");
    return session.pushPopup(LeaguePanel::create(Galdora::LeftTabTournament));
}

// Builds on the my-league case, then opens the card over it. The panel stays the returned node,
// not the card.
engine::Node* buildLeagueInfo(GallerySession& session) {
    engine::Node* shown = buildMyLeague(session);
    auto* panel = dynamic_cast<LeaguePanel*>(shown);
    if (!panel) {
        return nullptr;
    }
    // The banner is looked up only after these frames, which give the scripted leaderboard reply
    // time to arrive and be shown.
    session.runFrames(60);
    engine::Node* banner = panel->getBanner();
    engine::Node* info = banner ? banner->getChildByTag(LeaguePanel::kBannerInfoTag) : nullptr;
    // Calls the button's handler directly with the event of a finished touch, so no touch has to
    // be simulated.
    panel->infoButtonCallback(info, engine::ui::Widget::TouchEventType::ENDED);
    return shown;
}

engine::Node* buildPromotion(GallerySession& session) {
    // The one case with a non-zero result. The panel's create() takes no arguments, so the league
    // and result are put into LeagueSystem first.
    prepare(session, 3, 2);
    return session.pushPopup(Galdora::LeaguePromotionPanel::create());
}

// The older clan chat, its drawer open: two lines, a join notice and a join request.
engine::Node* buildOlderClanChat(GallerySession& session) {
    // This case does not go through prepare(), so it loads its own sheet.
    Galdora::GameHelpers::addLocalizedSpriteFrames("OlderClanChatArt");
    // Each message is a string that itself holds JSON, hence the escaped quotes: the reply is
    // parsed once and each line again.
    script(session, HttpRequest::Type::GET, "/clan/chathistory", R"({"msg": "OK", "Data": {
      "League": 2, "RoosterName": "Blaze", "Messages": [
        "{\"type\": 1, \"mt\": 1, \"msg\": {\"un\": \"Ana\", \"ms\": \"War at dawn, be ready\"}}",
        "{\"type\": 1, \"mt\": 1, \"msg\": {\"un\": \"Bo\", \"ms\": \"Ready!\"}}",
        "{\"type\": 3, \"msg\": {\"un\": \"Bo\"}}"]}})");
    auto* screen = dynamic_cast<Galdora::LayerExtension*>(session.screen());
    Galdora::ChatPanel* chat =
        Galdora::ChatPanel::create(5, 0, Galdora::ClanDetails::RoosterRole::Leader);
    // Checked before the drawer is made, because its size is read from the chat.
    if (!screen || !chat) {
        return nullptr;
    }
    auto* drawer =
        Galdora::LayoutPanel::create(0, chat->getBackgroundSize(), engine::Vec2(0, 160), nullptr,
                                     nullptr, Galdora::POPUP_CLOSE_LEFT, 0.3f, true, 0);
    drawer->addChildToLayout(chat);
    // The link goes both ways: the drawer holds the chat as a child, and the chat knows the drawer
    // it sits in.
    chat->setParentLayoutPanel(drawer);
    screen->addChild(drawer);
    rapidjson::Document requests;
    requests.Parse(R"({"Data": [{"RoosterName": "Pip", "UserName": "Cy", "RoosterId": 41}]})");
    // The join request is handed straight to the chat's reply handler under the pending call's
    // name, so no HTTP reply is scripted for it.
    chat->sendRequestSuccedded(Galdora::ChatPanel::kPendingApi, requests);
    return drawer;
}

// Initialising this constant registers the cases at program start; nothing else in the file calls
// the builders from outside.
const bool socialLeaguesRegistered = gallery::registerCases({
    {"social/league_my_league", buildMyLeague, {LeaguePanel::kFlagBarName}, 60},
    {"social/league_clan_events", buildClanEvents, {LeaguePanel::kFlagBarName}, 80},
    {"social/league_tournament", buildTournament, {LeaguePanel::kFlagBarName}, 60},
    {"social/league_info", buildLeagueInfo, {LeaguePanel::kFlagBarName}, 30},
    {"social/league_promotion", buildPromotion, {}, 40},
    {"social/older_clan_chat", buildOlderClanChat, {}, 40},
});

}  // namespace
