/*
 * Drives the clan screen, which hangs a main view, an overlay view and an info card on one
 * background sprite and rebuilds them, with the bottom button row, from `_state`. Touches either
 * change the state through updateScene or send a request, whose reply sendRequestSuccedded writes
 * into GDClanSystem before it redraws from there. Socket messages arrive through
 * updateBySocketEvent and either patch the stored clan or ask for the map info again. An overlay
 * only hides the main view, so popThis can bring it back and work out the earlier state from that
 * view's name. A one-second timer follows the war and its cooldown while the screen is entered.
 */
#include "game/clans/gd_clan_scene.h"

#include <rapidjson/document.h>

#include <exception>
#include <utility>

#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "game/clans/clan_layout.h"
#include "game/clans/create/gd_clan_create_panel.h"
#include "game/clans/donations/gd_clan_donated_cards_panel.h"
#include "game/clans/info/gd_clan_info_node.h"
#include "game/clans/lists/gd_clan_leaderboard_node.h"
#include "game/clans/lists/gd_clan_my_panel.h"
#include "game/clans/lists/gd_clan_search_node.h"
#include "game/clans/map/gd_clan_map.h"
#include "game/clans/members/member_control_panel.h"
#include "game/clans/war/gd_clan_war_log.h"
#include "game/clans/war/gd_clan_war_scene.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/socket_connection.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/layout_panel.h"
#include "game/core/ui/message_box_popup.h"
#include "game/fight/rules/game_type.h"
#include "game/roosters/inventory_system.h"
#include "game/social/global_chat.h"
#include "game/social/socket_messages.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;
using clan_layout::place;
namespace Msg = SocketMessages;

constexpr const char* kClanBackgroundFrame = "GDCS_background.png";
// A view starts here and, when the info card shares the background, slides 36.82 left to
// kViewBesideCardPosition (240.21 to 203.39).
const engine::Vec2 kViewPosition(240.21f, 174.64f);
const engine::Vec2 kViewBesideCardPosition(203.39f, 174.64f);
// The card travels 93 left, from 520.98 to 427.98, in the same time as the view slides, so both
// come to rest together.
const engine::Vec2 kCardStartPosition(520.98f, 156.15f);
const engine::Vec2 kClanCardPosition(427.98f, 156.15f);
constexpr float kGdClanSlideSeconds = 0.3f;
constexpr float kClanButtonX = 48.87f;
constexpr float kClanButtonStep = 36.44f;
constexpr float kClanButtonY = 17.03f;
constexpr float kClanButtonTextSize = 8;
constexpr float kButtonTextBelowCentre = 10;
constexpr float kButtonTextWidth = kClanButtonStep - 2;
constexpr int kButtonRowZOrder = 20;
constexpr int kCardZOrder = 11;

// Bottom button tags.
constexpr int kLeaderboardTag = 0;
constexpr int kSearchTag = 1;
constexpr int kMyClanTag = 2;
constexpr int kSettingTag = 3;

constexpr const char* kClanMinLevelKey = "GD_CLAN_MIN_LEVEL_JOIN_NOT_REACHED";
constexpr const char* kWarLockedKey = "CLAN_WAR_LOCKED";
constexpr const char* kSureKey = "ARE_YOU_SURE";
constexpr const char* kClanLeaveKey = "GD_CLAN_LEAVE";
constexpr const char* kCancelRequestedKey = "GD_CLAN_CANCEL_REQUESTED";
constexpr const char* kCancelPendingKey = "GD_CLAN_CANCEL_PENDING";
constexpr const char* kLeaveQueueKey = "GD_CLAN_LEAVE_QUEUE";
constexpr const char* kClanKey = "CLAN";
constexpr const char* kChestOpenEvent = "chest_open";
constexpr const char* kYouKickedKey = "GD_CLAN_SOCKET_YOU_KICKED";
constexpr const char* kYouLeftKey = "GD_CLAN_SOCKET_YOU_LEFT_CLAN";
constexpr const char* kYouJoinedKey = "GD_CLAN_SOCKET_YOU_JOIN";
constexpr const char* kSomeoneJoinedKey = "GD_CLAN_SOCKET_SOMEONE_JOINED_YOUR_CLAN";
constexpr const char* kRoleChangedKey = "GD_CLAN_SOCKET_ROLE_CHANGED";
constexpr int kClanChatNotification = 5;

GDClanSystem* clans() {
    return GDClanSystem::getInstance();
}

// Null when the system holds no own clan, so callers test the result before using it.
GDClanDetail* clanOwnClan() {
    GDClanSystem::Holder* own = clans()->getClanDetail(GDClanDataFlag::ownClan);
    return own ? own->getData() : nullptr;
}

int64_t me() {
    return UserSystem::getInstance()->playerId;
}

// Read from the configuration on every call, so the check before a war request and the text for an
// inactive war use the same limit.
int warMinMembers() {
    return GameConfigs::getInstance()->getConfig(GDClanScene::kWarMinMembersConfig).asInt();
}

// "data" of a reply when present and not null.
const Json* dataOf(const Json& reply) {
    const Json* data = ParserHelper::findMember(reply, "data");
    return data && !data->IsNull() ? data : nullptr;
}

// "content" of a socket message when present and not null.
const Json* contentOf(const Json& message) {
    const Json* content = ParserHelper::findMember(message, Msg::kContent);
    return content && !content->IsNull() ? content : nullptr;
}

// A missing id becomes 0, which whoRejectOrKickedClan takes to mean that no player was named.
int64_t playerIdOf(const Json& content) {
    return ParserHelper::tryGetValueByKey<long long>(content, Msg::kPlayerId).value_or(0);
}

SocketConnection* socket() {
    return SocketConnection::get();
}

void reconnectSocket() {
    if (SocketConnection* connection = socket()) {
        connection->reconnectSocket();
    }
}

void forceReconnectSocket() {
    if (SocketConnection* connection = socket()) {
        connection->forceReconnectSocket();
    }
}

void clanShowError(const std::string& text) {
    CoreHooks::get().showError(text);
}

}  // namespace

// The result is null when init refuses, for instance because the clan switch is off, so a caller
// has to test it before showing the scene.
engine::Scene* GDClanScene::createScene() {
    GDClanScene* screen = create(false, {});
    return screen ? createSceneWith(screen) : nullptr;
}

