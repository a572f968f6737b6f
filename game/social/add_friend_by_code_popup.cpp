/*
 * Builds a small popup with a title, a text, a code field and a confirm button, and sends the
 * entered code as a friend request. init lays out everything except the input box, which
 * openActionFinished puts into the code field later. confirmCallback reads that box, so a
 * confirmation before it exists counts as an empty code. A code that passes the length check goes
 * out through sendRequest together with the player's access token.
 */
#include "game/social/add_friend_by_code_popup.h"

#include <rapidjson/document.h>

#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_options.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/social/small_popup_frame.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

const char* const kBodyFieldFrame = "MSGPOPUP_ReplyField.png";
const char* const kCodeFieldFrame = "CC_SmallField.png";
const char* const kConfirmFrame = "BUTTON_N1.png";
const char* const kTitleKey = "ADD_FRIEND_BY_CODE_TITLE";
const char* const kBodyKey = "ADD_FRIEND_BY_CODE_BODY";
const char* const kConfirmKey = "CONFIRM";

const engine::Vec2 kTitlePosition(105, 187.32f);
constexpr float kAddFriendByCodeTitleSize = 8;
constexpr float kTitleWidth = 200;
const engine::Vec2 kBodyFieldPosition(105, 91.74f);
// Taken off the whole width and height, not off each side: the centred text keeps 3 free at the
// left and right and 1 above and below.
const engine::Size kBodyInset(6, 2);
constexpr float kBodySize = 9;
const engine::Color3B kBodyColour(48, 42, 26);
const engine::Vec2 kCodeFieldPosition(105, 160.34f);
const engine::Vec2 kConfirmPosition(105, 28.27f);
constexpr float kConfirmScale = 0.65f;
constexpr float kConfirmTextSize = 12;
const engine::Vec2 kAddFriendByCodeClosePosition(198.34f, 199.32f);
constexpr int kCodeTextSize = 10;

}  // namespace

AddFriendByCodePopup* AddFriendByCodePopup::create(FriendPanel* panel) {
    return engine::createRef(new AddFriendByCodePopup(),
                             [&](AddFriendByCodePopup* popup) { return popup->init(panel); });
}

// The frame, both fields and the button are required, and a missing one fails the popup before the
// fields or the button are attached. The title and the body text are optional: without them the
// popup still opens.
bool AddFriendByCodePopup::init(FriendPanel* panel) {
    if (!LayerExtension::init()) {
        return false;
    }
    _panel = panel;
    setBlur(true);
    // Has to come before the sprites and the button are made, as they look their frames up by name
    // in these sheets.
    PopupParts::loadSheets(
        {"CommonAssets", "SharedPopup", "CreateClan", "SendMessagePopup", "Buttons"});
    engine::Scale9Sprite* frame = addSmallPopupFrame(this, kAddFriendByCodeClosePosition);
    auto* bodyField = engine::Sprite::createWithSpriteFrameName(kBodyFieldFrame);
    _codeField = engine::Sprite::createWithSpriteFrameName(kCodeFieldFrame);
    auto* confirm =
        engine::ui::Button::create(kConfirmFrame, {}, {}, engine::ui::TextureResType::PLIST);
    if (!frame || !bodyField || !_codeField || !confirm) {
        return false;
    }
    if (gdLabel* title =
            gdLabel::createByKey(kTitleKey, kAddFriendByCodeTitleSize, engine::Size(kTitleWidth, 0),
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
                                 LabelStyle::FirstOutline)) {
        title->setPosition(kTitlePosition);
        frame->addChild(title);
    }
    bodyField->setPosition(kBodyFieldPosition);
    frame->addChild(bodyField);
    const engine::Size bodySize = bodyField->getContentSize();
    if (gdLabel* body = gdLabel::createByKey(
            kBodyKey, kBodySize,
            engine::Size(bodySize.width - kBodyInset.width, bodySize.height - kBodyInset.height),
            engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
            LabelStyle::FirstPlain)) {
        body->setColor(kBodyColour);
        body->setPosition(engine::Vec2(bodySize.width / 2, bodySize.height / 2));
        bodyField->addChild(body);
    }
    _codeField->setPosition(kCodeFieldPosition);
    frame->addChild(_codeField);
    confirm->setPosition(kConfirmPosition);
    confirm->setScale(kConfirmScale);
    PopupParts::addCentredLabel(
        confirm, GameOptions::getInstance()->getLocalizedString(std::string(kConfirmKey)),
        kConfirmTextSize);
    // The listener captures this without owning it, so the button must not outlive the popup.
    confirm->addTouchEventListener(PopupParts::onTouchEnded([this] { confirmCallback(); }));
    frame->addChild(confirm);
    return true;
}

void AddFriendByCodePopup::openActionFinished() {
    LayerExtension::openActionFinished();
    // The first test keeps a repeated call from stacking a second box on the field. If creation
    // fails below, the pointer stays null, which confirmCallback allows for.
    if (_editBox || !_codeField) {
        return;
    }
    const engine::Size size = _codeField->getContentSize();
    if (!(_editBox = engine::ui::EditBox::create(size))) {
        return;
    }
    const GameOptions* options = GameOptions::getInstance();
    _editBox->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    _editBox->setFont(options->getFirstFont(), kCodeTextSize);
    _editBox->setPlaceholderFont(options->getFirstFont(), kCodeTextSize);
    _editBox->setFontColor(engine::Color4B(255, 255, 255, 255));
    _editBox->setPlaceholderFontColor(engine::Color4B(127, 127, 127, 255));
    _editBox->setMaxLength(kMaxCodeLength);
    // Asks for a numeric keyboard; confirmCallback itself tests only the length of the text, not
    // its characters.
    _editBox->setInputMode(engine::ui::EditBox::InputMode::NUMERIC);
    _editBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    _editBox->setDelegate(this);
    _codeField->addChild(_editBox, 1);
}

void AddFriendByCodePopup::confirmCallback() {
    const std::string code = _editBox ? _editBox->getText() : std::string();
    // An empty code and "7" are refused with the message, while "42" is sent.
    if (code.size() <= 1) {
        CoreHooks::get().showError(
            GameOptions::getInstance()->getLocalizedString(std::string(kInvalidKey)));
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    // Passing the allocator makes the value copy the text into the document, so the body does not
    // depend on the local code string or on a later change of the token. The member names are
    // literals and are only referenced.
    body.AddMember("Token", Json(UserSystem::getInstance()->accessToken.c_str(), allocator),
                   allocator);
    // Sent as a string, not a number, so leading zeros are kept: "007" stays "007".
    body.AddMember("Code", Json(code.c_str(), allocator), allocator);
    sendRequest(kAddByCodeApi, body, true);
}

}  // namespace Galdora
