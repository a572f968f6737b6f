// Gallery cases of the clan parts as the clan screen shows them, from the fixture clans of
// tests/fixtures/gallery/clans: the faction map beside the claim card, the member lists, the
// clan lists, the member control pop-out, founding and editing, and the donation popups.
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "engine/testing/node_query.h"
#include "gallery/gallery.h"
#include "game/clans/create/gd_clan_create_panel.h"
#include "game/clans/donations/gd_clan_arsenal_panel.h"
#include "game/clans/donations/gd_clan_donated_cards_panel.h"
#include "game/clans/gd_clan_scene.h"
#include "game/clans/gd_clan_system.h"
#include "game/clans/gd_join_clan_panel.h"
#include "game/clans/info/gd_clan_info_node.h"
#include "game/clans/lists/gd_clan_leaderboard_node.h"
#include "game/clans/lists/gd_clan_my_panel.h"
#include "game/clans/lists/gd_clan_search_node.h"
#include "game/clans/map/gd_clan_map.h"
#include "game/clans/members/member_control_panel.h"
#include "game/clans/war/gd_clan_list_node.h"
#include "game/clans/war/gd_clan_war_info_panel.h"
#include "game/clans/war/gd_clan_war_log.h"
#include "game/clans/war/gd_clan_war_reward.h"
#include "game/clans/war/gd_clan_war_scene.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/user_system.h"
#include "game/social/global_chat.h"