GDClanScene* GDClanScene::create(bool publicMode, std::function<void()> callback) {
    return engine::createRef(new GDClanScene(), [&](GDClanScene* screen) {
        return screen->init(publicMode, std::move(callback));
    });
}

// These are the states that show the info card. updateClanInfo asks this before it calls
// getInfoNodeState, so the fallback value there is not reached from that path.
bool GDClanScene::isInfoNodeState(GDClanSceneState state) {
    return state == factionMap || state == myClan || state == publicClan;
}

int GDClanScene::getInfoNodeState(GDClanSceneState state) {
    switch (state) {
        case factionMap:
            return GDClanInfoNode::claimInfo;
        case myClan:
            return GDClanInfoNode::myClanInfo;
        case publicClan:
            return GDClanInfoNode::publicClanInfo;
        default:
            return 3;
    }
}

bool GDClanScene::hasClan() {
    return clans()->getClanId() >= 1;
}

bool GDClanScene::init(bool publicMode, std::function<void()> callback) {
    // The switch is read before any member is set or any node built, so a disabled clan feature
    // costs nothing but a failed create.
    if (!GameConfigs::getInstance()->getConfig(kClanSwitchConfig).asBool()) {
        return false;
    }
    _publicMode = publicMode;
    _callback = std::move(callback);
    _rewardType = noReward;
    _state = factionMap;
    if (!LayerExGlobalChat::init(false)) {
        return false;
    }
    // Remembers which clan the screen was built for. popThis compares it with the current id to
    // notice that the player has joined or left a clan while an overlay was open.
    _sceneClanId = clans()->getClanId();
    // -1 stands for no member chosen and adminTask acts only on ids above 0, so a stray action
    // sends nothing.
    _memberId = -1;
    _leaveClanId = -1;
    // The frames have to be registered before the background and buttons are created, because
    // those look their images up by frame name.
    for (const char* sheet : {"InventoryScene", "GDClan"}) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _background =
        place(this, engine::Sprite::createWithSpriteFrameName(kClanBackgroundFrame),
              director->getVisibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2));
    // The background is tested first because updateScene places views and the card on it. A map
    // that can't be built makes the whole init fail.
    if (!_background || !updateScene(factionMap)) {
        return false;
    }
    ScreenOpeners::get().hintButton(this, this, kHintStep, kHintPosition);
    return true;
}

// ---- States and views ----

bool GDClanScene::updateScene(GDClanSceneState state) {
    // The state is stored first because the three steps below read it. Only the view step decides
    // the result; the buttons and the card are rebuilt even if the view failed. For the
    // leaderboard and the search, true means only that their request was issued.
    _state = state;
    const bool built = updateClanMap();
    updateUIButtons();
    updateClanInfo();
    return built;
}

void GDClanScene::placeView(engine::Node* view, bool slide) {
    place(_background, view, kViewPosition, kViewZOrder);
    // Sliding makes room for the info card, so callers pass true only where a card will stand
    // beside the view.
    if (slide) {
        view->runAction(engine::MoveTo::create(kGdClanSlideSeconds, kViewBesideCardPosition));
    }
}

void GDClanScene::replaceMainView(engine::Node* view) {
    // The old view is detached before its pointer is overwritten, otherwise it would stay on the
    // background with nothing left to remove it. Null just clears the slot. Placing the new view
    // is left to the caller.
    if (_mainView) {
        _mainView->removeFromParent();
    }
    _mainView = view;
}

void GDClanScene::replaceOverlayView(engine::Node* view) {
    if (_overlayView) {
        _overlayView->removeFromParent();
    }
    _overlayView = view;
}

bool GDClanScene::updateClanMap() {
    // The two overlay states return from this first switch because they need the main view kept
    // underneath for popThis. Every other state falls through and has both views cleared.
    switch (_state) {
        case publicClan:
            return createClanPublicView();
        case warLog:
            // The log came with its reply; a rebuild keeps it rather than leave the screen empty.
            return _overlayView != nullptr;
        default:
            break;
    }
    // From here the leaderboard and search states stay without a view until their reply arrives
    // and builds one.
    replaceMainView(nullptr);
    replaceOverlayView(nullptr);
    switch (_state) {
        case factionMap: {
            GDClanMap* map = GDClanMap::create([this] { onFactionPeriodEnd(); });
            if (!map) {
                return false;
            }
            _mainView = map;
            // On the map the card appears only for a player with a clan, so without one the map
            // stays centred.
            placeView(map, hasClan());
            return true;
        }
        case myClan:
            return createMyClanPublicView();
        case leaderboard:
            sendClanLeaderboard();
            return true;
        case search:
            sendClanSearch("");
            return true;
        default:
            return false;
    }
}

// The new panel is created before the old view is touched, so a failed creation leaves the
// existing slots as they are.
bool GDClanScene::createMyClanPublicView() {
    GDClanMyPanel* view = GDClanMyPanel::create(
        GDClanDataFlag::ownClan,
        [this](int64_t id, const std::string& name) { userCallback(id, name); },
        [this](const engine::Vec2& at, int64_t id, GDClanUserRole role) {
            createControlPanelCallback(at, id, role);
        });
    if (!view) {
        return false;
    }
    // The name is not just a label: popThis reads it to learn which state to return to when an
    // overlay closes.
    view->setName(kMyClanName);
    replaceMainView(view);
    placeView(view, hasClan());
    return true;
}

// Reads the clan stored under viewedClan, so setClanDetail must have filled that entry first. It
// is reached both from updateScene and straight from a reply, which is why it sets the state and
// refreshes the buttons itself.
bool GDClanScene::createClanPublicView() {
    GDClanMyPanel* view = GDClanMyPanel::create(
        GDClanDataFlag::viewedClan,
        [this](int64_t id, const std::string& name) { userCallback(id, name); },
        [this](const engine::Vec2& at, int64_t id, GDClanUserRole role) {
            createControlPanelCallback(at, id, role);
        });
    if (!view) {
        return false;
    }
    _state = publicClan;
    replaceOverlayView(view);
    placeView(view, true);
    // Hidden rather than removed, so that a leaderboard or search list is still there, unchanged,
    // when the overlay closes.
    if (_mainView) {
        _mainView->setVisible(false);
    }
    updateUIButtons();
    return true;
}

