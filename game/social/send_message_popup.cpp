/*
 * Builds the compose popup and carries one message from the keyboard to the server. init lays out
 * a frame with a counter, an echo label and an edit box whose own text is transparent, so what the
 * player reads is the echo. Typing goes through editBoxTextChanged, which trims the text and hands
 * it to showText; clearCallback ends in the same showText. sendCallback posts the box's text to
 * one of two endpoints, chosen by _clanMessage, and the popup stays up until sendRequestSuccedded
 * gets that endpoint's reply.
 */
#include "game/social/send_message_popup.h"

#include <rapidjson/document.h>

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/sound_manager.h"
#include "game/core/ui/popup_parts.h"
#include "game/social/small_popup_frame.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

const char* const kReplyFieldFrame = "MSGPOPUP_ReplyField.png";
const char* const kNameFieldFrame = "MSGPOPUP_UserNameField.png";
const char* const kSendFrame = "BUTTON_N1.png";
const char* const kClearFrame = "BUTTON_N2.png";
const char* const kSendToKey = "SEND_TO";
const char* const kSendKey = "SEND";
const char* const kClearKey = "CLEAR";

const engine::Color3B kCaptionColour(48, 42, 26);
const engine::Vec2 kSendMessageCounterPosition(189.6f, 64.55f);
constexpr float kSendMessageCounterSize = 8;
const engine::Vec2 kReplyFieldPosition(105, 111.35f);
const engine::Size kEchoInset(10, 10);
constexpr float kEchoSize = 10;
const engine::Color3B kEchoColour(80, 80, 80);
const engine::Vec2 kNameFieldPosition(125.99f, 174.07f);
const engine::Vec2 kSendToPosition(19.75f, 174.07f);
constexpr float kSendToSize = 8;
// Applied on both sides of the name field: the name starts 10 units in and its width is the
// field's less 20.
constexpr float kNameInset = 10;
constexpr float kSendMessageNameSize = 9;
const engine::Vec2 kSendMessageClosePosition(198.37f, 199.58f);
constexpr float kButtonX = 50;
constexpr float kButtonY = 41.72f;
constexpr float kButtonScale = 0.8f;
constexpr float kSendMessageButtonTextSize = 10;
constexpr int kInputSize = 10;
// Alpha 0 hides what the box itself would draw; a visible colour here would show the text twice,
// once in the box and once in the echo.
const engine::Color4B kInputColour(0, 0, 0, 0);
const engine::Color4B kPlaceholderColour(255, 0, 0, 255);
constexpr float kStartScale = 0.01f;
constexpr float kGrowTime = 0.5f;

// The first count code points of UTF-8 text.
std::string firstCodePoints(const std::string& text, int count) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so any other byte starts a code point. The
    // cut falls on such a start and never splits a character. For "aéb" and a count of 2, "a" and
    // the first byte of "é" raise seen to 2, the second byte of "é" is skipped, and "b" at index 3
    // ends the result after three bytes.
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && seen++ == count) {
            return text.substr(0, i);
        }
    }
    // Reached when the text has no more than count code points, so it comes back whole.
    return text;
}

// The position is the middle of the label's left edge, so texts of different lengths all start at
// the same x. The caller must attach the label, and must allow for null.
gdLabel* caption(const char* key, float size, const engine::Vec2& position) {
    gdLabel* label = gdLabel::createByKey(key, size, LabelStyle::FirstPlain);
    if (label) {
        label->setColor(kCaptionColour);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(position);
    }
    return label;
}

}  // namespace

SendMessagePopup* SendMessagePopup::create(int64_t receiverId, const std::string& receiverName,
                                           bool clanMessage) {
    // The lambda is written inside a member of the class, which gives it access to the private
    // init.
    return engine::createRef(new SendMessagePopup(), [&](SendMessagePopup* popup) {
        return popup->init(receiverId, receiverName, clanMessage);
    });
}

