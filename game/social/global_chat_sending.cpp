// The chat panel's input box, its send and invite buttons, and the invitation rows.
#include <rapidjson/document.h>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/base/utf.h"
#include "engine/scene/sprite.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/socket_connection.h"
#include "game/core/ui/popup_parts.h"
#include "game/social/chat_lines.h"
#include "game/social/global_chat.h"
#include "game/social/socket_messages.h"

namespace Galdora {

namespace {

const char* const kSmallBackgroundFrame = "GC_Back_SmallBar.png";
const char* const kBigBackgroundFrame = "GC_Back_BigBar.png";
const char* const kGlobalChatSendingSendFrame = "GC_SendButton.png";
const char* const kInviteFrame = "GC_SendInviteButton.png";
const char* const kPlaceholder = "tap to compose";
constexpr float kInputWidthCut = 65;
constexpr float kInputHeight = 18;
const engine::Vec2 kInputCentre(135, 27.01f);
constexpr int kInputTextSize = 10;
constexpr int kPlaceholderSize = 9;
const engine::Color4B kGlobalChatSendingInputColour(80, 80, 80, 255);
const engine::Color4B kGlobalChatSendingPlaceholderColour(100, 100, 100, 255);
// From the panel's centre.
const engine::Vec2 kSendOffset(132.41f, -97.66f);
const engine::Vec2 kSendBesideInviteOffset(117.41f, -97.66f);
const engine::Vec2 kInviteOffset(137.41f, -97.66f);
constexpr float kInviteScale = 0.6f;
// The invite button's cool-down action.
constexpr int kCoolDownTag = 88;

// The own clan's name, empty without a valid record.
std::string ownClanName() {
    const GDClanSystem::Holder* own =
        GDClanSystem::getInstance()->getClanDetail(GDClanDataFlag::ownClan);
    return own ? own->getData()->name : std::string();
}

engine::ui::Button* button(const char* frame) {
    return engine::ui::Button::create(frame, {}, {}, engine::ui::TextureResType::PLIST);
}

}  // namespace

// Builds the input and the send button, and the invite button if its switch is on. With the switch
// off _inviteButton is not created, and the other methods take a null there as the feature being
// absent. _background must exist before this runs.
void GlobalChat::buildInput() {
    const engine::Size size = getBackgroundSize();
    const engine::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    // The box is 65 narrower than the background, which leaves room for the buttons on the right:
    // a background 300 wide gives a box of 235.
    _input = engine::ui::EditBox::create(engine::Size(size.width - kInputWidthCut, kInputHeight));
    if (_input) {
        const GameOptions* options = GameOptions::getInstance();
        _input->setName(kInputName);
        _input->setPosition(kInputCentre);
        _input->setFont(options->getFirstFont(), kInputTextSize);
        _input->setFontColor(kGlobalChatSendingInputColour);
        _input->setPlaceHolder(kPlaceholder);
        _input->setPlaceholderFont(options->getFirstFont(), kPlaceholderSize);
        _input->setPlaceholderFontColor(kGlobalChatSendingPlaceholderColour);
        _input->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
        _input->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
        _input->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
        _input->setMaxLength(kMaxTypedUnits);
        // Through the delegate, editBoxTextChanged keeps _typedText current, and that copy is what
        // gets sent.
        _input->setDelegate(this);
        _background->addChild(_input, 1);
    }
    if ((_sendButton = button(kGlobalChatSendingSendFrame))) {
        _sendButton->setName(kSendButtonName);
        _sendButton->setPosition(centre + kSendOffset);
        _sendButton->addTouchEventListener(
            PopupParts::onTouchEnded([this] { sendMessageCallback(); }));
        _background->addChild(_sendButton, 1);
    }
    if (!GameConfigs::getInstance()->getConfigQuietly(kInviteSwitch).asBool()) {
        return;
    }
    _background->setSpriteFrame(kSmallBackgroundFrame);
    if ((_inviteButton = button(kInviteFrame))) {
        _inviteButton->setName(kInviteButtonName);
        _inviteButton->setScale(kInviteScale);
        // Hidden until updateInviteButton finds that an invitation is allowed.
        _inviteButton->setVisible(false);
        _inviteButton->setPosition(centre + kInviteOffset);
        _inviteButton->addTouchEventListener(
            PopupParts::onTouchEnded([this] { inviteButtonCallback(); }));
        _background->addChild(_inviteButton, 1);
        if (_sendButton) {
            _sendButton->setPosition(centre + kSendBesideInviteOffset);
        }
    }
}

// Limits the text by UTF-16 units, not bytes: a character outside the basic plane, such as most
// emoji, counts as two. The kept text is a prefix, so a different size is enough to show that
// something was cut, and the box is rewritten only then.
void GlobalChat::editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) {
    _typedText = engine::utf16Prefix(text, kMaxTypedUnits);
    if (box && _typedText.size() != text.size()) {
        box->setText(_typedText);
    }
}