bool GDClanScene::createClanLeaderboard(const Json& data) {
    GDClanLeaderboardNode* view = GDClanLeaderboardNode::create(
        data, [this](int64_t clanId) { clanPublicViewCallback(clanId); });
    if (!view) {
        return false;
    }
    view->setName(kLeaderboardName);
    replaceMainView(view);
    // No slide here, because isInfoNodeState is false for the leaderboard and no card will take
    // the space.
    placeView(view, false);
    return true;
}

bool GDClanScene::createClanSearch(const Json& data) {
    // A search typed in the view refills its list, keeping the typed text.
    if (auto* shown = dynamic_cast<GDClanSearchNode*>(_mainView)) {
        return shown->setDataToListView(data);
    }
    // Only the first reply gets this far. Text typed in the view goes out through sendClanSearch,
    // and its reply ends in the refill above.
    GDClanSearchNode* view = GDClanSearchNode::create(
        data, [this](int64_t clanId) { clanPublicViewCallback(clanId); },
        [this](const std::string& text) { sendClanSearch(text); });
    if (!view) {
        return false;
    }
    view->setName(kSearchName);
    replaceMainView(view);
    placeView(view, false);
    return true;
}

// The log is built from the reply itself and not from stored clan data, so it can't be recreated
// by a later updateScene; updateClanMap only checks that it still exists.
bool GDClanScene::createClanWarLog(const Json& data) {
    GDClanWarLog* log = GDClanWarLog::create(data, this);
    if (!log) {
        return false;
    }
    _state = warLog;
    replaceOverlayView(log);
    // Placed at the final position without a slide, since the card it stands beside is already
    // there.
    place(_background, log, kViewBesideCardPosition, kViewZOrder);
    if (_mainView) {
        // popThis turns this name into the state to go back to, so closing the log leads to
        // myClan.
        _mainView->setName(kMyClanName);
        _mainView->setVisible(false);
    }
    if (_infoNode) {
        // The card stays up next to the log, so its button is switched off to keep the log from
        // being requested again. popThis gets a working button back by having updateClanInfo build
        // a new card.
        _infoNode->setWarlogButtonEnabled(false);
    }
    updateUIButtons();
    return true;
}

void GDClanScene::updateUIButtons() {
    if (_buttonRow) {
        _buttonRow->removeFromParent();
    }
    // The row stands on the screen's bottom edge, below the background's lower margin.
    _buttonRow = place(this, engine::Node::create(),
                       engine::Director::getInstance()->getVisibleOrigin(), kButtonRowZOrder);
    // A null textKey means a button without a label, as for the leader's settings. States that
    // match no branch below keep an empty specs list and so show an empty row.
    struct ButtonSpec {
        int tag;
        const char* frame;
        const char* textKey;
    };
    std::vector<ButtonSpec> specs;
    if (_state == factionMap) {
        // The third label depends on hasClan in the same way as the kMyClanTag case of
        // uiButtonCallback: with a clan the button opens it, without one it opens the create
        // panel. Both must change together.
        specs = {{kLeaderboardTag, "GDCS_leaderBoard.png", "LEADERBOARD"},
                 {kSearchTag, "GDCS_search.png", "SEARCH_PLACEHOLDER"},
                 {kMyClanTag, "GDCS_createClan.png",
                  hasClan() ? "GD_CLAN_MY_CLAN" : "GD_CLAN_CREATE_CLAN"}};
    } else if (_state == myClan && clans()->getRole() == GDClanUserRole::leader) {
        specs = {{kSettingTag, "GDCS_setting.png", nullptr}};
    }
    for (size_t n = 0; n < specs.size(); ++n) {
        auto* button =
            engine::ui::Button::create(specs[n].frame, "", "", engine::ui::TextureResType::PLIST);
        // A button that can't be created is skipped, but the others keep their slots because the x
        // position comes from n and not from a running count.
        if (!button) {
            continue;
        }
        button->setTag(specs[n].tag);
        button->setPressedActionEnabled(true);
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                uiButtonCallback(sender, type);
            });
        // For the third button n is 2, so x is 48.87 + 2 * 36.44 = 121.75.
        place(_buttonRow, button, engine::Vec2(kClanButtonX + kClanButtonStep * n, kClanButtonY));
        gdLabel* label = specs[n].textKey
                             ? gdLabel::createByKey(specs[n].textKey, kClanButtonTextSize,
                                                    LabelStyle::FirstOutline)
                             : nullptr;
        if (label) {
            // A long text shrinks to its button's share of the row.
            const float width = label->getContentSize().width;
            // The limit is 36.44 - 2 = 34.44. A label 50 wide is scaled by 34.44 / 50, about 0.69,
            // while one 30 wide keeps its size.
            if (width > kButtonTextWidth) {
                label->setScale(kButtonTextWidth / width);
            }
            place(button, label, centreOf(button) - engine::Vec2(0, kButtonTextBelowCentre));
        }
    }
}

void GDClanScene::updateClanInfo() {
    // The war log keeps the card it was opened beside.
    if (_state == warLog) {
        return;
    }
    // The old card goes, and its pointer is cleared, before the early returns below. The timer and
    // the war log test `_infoNode` for null, so it must not keep pointing at a removed node.
    if (_infoNode) {
        _infoNode->removeFromParent();
        _infoNode = nullptr;
    }
    // A player without a clan sees a card only on another clan's page. On the map, for example,
    // hasClan is false and the state is not publicClan, so the method stops here with no card.
    if ((!hasClan() && _state != publicClan) || !isInfoNodeState(_state)) {
        return;
    }
    // The public page describes the clan last stored as viewedClan; the map and the own clan page
    // both describe the player's own clan.
    GDClanSystem::Holder* holder = clans()->getClanDetail(
        _state == publicClan ? GDClanDataFlag::viewedClan : GDClanDataFlag::ownClan);
    _infoNode = GDClanInfoNode::create(
        static_cast<GDClanInfoNode::GDClanInfoNodeState>(getInfoNodeState(_state)), holder,
        [this](int action, int64_t clanId) { callbackManager(action, clanId); });
    if (!_infoNode) {
        return;
    }
    place(_background, _infoNode, kCardStartPosition, kCardZOrder);
    _infoNode->runAction(engine::MoveTo::create(kGdClanSlideSeconds, kClanCardPosition));
}

