/*
 * Shows one clan in a popup and lets the player ask to join it or withdraw a request. The detail
 * request goes out during init, which leaves the panel empty; the reply is stored as the viewed
 * clan in GDClanSystem, and only then does showClan build the member list and the card for that
 * record. Taps on the card come back through callbackManager as button tags and become join or
 * leave requests. Their replies update GDClanSystem and close the panel together with the chat
 * that opened it.
 */
#include "game/clans/gd_join_clan_panel.h"

#include <rapidjson/document.h>

#include <exception>
#include <utility>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/ui/layout.h"
#include "game/clans/clan_layout.h"
#include "game/clans/gd_clan_system.h"
#include "game/clans/info/gd_clan_info_node.h"
#include "game/clans/lists/gd_clan_my_panel.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/custom_socket_event.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/socket_connection.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/fight/rules/game_type.h"
#include "game/social/global_chat.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;
using clan_layout::place;

constexpr const char* kJoinClanFrame = "GDCD_background.png";
const engine::Vec2 kClipCentre(168.52f, 105.55f);
constexpr float kClipShare = 0.9f;
const engine::Size kClipExtra(10, 6.07f);
const engine::Vec2 kMembersOffset(-25, 0);
constexpr float kMembersScale = 0.7f;
const engine::Vec2 kCardOffset(130, 0);
constexpr float kJoinClanCardScale = 0.65f;
constexpr int kMembersZOrder = 10;
constexpr int kJoinClanCardZOrder = 11;

GDClanSystem* joinClanClans() {
    return GDClanSystem::getInstance();
}

}  // namespace

GDJoinClanPanel* GDJoinClanPanel::create(int64_t clanId, GlobalChat* chat) {
    return engine::createRef(new GDJoinClanPanel(),
                             [&](GDJoinClanPanel* panel) { return panel->init(clanId, chat); });
}

bool GDJoinClanPanel::init(int64_t clanId, GlobalChat* chat) {
    // The id is tested first, so the popup base is not set up for an id below 1.
    if (clanId <= 0 || !PopupPanel::init(POPUP_TYPE_PLAIN, true, true)) {
        return false;
    }
    _clanId = clanId;
    _chat = chat;
    setBlur(false);
    // The sheets are added before setSpriteFrame below, which looks the background up by its frame
    // name.
    for (const char* sheet : {"GDClanDonation", "GDClan", "GDClanInfo"}) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    if (!_frame->setSpriteFrame(kJoinClanFrame)) {
        return false;
    }
    // Measured after the background is set, because the sprite takes its size from it;
    // setClanPublicView scales the clip from this value.
    _frameSize = _frame->getContentSize();
    return setClanPublicView();
}

bool GDJoinClanPanel::setClanPublicView() {
    auto* clip = engine::ui::Layout::create();
    if (!clip) {
        return false;
    }
    clip->setClippingEnabled(true);
    clip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Nine tenths of the frame plus a fixed extra: a frame of 400 by 200 gives a clip of 370 by
    // 186.07.
    clip->setContentSize(engine::Size(_frameSize.width * kClipShare + kClipExtra.width,
                                      _frameSize.height * kClipShare + kClipExtra.height));
    _clip = place(_frame, clip, kClipCentre);
    // The id travels in the query string, for instance ?clanId=42, so the body stays an empty
    // object. True is returned without waiting for the reply, which brings the content.
    const rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kDetailApi, body, true, "?clanId=" + std::to_string(_clanId));
    return true;
}

// Runs once the viewed clan is stored, because the card takes its holder here. Both parts are
// created before either is placed, so if one fails the panel shows neither.
bool GDJoinClanPanel::showClan() {
    GDClanMyPanel* members = GDClanMyPanel::create(
        GDClanDataFlag::viewedClan,
        [this](int64_t id, const std::string& name) { userCallback(id, name); }, {});
    GDClanInfoNode* card = GDClanInfoNode::create(
        GDClanInfoNode::publicClanInfo, joinClanClans()->getClanDetail(GDClanDataFlag::viewedClan),
        [this](int action, int64_t clanId) { callbackManager(action, clanId); });
    if (!members || !card) {
        return false;
    }
    const engine::Vec2 centre = centreOf(_frame);
    members->setScale(kMembersScale);
    card->setScale(kJoinClanCardScale);
    place(_frame, members, centre + kMembersOffset, kMembersZOrder);
    place(_frame, card, centre + kCardOffset, kJoinClanCardZOrder);
    return true;
}

// The action is the tag of the pressed card button. The clan id passed with it is ignored: the
// panel acts on the _clanId it was opened with.
void GDJoinClanPanel::callbackManager(int action, int64_t) {
    if (action == GDClanInfoNode::joinOrPendingTag) {
        const GDClanSystem::Holder* viewed =
            joinClanClans()->getClanDetail(GDClanDataFlag::viewedClan);
        // Without a cached record the level test is skipped. Reaching the minimum is enough: with
        // minLevel 10, a level 9 player gets the message and a level 10 player goes on.
        if ((viewed && UserSystem::getInstance()->level < viewed->getData()->minLevel) ||
            _clanId < 1) {
            CoreHooks::get().showError(
                GameHelpers::getLocalString("GD_CLAN_MIN_LEVEL_JOIN_NOT_REACHED"));
        } else {
            sendJoinRequest();
        }
    } else if (action == GDClanInfoNode::leaveTag) {
        sendLeaveClanRequest();
    }
}