namespace {

using gallery::GallerySession;
using namespace Galdora;
using Flag = GDClanDataFlag;

// The main area and the card of the clan screen.
const engine::Vec2 kMainArea(208, 128);
const engine::Vec2 kCardArea(418, 118);

// A fresh clan system holding the fixture clans, the player as the own clan's leader, a
// faction period ending in a day and a bit.
rapidjson::Document loadClans(GallerySession& s) {
    // The loading scene's sheet of the common buttons.
    GameHelpers::addLocalizedSpriteFrames("Buttons");
    // The system is a singleton and would carry clans, roles and wars over from the case before.
    // Destroying it also ends the life of earlier pointers to it, so callers fetch the instance
    // after loadClans, not before.
    GDClanSystem::destroyInstance();
    GDClanSystem* clans = GDClanSystem::getInstance();
    rapidjson::Document fixture = s.fixture("clans/clans.json");
    UserSystem* user = UserSystem::getInstance();
    // The ids must be patched before setClanDetail reads the clan. The first member of the own
    // clan takes the id of the session's player, which is what makes the player its leader.
    fixture["ownClan"]["members"][0]["id"].SetInt64(user->playerId);
    // Set relative to the server clock, so the period never runs out as the fixture ages: 93784
    // seconds are 1 day, 2 hours, 3 minutes and 4 seconds.
    fixture["mapInfo"]["factionsInfo"][2].SetInt64(user->getNowTime() + 93784);
    clans->setClanDetail(fixture["ownClan"], Flag::ownClan);
    clans->setClanDetail(fixture["viewedClan"], Flag::viewedClan);
    clans->initClanMapInfo(fixture["mapInfo"]);
    clans->initClanLevelXp(fixture["clanLevels"]);
    clans->initClanDonationDetail(fixture);
    return fixture;
}

// Adds a node to the screen at a position and returns it under its own type, so a caller can go on
// using it. A null node is passed through without touching the screen, which lets callers hand
// over the result of create directly and test only the returned value.
template <class T>
T* clansPartsPlace(LayerExtension* screen, T* node, const engine::Vec2& at) {
    if (node) {
        node->setPosition(at);
        screen->addChild(node);
    }
    return node;
}

// A main-area node beside the card of the state: the screen, or null when either fails.
engine::Node* withCard(GallerySession& s, engine::Node* main, GDClanInfoNode::GDClanInfoNodeState state,
                       Flag flag) {
    LayerExtension* screen = s.screen();
    // The main node is placed first, and if it is null the card is not even created. If only the
    // card fails, the main node stays on the screen, but the case still reports failure by
    // returning null.
    if (!clansPartsPlace(screen, main, kMainArea) ||
        !clansPartsPlace(
            screen,
            GDClanInfoNode::create(state, GDClanSystem::getInstance()->getClanDetail(flag), {}),
            kCardArea)) {
        return nullptr;
    }
    return screen;
}

engine::Node* factionMap(GallerySession& s) {
    loadClans(s);
    return withCard(s, GDClanMap::create({}), GDClanInfoNode::claimInfo, Flag::ownClan);
}

engine::Node* ownMembers(GallerySession& s) {
    loadClans(s);
    return withCard(s, GDClanMyPanel::create(Flag::ownClan, {}, {}), GDClanInfoNode::myClanInfo,
                    Flag::ownClan);
}

engine::Node* viewedMembers(GallerySession& s) {
    loadClans(s);
    // Must follow loadClans, which has just made the player leader of the own clan; called
    // earlier, it would be undone by the reset. The viewer is then a player without a clan looking
    // at someone else's.
    GDClanSystem::getInstance()->leaveClan();
    return withCard(s, GDClanMyPanel::create(Flag::viewedClan, {}, {}),
                    GDClanInfoNode::publicClanInfo, Flag::viewedClan);
}

engine::Node* leaderboard(GallerySession& s) {
    // The document is kept in a local because the leaderboard is built from its records. Cases
    // that need only the clan system drop the returned document.
    const rapidjson::Document fixture = loadClans(s);
    return withCard(s, GDClanLeaderboardNode::create(fixture["records"], {}),
                    GDClanInfoNode::claimInfo, Flag::ownClan);
}

engine::Node* search(GallerySession& s) {
    const rapidjson::Document fixture = loadClans(s);
    GDClanSearchNode* search = GDClanSearchNode::create(fixture["records"], {}, {});
    // A failed node skips the typing and goes on to withCard as null, which turns it into a failed
    // case.
    if (search) {
        search->getSearchBox()->typeText("Comb");
    }
    return withCard(s, search, GDClanInfoNode::claimInfo, Flag::ownClan);
}

// The own member list with the pop-out open beside the first soldier's control button.
engine::Node* memberControl(GallerySession& s) {
    loadClans(s);
    GDClanSystem::getInstance()->setRole(GDClanUserRole::leader);
    LayerExtension* screen = s.screen();
    auto* members =
        clansPartsPlace(screen, GDClanMyPanel::create(Flag::ownClan, {}, {}), kMainArea);
    // The panel itself sits at the origin, so the inner position set below is not shifted by an
    // offset of its own.
    auto* panel = clansPartsPlace(screen, MemberControlPanel::create({}, GDClanUserRole::soldier),
                                  engine::Vec2(0, 0));
    if (!members || !panel) {
        return nullptr;
    }
    panel->setInnerPosition(engine::Vec2(380, 150));
    return screen;
}

// Builds the founding panel, or the editing panel when editing is set, and brings it to the wanted
// state before it is pushed. The page and the region box are reached by calling the panel's own
// change callback with an ENDED touch, the way a finished press would arrive, so the panel's
// normal handling runs.
engine::Node* createPanel(GallerySession& s, bool editing, int page, bool regionBox) {
    loadClans(s);
    // Set before the panel is created, so whatever it reads while being built already sees this
    // amount.
    UserSystem::getInstance()->gold = 20000;
    // The clan passed decides the mode: null founds a new clan, the own clan's detail edits it.
    GDClanCreatePanel* panel = GDClanCreatePanel::create(
        editing ? GDClanSystem::getInstance()->getClanDetail(Flag::ownClan) : nullptr, {});
    if (!panel) {
        return nullptr;
    }
    // Only a new clan needs a name and signature typed in; when editing, the boxes keep what the
    // panel put there.
    if (!editing) {
        panel->getNameBox()->typeText("Dawn Crowers");
        panel->getSignatureBox()->typeText("Up before the sun");
    }
    // Only flagPage causes a switch. Another number leaves the panel on the page it opens with.
    if (page == GDClanCreatePanel::flagPage) {
        panel->changeCallback(panel->getChangeFlagButton(),
                              engine::ui::Widget::TouchEventType::ENDED);
    }
    if (regionBox) {
        panel->changeCallback(engine::NodeQuery::findByTag(panel->getRowField(2),
                                                           GDClanCreatePanel::regionTag),
                              engine::ui::Widget::TouchEventType::ENDED);
    }
    return s.pushPopup(panel);
}

engine::Node* donatedCards(GallerySession& s) {
    loadClans(s);
    GDClanDonationData donation;
    // The time lies 3600 seconds ahead of the server clock, so the donation is still running
    // whenever the case is built.
    donation.init(21, "Ana", 101, UserSystem::getInstance()->getNowTime() + 3600, 3, 0);
    return s.pushPopup(GDClanDonatedCardsPanel::create(donation));
}

engine::Node* warLog(GallerySession& s) {
    const rapidjson::Document fixture = loadClans(s);
    return withCard(s, GDClanWarLog::create(fixture["warLog"], s.screen()),
                    GDClanInfoNode::myClanInfo, Flag::ownClan);
}

engine::Node* emptyWarLog(GallerySession& s) {
    loadClans(s);
    // Here the whole document is the list, whereas warLog passes one member of the clan fixture.
    // The clan fixture is loaded all the same, because the card beside the log needs the own clan.
    const rapidjson::Document empty = s.fixture("clans/empty_list.json");
    return withCard(s, GDClanWarLog::create(empty, s.screen()), GDClanInfoNode::myClanInfo,
                    Flag::ownClan);
}

// The first war of the fixture log: a win of the player's clan, listed second by the server.
engine::Node* warInfo(GallerySession& s) {
    const rapidjson::Document fixture = loadClans(s);
    GDClanWarLogInfoNode war;
    if (!war.init(fixture["warLog"][0], 5)) {
        return nullptr;
    }
    return s.pushPopup(GDClanWarInfoPanel::create(war));
}

// Both rosters of a war in its fight phase: fights, loss marks, totems and pulsing opponents.
engine::Node* warRosters(GallerySession& s) {
    rapidjson::Document fixture = loadClans(s);
    GDClanSystem* clans = GDClanSystem::getInstance();
    // Puts the player into the third fight, on the second side. It has to happen before
    // resetClanWarFightList takes the fights over from the fixture.
    fixture["war"]["fights"][2]["secondPlayerId"].SetInt64(UserSystem::getInstance()->playerId);
    clans->setClanDetail(fixture["warOpponent"], Flag::warOpponent);
    clans->resetClanWarFightList(fixture["war"]);
    clans->setTotemOwnership(fixture["war"]);
    LayerExtension* screen = s.screen();
    // The chain stops at the first list that cannot be built, and the screen is returned only when
    // both stand on it. The last argument of create is the one that differs by side: true for the
    // own clan on the left, false for the opponent on the right.
    const bool built =
        clansPartsPlace(screen,
                        GDClanListNode::create(true, clans->getClanDetail(Flag::ownClan), {}, true),
                        engine::Vec2(115, 140)) &&
        clansPartsPlace(
            screen,
            GDClanListNode::create(true, clans->getClanDetail(Flag::warOpponent), {}, false),
            engine::Vec2(365, 140));
    return built ? screen : nullptr;
}

// The war scene run in clansPartsPlace of the gallery's scene, the war times around the server
// clock: preparation (the opponents wait) or the war itself (they pulse).
engine::Node* warScene(GallerySession& s, bool preparation) {
    rapidjson::Document fixture = loadClans(s);
    GDClanSystem* clans = GDClanSystem::getInstance();
    const int64_t now = UserSystem::getInstance()->getNowTime();
    fixture["war"]["fights"][2]["secondPlayerId"].SetInt64(UserSystem::getInstance()->playerId);
    rapidjson::Value times(rapidjson::kArrayType);
    // The clock is read once, so the three times keep their distances. In preparation the first
    // time is still 1800 seconds away; in the war it passed 60 seconds ago while the second lies
    // 5400 ahead, so the present falls between them.
    for (int64_t time : {preparation ? now + 1800 : now - 60, now + 5400, now + 9000}) {
        times.PushBack(time, fixture.GetAllocator());
    }
    // The array is moved into the clan, not copied, and times is empty afterwards. Its memory
    // comes from the fixture's allocator, so it lives as long as the document.
    fixture["ownClan"].AddMember("warTimes", times, fixture.GetAllocator());
    // loadClans has already stored this clan, but without war times, so it is stored again now
    // that they are added.
    clans->setClanDetail(fixture["ownClan"], Flag::ownClan);
    clans->setClanDetail(fixture["warOpponent"], Flag::warOpponent);
    clans->resetClanWarFightList(fixture["war"]);
    clans->setTotemOwnership(fixture["war"]);
    engine::Scene* scene = GDClanWarScene::createScene();
    if (!scene) {
        return nullptr;
    }
    engine::Director::getInstance()->replaceScene(scene);
    // createScene returns a plain scene, so the war screen is looked up inside it. The search
    // starts from the scene itself and does not depend on the director having switched yet.
    const auto screens = engine::NodeQuery::findAllOf<GDClanWarScene>(scene);
    return screens.empty() ? nullptr : screens.front();
}

engine::Node* warReward(GallerySession& s) {
    return clansPartsPlace(s.screen(), GDClanWarReward::create(0), engine::Vec2(240, 135))
               ? s.screen()
               : nullptr;
}

// A reply envelope around the JSON value.
std::string okReply(const rapidjson::Value& data) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    // The value is written out as JSON and set into the envelope without quotes, so it stays an
    // object or array: {"a":1} becomes {"msg":"OK","data":{"a":1}}.
    data.Accept(writer);
    return std::string(R"({"msg":"OK","data":)") + text.GetString() + "}";
}