void GDClanScene::onFactionPeriodEnd() {
    // A map rebuilt on a period that is still over asks no more: once per period end.
    const int64_t period = clans()->getFactionTime();
    if (period != _endedFactionTime) {
        // Stored before the request goes out. The reply redraws the screen, and a new map may
        // report the same finished period again; without the stored value each reply could trigger
        // the next request.
        _endedFactionTime = period;
        sendClanMapInfo();
    }
}

// ---- Touches and buttons ----

void GDClanScene::callbackManager(int action, int64_t clanId) {
    switch (action) {
        case GDClanInfoNode::sendMessageTag:
            ScreenOpeners::get().sendMessagePopup(this, 0, GameHelpers::getLocalString(kClanKey),
                                                  true);
            break;
        case GDClanInfoNode::warLogTag:
            sendClanWarLog();
            break;
        case GDClanInfoNode::leaveTag:
            leaveClanPopup(clanId);
            break;
        case GDClanInfoNode::joinOrPendingTag: {
            const GDClanSystem::Holder* viewed = clans()->getClanDetail(GDClanDataFlag::viewedClan);
            // The level is compared locally and a player who is too low gets the error without a
            // request. With a minLevel of 10, level 9 is refused and level 10 goes on.
            if (viewed && UserSystem::getInstance()->level < viewed->getData()->minLevel) {
                clanShowError(GameHelpers::getLocalString(kClanMinLevelKey));
            } else {
                sendJoinClanRequest(clanId);
            }
            break;
        }
        case GDClanInfoNode::claimWarRewardTag:
            sendClaimClanReward(warReward);
            break;
        case GDClanInfoNode::claimFactionRewardTag:
            sendClaimClanReward(factionReward);
            break;
        case GDClanInfoNode::startWarTag: {
            const GDClanDetail* own = clanOwnClan();
            const int needed = warMinMembers();
            // Too small a clan is told the required number. If no own clan is held, the test is
            // passed over and the decision is left to the reply.
            if (own && static_cast<int>(own->members.size()) < needed) {
                clanShowError(GameHelpers::formatLocalized(
                    GameHelpers::getLocalString(kWarLockedKey), needed));
            } else {
                sendWarRequest();
            }
            break;
        }
        case GDClanInfoNode::inWarTag:
            sendWarMap();
            break;
        case GDClanInfoNode::badgeTag:
            // The badge leads to the own clan from the map or the war log. On the own clan page it
            // would only rebuild what is shown, and on a public page it does nothing.
            if (_state == factionMap || _state == warLog) {
                updateScene(myClan);
            }
            break;
        case GDClanInfoNode::inactiveWarTag: {
            const GDClanDetail* own = clanOwnClan();
            const int needed = warMinMembers();
            const char* key = nullptr;
            std::string text;
            // The reasons are tried in order and only the first that holds is shown: a soldier
            // whose clan is cooling down reads the cooldown text, not the one about the rank. If
            // none holds, the text stays empty and no message appears.
            if (!clans()->getUserWarInclude()) {
                key = "GD_CLAN_WAR_EXCLUDE";
            } else if (own && own->getClanWarStatus() == 3) {
                key = "GD_CLAN_COOLDOWN_TO_FIGHT";
            } else if (clans()->getRole() == GDClanUserRole::soldier) {
                key = "GD_CLAN_MEMBER_IS_SOLDIER_TO_FIGHT";
            } else if (own && static_cast<int>(own->members.size()) < needed) {
                text = GameHelpers::formatLocalized(
                    GameHelpers::getLocalString("GD_CLAN_MIN_MEMBER_TO_FIGHT"),
                    std::to_string(needed));
            }
            if (key) {
                text = GameHelpers::getLocalString(key);
            }
            if (!text.empty()) {
                RequestHooks::get().showMessage(text);
            }
            break;
        }
        default:
            break;
    }
}

void GDClanScene::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    const auto* node = dynamic_cast<engine::Node*>(sender);
    // One touch sends several events; acting on ENDED alone makes a button fire once, on release
    // over it.
    if (type != engine::ui::Widget::TouchEventType::ENDED || !node) {
        return;
    }
    // The same panel serves to create a clan and to change its settings; it is given the own
    // clan's holder in both cases and redraws this screen through its callback.
    const auto openCreatePanel = [this] {
        GDClanCreatePanel* panel =
            GDClanCreatePanel::create(clans()->getClanDetail(GDClanDataFlag::ownClan),
                                      [this] { updateSceneByCurrentState(); });
        if (panel) {
            pushPopup(panel);
        }
    };
    // The member control panel reports through this callback too, so its tag has to differ from
    // the button tags.
    switch (node->getTag()) {
        case kLeaderboardTag:
            updateScene(leaderboard);
            break;
        case kSearchTag:
            updateScene(search);
            break;
        case kMyClanTag:
            if (hasClan()) {
                updateScene(myClan);
            } else {
                openCreatePanel();
            }
            break;
        case kSettingTag:
            openCreatePanel();
            break;
        case kControlPanelTag:
            closeControllPanel();
            break;
        default:
            break;
    }
}

void GDClanScene::userCallback(int64_t playerId, const std::string& name) {
    ScreenOpeners::get().publicProfileSceneNew(this, GameType::Leaderboard, playerId, name);
}

// Only asks for the clan. The page opens from the kDetailApi reply, once the data is stored as
// viewedClan.
void GDClanScene::clanPublicViewCallback(int64_t clanId) {
    sendClanDetail(clanId, GDClanDataFlag::viewedClan);
}

void GDClanScene::createControlPanelCallback(const engine::Vec2& position, int64_t memberId,
                                             GDClanUserRole memberRole) {
    // Acts as a toggle: a tap on a member while a panel is open closes that panel and opens no
    // other, so a second tap is needed to reach another member.
    if (closeControllPanel()) {
        return;
    }
    MemberControlPanel* panel = MemberControlPanel::create(
        [this](int action) { controlPanelCallback(action); }, memberRole);
    if (!panel) {
        return;
    }
    // Set only after closeControllPanel has run above, because that method resets the id to -1.
    _memberId = memberId;
    // The panel spans the screen, so that a tap beside its buttons closes it.
    panel->setContentSize(engine::Director::getInstance()->getVisibleSize());
    panel->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    // The panel's own position has to be set before this line, since the conversion into its
    // coordinates depends on it.
    panel->setInnerPosition(panel->convertToNodeSpace(position));
    panel->setTag(kControlPanelTag);
    panel->setTouchEnabled(true);
    panel->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            uiButtonCallback(sender, type);
        });
    addChild(panel, kControlPanelZOrder);
    _controlPanel = panel;
    panel->open();
}

