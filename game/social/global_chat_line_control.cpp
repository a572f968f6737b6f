// The chat panel's control panel of another player's global line: the profile, a report and
// the block list.
#include <rapidjson/document.h>

#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/ui/custom_list_view.h"
#include "game/core/ui/popup_parts.h"
#include "game/fight/rules/game_type.h"
#include "game/social/global_chat.h"

namespace Galdora {

namespace {

const char* const kGlobalChatLineControlBoxFrame = "GC_Box.png";
const char* const kPointerFrame = "GC_BoxArrow.png";
constexpr float kBoxX = 406.6f;
constexpr int kBoxZOrder = 10;
const engine::Vec2 kPointerPosition(-1.79f, 20.2f);
constexpr int kControlZOrder = 100;
constexpr float kControlScale = 0.65f;
constexpr float kControlX = 31.89f;
constexpr float kControlTopY = 68.27f;
constexpr float kControlStep = 25.735f;
constexpr float kControlTextSize = 11;
// The key names the widget and also selects the text of its label.
struct Control {
    const char* frame;
    const char* key;
};
// The order matters: a button's position here becomes the tag that controlCallback switches on, so
// it must agree with ProfileControl, ReportControl and BlockControl. The loop in buildControlLayer
// runs to a fixed 3 and must change with the number of entries.
const Control kControls[] = {
    {"BUTTON_N1.png", "PROFILE"},
    {"BUTTON_N2.png", "REPORT_CHAT"},
    {"BUTTON_N5.png", "BLOCK"},
};

}  // namespace

bool GlobalChat::initBlockList() {
    return _blockList.load();
}

// Builds the hidden layer once, for optionsCallback to place and open. _controlLayer is set only
// when the box exists too, so methods that find the layer may use _optionBox without a test of its
// own.
void GlobalChat::buildControlLayer() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    auto* layer = engine::ui::Layout::create();
    _optionBox = engine::ui::Button::create(kGlobalChatLineControlBoxFrame, {}, {},
                                            engine::ui::TextureResType::PLIST);
    if (!layer || !_optionBox) {
        _optionBox = nullptr;
        return;
    }
    layer->setName(kControlLayerName);
    layer->setContentSize(visible);
    // The layer spans the visible screen and takes touches itself, so a touch beside the box
    // closes the panel.
    layer->setTouchEnabled(true);
    layer->addTouchEventListener(PopupParts::onTouchEnded([this] { closeControlPanel(); }));
    layer->setVisible(false);
    addChild(layer, kControlZOrder);
    _controlLayer = layer;

    _optionBox->setPressedActionEnabled(false);
    _optionBox->setPosition(engine::Vec2(kBoxX, visible.height * 0.5f));
    layer->addChild(_optionBox, kBoxZOrder);
    if (engine::Sprite* pointer = engine::Sprite::createWithSpriteFrameName(kPointerFrame)) {
        pointer->setPosition(kPointerPosition);
        _optionBox->addChild(pointer, -1);
    }
    for (int i = 0; i < 3; ++i) {
        auto* control = engine::ui::Button::create(kControls[i].frame, {}, {},
                                                   engine::ui::TextureResType::PLIST);
        if (!control) {
            continue;
        }
        control->setName(kControls[i].key);
        control->setTag(i);
        control->setScale(kControlScale);
        // Stacks the buttons downwards in equal steps: y is 68.27, then 42.535, then 16.8.
        control->setPosition(
            engine::Vec2(kControlX, kControlTopY - static_cast<float>(i) * kControlStep));
        control->addTouchEventListener(PopupParts::onTouchEnded([this, i] { controlCallback(i); }));
        PopupParts::addCentredLabel(control, GameHelpers::getLocalString(kControls[i].key),
                                    kControlTextSize);
        _optionBox->addChild(control, 1);
    }
}