void GDJoinClanPanel::userCallback(int64_t playerId, const std::string& name) {
    ScreenOpeners::get().publicProfileSceneNew(this, GameType::Leaderboard, playerId, name);
}

void GDJoinClanPanel::sendJoinRequest() {
    if (_clanId < 1) {
        return;
    }
    // While a request is pending no join is sent. getClanId then holds the clan of that request,
    // so the comparison picks the text: pending in 7 with panel 9 open gives
    // GD_CLAN_CANCEL_PENDING. Confirming only withdraws the old request and does not go on to join
    // this clan.
    if (joinClanClans()->isJoinPending()) {
        // An earlier box is closed first, so repeated taps do not stack boxes.
        closeMessageBoxPopUp();
        MessageBoxPopup* box = MessageBoxPopup::create(
            GameHelpers::getLocalString("ARE_YOU_SURE"),
            GameHelpers::getLocalString(joinClanClans()->getClanId() == _clanId
                                            ? "GD_CLAN_CANCEL_REQUESTED"
                                            : "GD_CLAN_CANCEL_PENDING"),
            [this](engine::Ref*) { closeMessageBoxPopUp(); },
            [this](engine::Ref*) { cancelPending(); }, ButtonType::Negative, ButtonType::Positive,
            nullptr, LabelStyle::FirstOutlineShadow);
        if (box) {
            _messageBox = box;
            pushPopup(box);
        }
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("clanId", _clanId, body.GetAllocator());
    sendRequest(kJoinApi, body, true);
}

void GDJoinClanPanel::cancelPending() {
    rapidjson::Document body(rapidjson::kObjectType);
    // The clan of the pending request, which may differ from the clan this panel shows.
    body.AddMember("clanId", joinClanClans()->getClanId(), body.GetAllocator());
    sendRequest(kLeaveApi, body, true);
    closeMessageBoxPopUp();
}

// Moving the reference into a local empties the member before popThis runs, so a nested call finds
// nothing to close, while the local keeps the box alive until this function ends. Both buttons of
// the box lead here. Without an open box nothing happens.
void GDJoinClanPanel::closeMessageBoxPopUp() {
    if (_messageBox) {
        engine::RefPtr<MessageBoxPopup> box = std::move(_messageBox);
        _messageBox = nullptr;
        box->popThis();
    }
}

void GDJoinClanPanel::sendLeaveClanRequest() {
    if (_clanId < 1) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("clanId", _clanId, body.GetAllocator());
    sendRequest(kLeaveApi, body, true);
    closeMessageBoxPopUp();
}

void GDJoinClanPanel::closeWithChat() {
    popThis();
    if (_chat) {
        _chat->closeChatPanel();
    }
}

void GDJoinClanPanel::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    try {
        const Json* data = ParserHelper::findMember(reply, "data");
        // A missing data member and a null one count the same: detail and join then store nothing,
        // while the leave branch needs no data.
        const bool hasData = data && !data->IsNull();
        if (apiName == kDetailApi) {
            if (hasData && joinClanClans()->setClanDetail(*data, GDClanDataFlag::viewedClan)) {
                showClan();
            }
        } else if (apiName == kJoinApi) {
            if (hasData && joinClanClans()->joinClan(*data)) {
                if (const Json* members = ParserHelper::findMember(*data, "members");
                    members && members->IsArray()) {
                    joinClanClans()->resetClanDetailMembers(*members, GDClanDataFlag::viewedClan);
                }
                // Every chat host (the clan screen among them) follows the join.
                CustomSocketEvent joined("", SocketEventType::JoinedClan);
                // Sent after joinClan, so listeners that ask GDClanSystem find the join already
                // applied. The event lives on the stack, so a listener must not keep its address.
                engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&joined);
            }
            // Reached even when the reply held no usable clan.
            closeWithChat();
        } else if (apiName == kLeaveApi) {
            closeWithChat();
            joinClanClans()->leaveClan();
            // The reconnect comes after leaveClan, so the connection is renewed with the local
            // clan state already changed.
            if (SocketConnection* socket = SocketConnection::get()) {
                socket->forceReconnectSocket();
            }
        }
    } catch (const std::exception&) {
        // A malformed reply changes nothing.
    }
    // The base class gets each reply, including those with an unknown name or a caught exception.
    PopupPanel::sendRequestSuccedded(apiName, reply);
}

// Closes the panel alone; the chat behind it is left open, unlike after a join or leave reply.
void GDJoinClanPanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                        const Json& reply) {
    popThis();
    PopupPanel::sendRequestFailed(apiName, cause, reply);
}

}  // namespace Galdora