void GDClanScene::controlPanelCallback(int action) {
    // adminTask closes the panel by itself; the call below covers the case where no member is
    // chosen and is harmless after it, as closing twice just returns false.
    if (_memberId > 0) {
        adminTask(action);
    }
    closeControllPanel();
}

// Returns whether a panel was open. popThis uses that to let one Back press close the panel and
// nothing more, and createControlPanelCallback uses it for its toggle.
bool GDClanScene::closeControllPanel() {
    if (!_controlPanel) {
        return false;
    }
    // The member is cleared before close runs, so a call that comes back here during closing finds
    // no panel. The member id is lost at this point, so whoever needs it must read it earlier.
    MemberControlPanel* panel = _controlPanel;
    _controlPanel = nullptr;
    _memberId = -1;
    panel->close();
    return true;
}

void GDClanScene::popThis() {
    // Back undoes one layer at a time: first the member panel, then the chat, then an overlay,
    // then the current state, and only from the map does it leave the screen.
    if (closeControllPanel() || closeChatPanel()) {
        return;
    }
    switch (_state) {
        case publicClan:
        case warLog: {
            replaceOverlayView(nullptr);
            // If the player's clan has changed since the screen last recorded it, or there is no
            // view underneath, the earlier page is no longer valid and the map is built afresh.
            if (_sceneClanId != clans()->getClanId() || !_mainView) {
                updateScene(factionMap);
                return;
            }
            _mainView->setVisible(true);
            const std::string& name = _mainView->getName();
            // The main view carries its state in its name; a view with neither of the two tested
            // names counts as the leaderboard.
            _state = name == kSearchName ? search : name == kMyClanName ? myClan : leaderboard;
            // The state's own buttons come back with it (the leader's settings on the own clan).
            updateUIButtons();
            updateClanInfo();
            return;
        }
        case factionMap:
            LayerExGlobalChat::popThis();
            return;
        default:
            updateScene(factionMap);
            return;
    }
}

bool GDClanScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // A touch outside the panel's background closes it and is claimed by returning true, so the
    // base layer doesn't handle the same touch. A touch inside goes on as usual.
    if (_state == myClan && _mainView && _controlPanel) {
        const engine::Vec2 at = _controlPanel->convertToNodeSpace(touch->getLocation());
        if (!_controlPanel->getBackgroundBoundingBox().containsPoint(at)) {
            closeControllPanel();
            return true;
        }
    }
    return LayerExGlobalChat::onTouchBegan(touch, event);
}

void GDClanScene::updateOnClanJoinGlobalChatPopup() {
    updateScene(myClan);
    if (GlobalChat* chat = getGlobalChat()) {
        chat->updateTabAccessibility();
    }
    forceReconnectSocket();
}

// ---- Requests ----

void GDClanScene::sendClanDetail(int64_t clanId, GDClanDataFlag flag) {
    // An id of 0 asks for the player's own clan. If there is none either, the result is below 1
    // and nothing is sent.
    const int64_t id = clanId == 0 ? clans()->getClanId() : clanId;
    if (id < 1) {
        return;
    }
    const rapidjson::Document body(rapidjson::kObjectType);
    // The reply is filed under `_detailFlag`, so the flag changes only when this request was
    // accepted. A refused one must not relabel the reply to a request already under way.
    if (trySendRequest(kDetailApi, body, true, "?clanId=" + std::to_string(id))) {
        _detailFlag = flag;
    }
}

void GDClanScene::sendClanMapInfo() {
    const rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kMapInfoApi, body, true);
}

void GDClanScene::sendClanLeaderboard() {
    const rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kLeaderboardApi, body, true);
}

void GDClanScene::sendClanSearch(const std::string& text) {
    rapidjson::Document body(rapidjson::kObjectType);
    // This rapidjson constructor copies the text into the document's allocator, so the body
    // doesn't depend on the caller's string.
    body.AddMember("query", rapidjson::Value(text.c_str(), body.GetAllocator()),
                   body.GetAllocator());
    sendRequest(kSearchApi, body, true);
}

void GDClanScene::sendJoinClanRequest(int64_t clanId) {
    // While an application is pending the button cancels it instead of sending another. The
    // question differs by whether the clan on view is the one applied to or a different one, but
    // both lead to cancelPending.
    if (clans()->isJoinPending()) {
        confirm(clanId == clans()->getClanId() ? kCancelRequestedKey : kCancelPendingKey,
                &GDClanScene::cancelPending);
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("clanId", clanId, body.GetAllocator());
    sendRequest(kJoinApi, body, true);
}

void GDClanScene::sendLeaveClanRequest() {
    rapidjson::Document body(rapidjson::kObjectType);
    // The id must have been stored beforehand by leaveClanPopup or cancelPending, since a
    // confirmed action takes no arguments.
    body.AddMember("clanId", _leaveClanId, body.GetAllocator());
    sendRequest(kLeaveApi, body, true);
}

void GDClanScene::sendWarRequest() {
    // The war status is true while the clan waits in the queue, so a second press offers to leave
    // the queue rather than join it again.
    if (clans()->getWarStatus()) {
        confirm(kLeaveQueueKey, &GDClanScene::leaveQueue);
        return;
    }
    const rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kWarApi, body, true);
}

void GDClanScene::leaveQueue() {
    const rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kQueueCancelApi, body, true);
}

void GDClanScene::sendWarMap() {
    const rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kWarMapApi, body, true);
}

void GDClanScene::sendClanWarLog() {
    const rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kWarLogApi, body, true);
}

void GDClanScene::sendClaimClanReward(GDRewardType type) {
    // The type is kept because the reply doesn't pass it on: createChestPopup uses it as the index
    // into the rewards list.
    _rewardType = type;
    const rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(type == warReward ? kWarRewardApi : kFactionRewardApi, body, true);
}