// Copies the line's user id and name, so the controls keep acting on the chosen player even if the
// queue changes while the box is open. An index past the queue's end opens nothing.
void GlobalChat::optionsCallback(size_t index, engine::Node* button) {
    if (index >= _globalQueue.size() || !_controlLayer) {
        return;
    }
    _selectedUserId = _globalQueue[index].getUserId();
    _selectedUserName = _globalQueue[index].getUserName();
    // The box stands beside the touched button, wherever the list has scrolled.
    _controlLayer->setPosition(convertToNodeSpace(engine::Vec2::ZERO));
    // The button's position is relative to its parent in the list, so it goes through world space
    // into the layer's space. The layer must already be in its place, or the result would be off
    // by its move.
    if (button && button->getParent()) {
        const engine::Vec2 at = _controlLayer->convertToNodeSpace(
            button->getParent()->convertToWorldSpace(button->getPosition()));
        _optionBox->setPositionY(at.y);
    }
    openControlPanel();
}

// Switches the widgets beneath the control layer off while it is open and on again afterwards.
// Each is tested because any of them may be absent: the invite button, for one, depends on a
// config switch.
void GlobalChat::setTouchesOnPanel(bool on) {
    for (engine::ui::Widget* widget :
         {static_cast<engine::ui::Widget*>(_handle), static_cast<engine::ui::Widget*>(_sendButton),
          static_cast<engine::ui::Widget*>(_list)}) {
        if (widget) {
            widget->setTouchEnabled(on);
        }
    }
    if (_inviteButton) {
        _inviteButton->setTouchEnabled(on);
    }
    if (_input) {
        _input->setEnabled(on);
    }
}

void GlobalChat::openControlPanel() {
    if (!_controlLayer) {
        return;
    }
    _controlLayer->setVisible(true);
    setTouchesOnPanel(false);
    // The invite button is hidden for as long as the box is open; closeControlPanel brings it back
    // through updateInviteButton.
    if (_inviteButton) {
        setChatBackgroundSprite(false);
    }
}

void GlobalChat::closeControlPanel() {
    // Closing a panel that is not open must change nothing, or it would turn touches back on for
    // widgets that something else had switched off.
    if (!_controlLayer || !_controlLayer->isVisible()) {
        return;
    }
    _controlLayer->setVisible(false);
    setTouchesOnPanel(true);
    // Decides afresh whether the invite button belongs on screen, as the tab or the clan may have
    // changed since the panel opened.
    updateInviteButton();
}

// The profile leaves the control panel open, while a report or a block closes it. An unknown tag
// does nothing.
void GlobalChat::controlCallback(int tag) {
    switch (tag) {
        case ProfileControl:
            showPublicProfile(_selectedUserId);
            break;
        case ReportControl:
            reportUser(_selectedUserId);
            closeControlPanel();
            break;
        case BlockControl:
            // The block comes before the refresh, so the chat is refreshed with the new entry
            // already in the block list.
            blockSelectedUser();
            refreshChat();
            closeControlPanel();
            break;
        default:
            break;
    }
}

void GlobalChat::showPublicProfile(int64_t id) {
    ScreenOpeners::get().publicProfileSceneNew(this, GameType::Leaderboard, id, _selectedUserName);
}

// Holds _ready false once sent, so no second report or donation goes out meanwhile. A failed send
// leaves the flag as it was.
void GlobalChat::reportUser(int64_t id) {
    if (!_ready) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("playerId", id, body.GetAllocator());
    if (trySendRequest(kReportApi, body, true)) {
        _ready = false;
    }
}

// The message appears only when the list reports the player as added.
void GlobalChat::blockSelectedUser() {
    if (_blockList.add(_selectedUserId)) {
        showBackgroundNodeMessage(Block);
    }
}

// Any kind other than Report gets the blocked text. The name is the one stored by optionsCallback,
// so it must still belong to the player concerned.
void GlobalChat::showBackgroundNodeMessage(GC_MsgType kind) {
    const char* key = kind == Report ? kReportedKey : kBlockedKey;
    RequestHooks::get().showMessage(
        GameHelpers::formatLocalized(GameHelpers::getLocalString(key), _selectedUserName));
}

void GlobalChat::pushPopup(LayerExtension* popup) {
    // The panel moves with its holder; its popups cover the screen from its origin.
    if (popup) {
        popup->setPosition(convertToNodeSpace(engine::Vec2::ZERO));
    }
    LayerExtension::pushPopup(popup);
}

}  // namespace Galdora