// The clan screen run in clansPartsPlace of the gallery's scene, the server answering from the
// fixture clans, and taken to the state as the player would: a button, a leaderboard row, the card.
engine::Node* clanScene(GallerySession& s, GDClanScene::GDClanSceneState state) {
    rapidjson::Document fixture = loadClans(s);
    auto& allocator = fixture.GetAllocator();
    using Reply = engine::ScriptedHttpTransport::Reply;
    const auto answer = [&](engine::HttpRequest::Type method, const std::string& path,
                            const rapidjson::Value& data) {
        s.http().reply(method, s.baseUrl() + path, Reply::of(200, okReply(data)));
    };
    // A deep copy, so that adding clanDetail leaves the fixture's own mapInfo alone. The own clan
    // is copied on the next line for the same reason: AddMember takes over the value it is given
    // and would leave the fixture's clan null.
    rapidjson::Value mapInfo(fixture["mapInfo"], allocator);
    mapInfo.AddMember("clanDetail", rapidjson::Value(fixture["ownClan"], allocator), allocator);
    // The replies are all in place before the scene is created, so a request made as early as its
    // start already finds its answer.
    answer(engine::HttpRequest::Type::POST, "/gdclan/mapinfo", mapInfo);
    answer(engine::HttpRequest::Type::POST, "/gdclan/leaderboard/score", fixture["records"]);
    answer(engine::HttpRequest::Type::POST, "/gdclan/search", fixture["records"]);
    answer(engine::HttpRequest::Type::POST, "/gdclan/detail?clanId=8", fixture["viewedClan"]);
    answer(engine::HttpRequest::Type::POST, "/gdclan/war/log", fixture["warLog"]);
    engine::Scene* scene = GDClanScene::createScene();
    if (!scene) {
        return nullptr;
    }
    engine::Director::getInstance()->replaceScene(scene);
    // Lets the new scene start and take in its first replies before it is steered further.
    s.runFrames(5);
    const auto screens = engine::NodeQuery::findAllOf<GDClanScene>(scene);
    if (screens.empty()) {
        return nullptr;
    }
    GDClanScene* clan = screens.front();
    // The public clan is reached through the leaderboard and the war log through the own clan's
    // card; the remaining states are set directly.
    switch (state) {
        case GDClanScene::publicClan:
            clan->updateScene(GDClanScene::leaderboard);
            s.runFrames(5);
            // The id has to match the clanId=8 of the detail reply above; for another id no answer
            // was set up.
            clan->clanPublicViewCallback(8);
            break;
        case GDClanScene::warLog:
            clan->updateScene(GDClanScene::myClan);
            clan->callbackManager(GDClanInfoNode::warLogTag, 5);
            break;
        default:
            clan->updateScene(state);
            break;
    }
    return clan;
}