// Removal is tested first and goes to the reject API; actions up to makeSoldier become role
// changes, and others send nothing. The member id is read here before the closing call at the end
// resets it.
void GDClanScene::adminTask(int action) {
    if (_memberId > 0) {
        rapidjson::Document body(rapidjson::kObjectType);
        auto& allocator = body.GetAllocator();
        if (action == static_cast<int>(GDClanMemberState::remove)) {
            body.AddMember("clanId", clans()->getClanId(), allocator);
            body.AddMember("requesterId", _memberId, allocator);
            sendRequest(kRejectApi, body, true);
        } else if (action <= static_cast<int>(GDClanMemberState::makeSoldier)) {
            body.AddMember("requesterId", _memberId, allocator);
            // Panel actions are one higher than the roles the request carries, so action 1 sends
            // role 0 and action 2 sends role 1.
            body.AddMember("role", action - 1, allocator);
            sendRequest(kChangeRoleApi, body, true);
        }
    }
    closeControllPanel();
}

void GDClanScene::confirm(const char* textKey, void (GDClanScene::*action)()) {
    // An earlier question is closed first, because only one box is remembered and the older one
    // could no longer be closed from here.
    closeMessageBoxPopUp();
    MessageBoxPopup* box = MessageBoxPopup::create(
        GameHelpers::getLocalString(kSureKey), GameHelpers::getLocalString(textKey),
        [this](engine::Ref*) { closeMessageBoxPopUp(); },
        [this, action](engine::Ref*) {
            (this->*action)();
            // The action merely starts a request, so the box closes at once and doesn't wait for
            // the reply.
            closeMessageBoxPopUp();
        },
        ButtonType::Negative, ButtonType::Positive, nullptr, LabelStyle::FirstOutlineShadow);
    if (!box) {
        return;
    }
    _messageBox = box;
    pushPopup(box);
}

void GDClanScene::leaveClanPopup(int64_t clanId) {
    _leaveClanId = clanId;
    confirm(kClanLeaveKey, &GDClanScene::sendLeaveClanRequest);
}

// A pending application is withdrawn through the same request as leaving, with the system's
// current clan id, and its reply is handled as a leave.
void GDClanScene::cancelPending() {
    _leaveClanId = clans()->getClanId();
    sendLeaveClanRequest();
}

void GDClanScene::closeMessageBoxPopUp() {
    if (_messageBox) {
        // The local reference keeps the box alive while popThis runs, and the member is cleared
        // beforehand so that a nested call finds nothing to close.
        engine::RefPtr<MessageBoxPopup> box = std::move(_messageBox);
        _messageBox = nullptr;
        box->popThis();
    }
}

// ---- Replies ----

void GDClanScene::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    try {
        // The leave and war replies are handled before the test for missing data because they mean
        // something without it. Later branches can rely on a non-null pointer.
        const Json* data = dataOf(reply);
        GDClanSystem* system = clans();
        if (apiName == kLeaveApi) {
            // The stored clan is dropped before the redraw, since the buttons, the map's position
            // and the card all ask hasClan.
            system->leaveClan();
            updateScene(factionMap);
            if (GlobalChat* chat = getGlobalChat()) {
                chat->updateTabAccessibility();
            }
            forceReconnectSocket();
        } else if (apiName == kWarApi) {
            // Data means a war was found: its times are stored and the waiting ends. A reply
            // without data means the clan was put in the queue.
            if (data) {
                system->setMyClanWarTime(*data);
                system->setWarStatus(false);
            } else {
                system->setWarStatus(true);
            }
            updateClanInfo();
        } else if (!data) {
            // Nothing else acts on a reply without data.
        } else if (apiName == kJoinApi) {
            system->joinClan(*data);
            if (const Json* members = ParserHelper::findMember(*data, "members");
                members && members->IsArray()) {
                system->resetClanDetailMembers(*members, GDClanDataFlag::viewedClan);
            }
            updateScene(myClan);
            reconnectSocket();
            if (GlobalChat* chat = getGlobalChat()) {
                chat->updateTabAccessibility();
            }
            forceReconnectSocket();
        } else if (apiName == kDetailApi) {
            // The flag set by sendClanDetail decides where the data goes. Only a viewed clan opens
            // a page; for the own clan just the card is refreshed.
            if (system->setClanDetail(*data, _detailFlag)) {
                if (_detailFlag == GDClanDataFlag::viewedClan) {
                    // Records the clan at the moment the overlay opens, so that popThis notices a
                    // later change and not an older one.
                    _sceneClanId = system->getClanId();
                    createClanPublicView();
                }
                updateClanInfo();
            }
        } else if (apiName == kMapInfoApi) {
            const Json* detail = ParserHelper::findMember(*data, "clanDetail");
            // No usable clan detail means the player belongs to no clan, so an own clan still held
            // locally is dropped before the map is filled and redrawn.
            if (!detail || detail->IsNull() ||
                !system->setClanDetail(*detail, GDClanDataFlag::ownClan)) {
                system->leaveClan();
            }
            system->initClanMapInfo(*data);
            _sceneClanId = system->getClanId();
            updateSceneByCurrentState();
            const GDClanDetail* own = clanOwnClan();
            if (hasClan() && own && own->getClanWarStatus() == 1) {
                SoundManager::playMusic(kPreparationMusic);
            }
            forceReconnectSocket();
        } else if (apiName == kLeaderboardApi) {
            // The player may have moved on while the request was under way; a late reply is
            // dropped rather than replacing the view of another state. The search below does the
            // same.
            if (_state == leaderboard) {
                createClanLeaderboard(*data);
            }
        } else if (apiName == kSearchApi) {
            if (_state == search) {
                createClanSearch(*data);
            }
        } else if (apiName == kQueueCancelApi) {
            // Anything but a literal true leaves the queue status unchanged.
            if (data->IsBool() && data->GetBool()) {
                system->setWarStatus(false);
                updateClanInfo();
            }
        } else if (apiName == kWarMapApi) {
            // The war screen opens only once its data is stored. It is pushed on top of this
            // scene, so onEnter runs here again when it is popped.
            if (system->setWarMapData(*data)) {
                if (engine::Scene* war = GDClanWarScene::createScene()) {
                    engine::Director::getInstance()->pushScene(war);
                }
            }
        } else if (apiName == kWarLogApi) {
            createClanWarLog(*data);
        } else if (apiName == kChangeRoleApi) {
            // The reply is a whole member list that replaces the stored one; a value that is not
            // an array is ignored. The redraw is limited to the page that lists the members.
            if (data->IsArray()) {
                system->resetClanDetailMembers(*data, GDClanDataFlag::ownClan);
                if (_state == myClan) {
                    updateSceneByCurrentState();
                }
            }
        } else if (apiName == kRejectApi) {
            if (data->IsArray()) {
                system->resetClanDetailMembers(*data, GDClanDataFlag::ownClan);
                updateSceneByCurrentState();
            }
        } else if (apiName == kWarRewardApi || apiName == kFactionRewardApi) {
            // The chest has to open before the reward is reset, because createChestPopup reads its
            // value from the same list and refuses 0. The reset follows whether or not the chest
            // opened.
            createChestPopup(reply);
            system->resetRewardById(apiName == kWarRewardApi ? warReward : factionReward, 0);
            updateClanInfo();
        }
    } catch (const std::exception&) {
        // A malformed reply leaves the screen as it was.
    }
    // The base layer gets every reply, including those handled above and those whose handling
    // threw.
    LayerExGlobalChat::sendRequestSuccedded(apiName, reply);
}