// Pictures, buttons and the edit box are required, and without one of them init fails. The
// counter, the echo and the captions are optional, which is why showText tests its labels while
// clearCallback and sendCallback use _editBox untested.
bool SendMessagePopup::init(int64_t receiverId, const std::string& receiverName, bool clanMessage) {
    if (!LayerExtension::init()) {
        return false;
    }
    _receiverId = receiverId;
    _receiverName = receiverName;
    _clanMessage = clanMessage;
    // The container grows in itself.
    setOpenAnimation(false);
    setBlur(true);
    // The sheets have to be loaded before the sprites and buttons below look up their frames by
    // name.
    PopupParts::loadSheets({"CommonAssets", "SendMessagePopup", "SharedPopup", "Buttons"});

    // Written by addSmallPopupFrame only when it succeeds, so the test of frame below also covers
    // container.
    engine::Node* container = nullptr;
    engine::Scale9Sprite* frame = addSmallPopupFrame(this, kSendMessageClosePosition, &container);
    auto* replyField = engine::Sprite::createWithSpriteFrameName(kReplyFieldFrame);
    auto* nameField = engine::Sprite::createWithSpriteFrameName(kNameFieldFrame);
    auto* send = engine::ui::Button::create(kSendFrame, {}, {}, engine::ui::TextureResType::PLIST);
    auto* clear =
        engine::ui::Button::create(kClearFrame, {}, {}, engine::ui::TextureResType::PLIST);
    if (!frame || !replyField || !nameField || !send || !clear) {
        return false;
    }
    const engine::Size frameSize = frame->getContentSize();

    if ((_counter = gdLabel::create("0/" + std::to_string(kMaxCharacters), kSendMessageCounterSize,
                                    LabelStyle::FirstPlain))) {
        _counter->setColor(kCaptionColour);
        // Anchored at the right edge, so the text grows to the left when 9/70 becomes 10/70.
        _counter->setAnchorPoint(engine::Vec2(1, 0.5f));
        _counter->setPosition(kSendMessageCounterPosition);
        frame->addChild(_counter);
    }

    replyField->setPosition(kReplyFieldPosition);
    frame->addChild(replyField);
    const engine::Size replySize = replyField->getContentSize();
    const engine::Vec2 replyCentre(replySize.width / 2, replySize.height / 2);
    // kEchoInset comes off the width and height once as a whole, not once per side.
    if ((_echo = gdLabel::create(
             "", kEchoSize,
             engine::Size(replySize.width - kEchoInset.width, replySize.height - kEchoInset.height),
             engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP, LabelStyle::FirstPlain))) {
        _echo->setColor(kEchoColour);
        _echo->setPosition(replyCentre);
        replyField->addChild(_echo);
    }
    if (!(_editBox = engine::ui::EditBox::create(replySize))) {
        return false;
    }
    const GameOptions* options = GameOptions::getInstance();
    _editBox->setPosition(replyCentre);
    _editBox->setFont(options->getFirstFont(), kInputSize);
    _editBox->setPlaceholderFont(options->getFirstFont(), kInputSize);
    // The echo label shows the text; the box only takes it.
    _editBox->setFontColor(kInputColour);
    _editBox->setPlaceholderFontColor(kPlaceholderColour);
    // editBoxTextChanged enforces the same limit again, counted in code points.
    _editBox->setMaxLength(kMaxCharacters);
    _editBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    _editBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
    _editBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    // Without the delegate, typing would not reach editBoxTextChanged, and the echo and counter
    // would not follow the text.
    _editBox->setDelegate(this);
    // Z-order 1 places the box above the echo label, which has the same parent.
    replyField->addChild(_editBox, 1);

    nameField->setPosition(kNameFieldPosition);
    frame->addChild(nameField);
    if (gdLabel* sendTo = caption(kSendToKey, kSendToSize, kSendToPosition)) {
        frame->addChild(sendTo);
    }
    const engine::Size nameSize = nameField->getContentSize();
    if (gdLabel* name = gdLabel::create(
            receiverName, kSendMessageNameSize, engine::Size(nameSize.width - 2 * kNameInset, 0),
            engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER, LabelStyle::FirstPlain)) {
        name->setAnchorPoint(engine::Vec2(0, 0.5f));
        name->setPosition(engine::Vec2(kNameInset, nameSize.height / 2));
        nameField->addChild(name);
    }

    const std::pair<engine::ui::Button*, const char*> buttons[] = {{clear, kClearKey},
                                                                   {send, kSendKey}};
    // Scale and text are common to both buttons; position and handler differ and are set after the
    // loop.
    for (const auto& [button, key] : buttons) {
        button->setScale(kButtonScale);
        PopupParts::addCentredLabel(button, GameHelpers::getLocalString(key),
                                    kSendMessageButtonTextSize);
        frame->addChild(button);
    }
    clear->setPosition(engine::Vec2(kButtonX, kButtonY));
    clear->addTouchEventListener(PopupParts::onTouchEnded([this] { clearCallback(); }));
    // Mirrors the clear button: in a frame 210 wide, clear sits at x 50 and send at 160.
    send->setPosition(engine::Vec2(frameSize.width - kButtonX, kButtonY));
    send->addTouchEventListener(PopupParts::onTouchEnded([this] { sendCallback(); }));

    // The frame and everything on it hang from the container, so they grow together from a
    // hundredth of their size to full size in half a second, fast at first and then slowing.
    container->setScale(kStartScale);
    container->runAction(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kGrowTime, 1.0f)));
    return true;
}