// The public panel of a clan invited to in the chat, its detail from the fixture.
engine::Node* joinClanPanel(GallerySession& s) {
    rapidjson::Document fixture = loadClans(s);
    GDClanSystem::getInstance()->leaveClan();
    // Set before the panel is created. The 8 in the path and the 8 given to create are the same
    // clan and must change together.
    s.http().reply(engine::HttpRequest::Type::POST, s.baseUrl() + "/gdclan/detail?clanId=8",
                   engine::ScriptedHttpTransport::Reply::of(200, okReply(fixture["viewedClan"])));
    return s.pushPopup(GDJoinClanPanel::create(8, nullptr));
}

// An entry is a name and a builder, followed if needed by a list of node names and a number of
// frames. The faction map leaves the names empty only to reach the frame count. The cases that
// replace the whole scene, the war_scene and scene ones, list the three chat nodes; a new case of
// that kind needs them too.
const bool clansPartsRegistered = gallery::registerCases({
    // After the first second of the countdown.
    {"clans/faction_map", factionMap, {}, 70},
    {"clans/own_members", ownMembers},
    {"clans/viewed_clan_members", viewedMembers},
    {"clans/leaderboard", leaderboard},
    {"clans/search", search},
    {"clans/member_control", memberControl},
    {"clans/create_panel", [](GallerySession& s) { return createPanel(s, false, 0, false); }},
    {"clans/create_flag_page", [](GallerySession& s) { return createPanel(s, false, 1, false); }},
    {"clans/create_region_box", [](GallerySession& s) { return createPanel(s, false, 0, true); }},
    {"clans/edit_panel", [](GallerySession& s) { return createPanel(s, true, 0, false); }},
    {"clans/donation_request",
     [](GallerySession& s) {
         // The donation details come from the clan fixture, so it must be loaded before the panel
         // is created.
         loadClans(s);
         return s.pushPopup(GDClanArsenalPanel::create());
     }},
    {"clans/donated_cards", donatedCards},
    {"clans/war_log", warLog},
    {"clans/war_log_empty", emptyWarLog},
    {"clans/war_info_popup", warInfo},
    {"clans/war_reward", warReward},
    {"clans/war_rosters", warRosters},
    // The chat's list, input box and send button wait below the screen until the chat opens.
    {"clans/war_scene_preparation",
     [](GallerySession& s) { return warScene(s, true); },
     {Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName}},
    {"clans/war_scene_war",
     [](GallerySession& s) { return warScene(s, false); },
     {Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName}},
    {"clans/scene_faction_map",
     [](GallerySession& s) { return clanScene(s, GDClanScene::factionMap); },
     {Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName}},
    {"clans/scene_my_clan",
     [](GallerySession& s) { return clanScene(s, GDClanScene::myClan); },
     {Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName}},
    {"clans/scene_leaderboard",
     [](GallerySession& s) { return clanScene(s, GDClanScene::leaderboard); },
     {Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName}},
    {"clans/scene_search",
     [](GallerySession& s) { return clanScene(s, GDClanScene::search); },
     {Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName}},
    {"clans/scene_public_clan",
     [](GallerySession& s) { return clanScene(s, GDClanScene::publicClan); },
     {Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName}},
    {"clans/scene_war_log",
     [](GallerySession& s) { return clanScene(s, GDClanScene::warLog); },
     {Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName}},
    {"clans/join_clan_panel", joinClanPanel},
});

}  // namespace