bool GDClanScene::createChestPopup(const Json& reply) {
    const Json* data = dataOf(reply);
    const std::vector<int>& rewards = clans()->getRewards();
    // The type is checked against the list's bounds before it is used as an index, and a value of
    // 0 means nothing to claim. With rewards {0, 3}, type 1 opens a chest with 3 and type 0
    // returns false.
    if (!data || _rewardType < 0 || static_cast<size_t>(_rewardType) >= rewards.size() ||
        rewards[_rewardType] <= 0) {
        return false;
    }
    AnalyticsWrapper::trackEvent(kChestOpenEvent);
    ScreenOpeners::get().chestOpeningScene(*data, rewards[_rewardType], -1);
    return true;
}

// ---- Socket messages ----

void GDClanScene::showSocketText(const std::string& text) {
    // Switching these texts off affects the message alone; callers have already updated the clan
    // or sent their request by then.
    if (GameConfigs::getInstance()->getConfigQuietly(kSocketTextSwitchConfig).asBool()) {
        RequestHooks::get().showMessage(text);
    }
}

void GDClanScene::updateBySocketEvent(SocketEventType type, const Json& message) {
    // The base layer handles the message first, so the chat's own reaction comes before the clan
    // changes made below.
    LayerExGlobalChat::updateBySocketEvent(type, message);
    switch (type) {
        case SocketEventType::ClanWarDatesChanged:
            // New war dates end the wait in the queue even if the dates themselves can't be read;
            // the card is redrawn only when they were stored.
            clans()->setWarStatus(false);
            if (setWarDates(message)) {
                updateClanInfo();
            }
            break;
        case SocketEventType::ClanJoinAccepted:
            joinAcceptOnSocket(message);
            break;
        case SocketEventType::ClanMemberLeft:
        case SocketEventType::KickedFromClan:
            whoRejectOrKickedClan(message, type);
            break;
        case SocketEventType::ClanMemberJoined: {
            GlobalChat* chat = getGlobalChat();
            // The mark is for players above soldier who aren't looking at the chat; a chat that
            // doesn't exist counts as closed. The new member is handled below in either case.
            if ((!chat || chat->getChatPanelStatus() != POPUP_STATUS_OPEN) &&
                clans()->getRole() != GDClanUserRole::soldier) {
                NotificationSystem::getInstance()->setUINotification(kClanChatNotification, true);
                if (chat) {
                    chat->updateChatNotificationSprite(true);
                }
            }
            whoJoinedClan(message);
            break;
        }
        case SocketEventType::ClanDonationRequest:
        case SocketEventType::ClanDonationGift:
            donateOnSocket(message);
            break;
        case SocketEventType::ClanMapChanged:
            sendClanMapInfo();
            break;
        case SocketEventType::ClanRoleChanged:
            // The role is not patched locally: the map info is requested for any role change,
            // while the text appears only to the player concerned.
            sendClanMapInfo();
            showChangeRoleNotification(message);
            break;
        default:
            break;
    }
}

bool GDClanScene::setWarDates(const Json& message) {
    const Json* content = contentOf(message);
    GDClanDetail* own = clanOwnClan();
    if (!content || !own) {
        return false;
    }
    const auto start = ParserHelper::tryGetValueByKey<long long>(*content, Msg::kStartDate);
    const auto end = ParserHelper::tryGetValueByKey<long long>(*content, Msg::kEndDate);
    // Both dates are needed. With just one present the stored times stay as they were, so a start
    // is never paired with an old end.
    if (!start || !end) {
        return false;
    }
    // Both absolute server times, as every war time is.
    own->setWarTime({*start, *end});
    return true;
}

void GDClanScene::joinAcceptOnSocket(const Json& message) {
    const Json* content = contentOf(message);
    // Only the presence of a player id is checked, not whose it is; the map info reply then
    // settles which clan the player is in.
    if (content && ParserHelper::tryGetValueByKey<long long>(*content, Msg::kPlayerId)) {
        sendClanMapInfo();
    }
}

void GDClanScene::whoRejectOrKickedClan(const Json& message, SocketEventType type) {
    const Json* content = contentOf(message);
    if (!content) {
        return;
    }
    const int64_t playerId = playerIdOf(*content);
    if (playerId == 0 || !hasClan()) {
        return;
    }
    // Another player's departure is applied to the stored member list without a request. The
    // player's own ends the membership and returns to the map; the event type matters only for the
    // text shown.
    if (playerId != me()) {
        if (GDClanDetail* own = clanOwnClan()) {
            own->removeUserById(playerId);
        }
        updateSceneByCurrentState();
        return;
    }
    clans()->leaveClan();
    updateScene(factionMap);
    showSocketText(GameHelpers::getLocalString(
        type == SocketEventType::KickedFromClan ? kYouKickedKey : kYouLeftKey));
}

void GDClanScene::whoJoinedClan(const Json& message) {
    const Json* content = contentOf(message);
    if (!content) {
        return;
    }
    // The player's own arrival brings a clan that isn't stored in full yet, so everything is
    // requested. For someone else a single entry is added below.
    if (playerIdOf(*content) == me()) {
        sendClanMapInfo();
        showSocketText(GameHelpers::getLocalString(kYouJoinedKey));
        return;
    }
    GDClanUserData member;
    GDClanDetail* own = clanOwnClan();
    // The entry is added only if the message yields a member, an own clan is held and that clan's
    // permission is 0; otherwise the message changes nothing.
    if (!member.initDataSocket(*content) || !own || own->permission != 0) {
        return;
    }
    own->addClanMember(member);
    updateSceneByCurrentState();
    // The name is needed only for the text; without it the member has still been added and shown.
    if (const auto name = ParserHelper::tryGetValueByKey<std::string>(*content, Msg::kName)) {
        showSocketText(
            GameHelpers::formatLocalized(GameHelpers::getLocalString(kSomeoneJoinedKey), *name));
    }
}