// Clears the stored copy as well as the box. sendMessageCallback tests the copy, so leaving it
// would let a second touch send the same line again.
void GlobalChat::emptyInput() {
    _typedText.clear();
    if (_input) {
        _input->setText({});
    }
}

// On the global tab the line is sent and shown at once. On any other tab it goes out as a clan
// line carrying the clan id, and this method adds nothing to the list.
void GlobalChat::sendMessageCallback() {
    if (!_input || _typedText.empty()) {
        return;
    }
    if (_selectedTab == kGlobalTab) {
        sendAndShowGlobalLine(ChatLines::globalLine(_typedText));
    } else {
        sendChatMessage(ChatLines::clanLine(_typedText, GDClanSystem::getInstance()->getClanId()));
        _listScrolled = false;
    }
    emptyInput();
}

// The host drops the server's copy of the player's own global lines: they show as they go.
void GlobalChat::sendAndShowGlobalLine(const std::string& json) {
    sendChatMessage(json);
    rapidjson::Document shown;
    // Shows the very JSON that was sent, so the player's own line is built like a received one.
    // The document ends with this call, so addMessage must not keep references into it. JSON that
    // fails to parse is not shown.
    if (!shown.Parse(json.c_str()).HasParseError()) {
        addMessage(shown);
    }
}

// The selected tab, not the JSON, decides which socket message is used, so callers must build the
// line for the tab that is open. Without a socket nothing is emitted, though a clan line still
// counts as an event.
void GlobalChat::sendChatMessage(const std::string& json) {
    SocketConnection* socket = SocketConnection::get();
    if (_selectedTab == kClanTab) {
        AnalyticsWrapper::trackEvent(kClanSendEvent);
        if (socket) {
            socket->emitSocketMessage(SocketMessages::kSendClanLine, json);
        }
    } else if (socket) {
        socket->emitSocketMessage(SocketMessages::kSendGlobalLine, json);
    }
}

// Sends a global line that carries the clan's name and id beside its text. It relies on the global
// tab being selected, which inviteAllowed requires before the button is shown.
void GlobalChat::inviteButtonCallback() {
    const std::string name = ownClanName();
    if (name.empty() || !_inviteButton || !_inviteButton->isEnabled()) {
        return;
    }
    const GDClanSystem::Holder* own =
        GDClanSystem::getInstance()->getClanDetail(GDClanDataFlag::ownClan);
    sendAndShowGlobalLine(ChatLines::globalLine(
        GameHelpers::formatLocalized(GameHelpers::getLocalString(kInviteKey), name), name,
        own ? own->getData()->id : -1));
    _inviteButton->setEnabled(false);
    auto* coolDown =
        engine::Sequence::create(engine::DelayTime::create(kInviteCoolDown),
                                 engine::CallFunc::create([this] { setInviteButtonEnable(); }));
    // The tag is how updateInviteButton recognises a cool-down still running. The action belongs
    // to the button, so it ends with it.
    coolDown->setTag(kCoolDownTag);
    _inviteButton->runAction(coolDown);
}

void GlobalChat::setInviteButtonEnable() {
    if (_inviteButton) {
        _inviteButton->setEnabled(true);
    }
}

// Visibility and the enabled state are settled separately: the first follows the tab and the clan,
// the second follows the cool-down alone.
void GlobalChat::updateInviteButton() {
    if (!_inviteButton) {
        return;
    }
    setChatBackgroundSprite(inviteAllowed());
    // Showing it again never shortens the cool-down.
    _inviteButton->setEnabled(!_inviteButton->getActionByTag(kCoolDownTag));
}

// Both a clan id and a loaded clan name are required, because the invitation's text is built from
// the name.
bool GlobalChat::inviteAllowed() const {
    return _inviteButton && _selectedTab == kGlobalTab && _showsMapChat &&
           GDClanSystem::getInstance()->getClanId() > 0 && !ownClanName().empty();
}

// Switches between two layouts: the small bar with both buttons, and the big bar with the send
// button alone. The send button moves 15 to the right when the invite button goes: on a background
// 300 wide, from x 267.41 to 282.41. Without an invite button the layout from buildInput stays.
void GlobalChat::setChatBackgroundSprite(bool small) {
    if (!_inviteButton) {
        return;
    }
    const engine::Vec2 centre(getBackgroundSize().width * 0.5f, getBackgroundSize().height * 0.5f);
    _inviteButton->setVisible(small);
    _background->setSpriteFrame(small ? kSmallBackgroundFrame : kBigBackgroundFrame);
    if (_sendButton) {
        _sendButton->setPosition(centre + (small ? kSendBesideInviteOffset : kSendOffset));
    }
}

void GlobalChat::layoutCallback(int64_t clanId) {
    // Zero and negative ids stand for no clan, as with the -1 an invitation falls back to, so they
    // open no panel.
    if (clanId > 0) {
        ScreenOpeners::get().joinClanPanel(this, clanId);
    }
}

}  // namespace Galdora