// Typing

void SendMessagePopup::editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) {
    int count = GameHelpers::utf8StringSize(text);
    if (count > kMaxCharacters) {
        // With 73 characters typed, the box is set back to the first 70 and the counter shows
        // 70/70.
        editBox->setText(firstCodePoints(text, kMaxCharacters));
        count = kMaxCharacters;
    }
    // Reads the text back from the box, so the echo shows the trimmed version and not the
    // argument.
    showText(editBox->getText(), count);
}

// The caller passes the count along with the text; it is not worked out again here, so the two
// have to match.
void SendMessagePopup::showText(const std::string& text, int count) {
    if (_echo) {
        _echo->setString(text);
    }
    if (_counter) {
        _counter->setString(std::to_string(count) + "/" + std::to_string(kMaxCharacters));
    }
}

void SendMessagePopup::clearCallback() {
    _editBox->setText("");
    // Resets the echo and counter directly, so the result does not depend on setText notifying the
    // delegate.
    showText("", 0);
}

// Sending

void SendMessagePopup::sendCallback() {
    const std::string& text = _editBox->getText();
    // An empty box gives neither sound nor request, and the popup stays open.
    if (text.empty()) {
        return;
    }
    SoundManager::playSound(kSendSound);
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    if (_clanMessage) {
        // This rapidjson constructor copies the characters into the document's allocator, so the
        // body does not point into the edit box's string.
        body.AddMember("message", Json(text.c_str(), allocator), allocator);
        sendRequest(kClanApi, body, true);
    } else {
        // The cast selects rapidjson's 64-bit constructor, so ids beyond the 32-bit range are kept
        // whole.
        body.AddMember("ReciverId", Json(static_cast<int64_t>(_receiverId)), allocator);
        body.AddMember("Msg", Json(text.c_str(), allocator), allocator);
        body.AddMember("Type", 1, allocator);
        sendRequest(kPrivateApi, body, true);
    }
}

void SendMessagePopup::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    // Tracked on the reply and not on the tap, so a clan message that fails is not counted.
    // Private messages are not tracked here.
    if (apiName == kClanApi) {
        AnalyticsWrapper::trackEvent(kClanEvent);
    }
    if (apiName == kClanApi || apiName == kPrivateApi) {
        RequestHooks::get().showMessage(GameHelpers::getLocalString(kSentKey));
        popThis();
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

}  // namespace Galdora