void GDClanScene::donateOnSocket(const Json& message) {
    if (const Json* content = contentOf(message)) {
        const Json* count = ParserHelper::findMember(*content, Msg::kCount);
        // A missing or null count also counts as no gift. The player's own message with count 2
        // therefore stops below, one with -1 goes on, and messages from others go on with any
        // count.
        const bool notAGift =
            !count || count->IsNull() || (count->IsNumber() && count->GetDouble() >= 0);
        // Of the player's own messages only a gift (a negative count) is applied here.
        if (notAGift && playerIdOf(*content) == me()) {
            return;
        }
    }
    GDClanDetail* own = clanOwnClan();
    GDClanDonationData donation;
    // A message without content skips the check above and is judged here alone, by whether a
    // donation can be read from it.
    if (!own || !donation.init(message)) {
        return;
    }
    own->setDonationData(donation, true);
    // The open chat's donation rows are rebuilt from the updated clan, one per frame.
    if (GlobalChat* chat = getGlobalChat()) {
        chat->removeDonationItems();
        chat->setClanDonationData();
    }
}

void GDClanScene::showChangeRoleNotification(const Json& message) {
    const Json* content = contentOf(message);
    if (content && playerIdOf(*content) == me()) {
        showSocketText(GameHelpers::getLocalString(kRoleChangedKey));
    }
}

// ---- Entering and timers ----

void GDClanScene::onEnter() {
    LayerExGlobalChat::onEnter();
    SoundManager::playMusic(kMusic);
    ScreenOpeners::get().topBar(this, false, false, false);
    if (const GDClanDetail* own = clanOwnClan()) {
        const int64_t now = UserSystem::getInstance()->getNowTime();
        // Both limits are inclusive. With a war end of 1000 and a cooldown end of 1500, time 1000
        // is still war, 1001 to 1500 is cooldown and 1501 is neither.
        if (now <= own->getWarTime(GDClanDetail::warEnd)) {
            _warPhaseMark = warMark;
        } else if (now <= own->getWarTime(GDClanDetail::cooldownEnd)) {
            _warPhaseMark = cooldownMark;
        } else {
            _warPhaseMark = noWarMark;
        }
    }
    // During the cooldown the stored times are enough for the timer to count down, so re-entering
    // the screen sends no request then.
    if (!clanOwnClan() || _warPhaseMark != cooldownMark) {
        sendClanMapInfo();
    }
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // The stored flag is tested first because showDonatePopup adds cards to the inventory and must
    // not run again after it succeeded. The flag is set only when the panel was shown, so a failed
    // try is repeated on the next entry.
    if (!store->getBoolForKey(kDonateCompleteKey) && showDonatePopup()) {
        store->setBoolForKey(kDonateCompleteKey, true);
    }
    schedule([this](float dt) { oneSecondUpdate(dt); }, 1.0f, kTimerKey);
}

void GDClanScene::onExit() {
    // Stops the one-second timer, which onEnter starts anew each time the screen comes back.
    unscheduleAllCallbacks();
    LayerExGlobalChat::onExit();
}

void GDClanScene::oneSecondUpdate(float) {
    const GDClanDetail* own = clanOwnClan();
    if (!own) {
        return;
    }
    const int64_t now = UserSystem::getInstance()->getNowTime();
    const int64_t warEnd = own->getWarTime(GDClanDetail::warEnd);
    const int64_t cooldownEnd = own->getWarTime(GDClanDetail::cooldownEnd);
    // Running on every tick, this also picks up a war whose dates arrived by socket, whatever
    // phase was marked before.
    if (now <= warEnd) {
        _warPhaseMark = warMark;
        return;
    }
    if (_warPhaseMark == warMark) {
        // The war just ended.
        sendClanMapInfo();
        // Moving the mark on makes the request above happen once per war end instead of every
        // second.
        _warPhaseMark = cooldownMark;
        return;
    }
    if (_warPhaseMark != cooldownMark) {
        return;
    }
    if (now > cooldownEnd) {
        // Past the cooldown the card is rebuilt once; with this mark later ticks stop at the check
        // above.
        _warPhaseMark = noWarMark;
        updateClanInfo();
        return;
    }
    if (_infoNode) {
        // Passes the time left and not the end time: with a cooldown end of 1500 and the clock at
        // 1440, the card gets 60.
        _infoNode->updateCooldownTime(cooldownEnd - now);
    }
}

bool GDClanScene::showDonatePopup() {
    const GDClanDetail* own = clanOwnClan();
    if (!own) {
        return false;
    }
    for (const GDClanDonationData& donation : own->getDonationData()) {
        // Only the player's first request in the list is looked at. Each path after this test
        // returns, so later ones are not considered.
        if (donation.requesterId != me()) {
            continue;
        }
        const int limit = GDClanDonatedCardsPanel::getDonationLimit(donation.shopItemId);
        // Besides meaning there is nothing to collect, a limit below 1 has to stop here because
        // the limit is the divisor further down.
        if (limit < 1) {
            return false;
        }
        const bool expired =
            donation.expire < UserSystem::getInstance()->getNowTime() && donation.count >= 0;
        // An open request has to be filled before the panel appears. The division is on whole
        // numbers: with a limit of 10, a count of 9 gives 0 and returns, while 10 gives 1 and goes
        // on. An expired request goes on with whatever it received, for example 4.
        if (!expired && donation.count / limit != 1) {
            return false;
        }
        GDClanDonatedCardsPanel* panel = GDClanDonatedCardsPanel::create(donation);
        if (!panel) {
            return false;
        }
        if (InventoryItemData* item =
                InventorySystem::getInstance()->getInvetoryItemData(donation.shopItemId)) {
            // The received cards are added to the local inventory only after the panel exists, so
            // a panel that fails adds nothing and can be tried again. If the inventory has no such
            // item, the panel is still shown.
            item->setCards(item->getCards() + donation.count);
        }
        pushPopup(panel);
        return true;
    }
    return false;
}

}  // namespace Galdora
