/*
 * Asks for an e-mail address, a phone number or a code, sends it to the server and moves the flow
 * on from the reply. A popup of type Email or Number sends the value and, on success, pushes a
 * second popup of the matching code type. That one sends the code, records the result in
 * MigrationSystem's confirmationStatus and pops itself. The first popup reads the same status in
 * refreshPopup and pops as well, so this status is the link between the two steps. The edit box is
 * created only after the opening animation, so until then _inputBox is null.
 */
#include "game/account/verify_user_info_popup.h"

#include <rapidjson/document.h>

#include <array>
#include <cstring>

#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/account/account_input_box.h"
#include "game/account/migration_system.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

using engine::Vec2;
using engine::ui::EditBox;
using Type = VerifyUserInfoPopup::VerificationType;

const engine::Color4B kVerifyUserInfoBackdrop(0, 0, 0, 100);
const char* const kVerifyUserInfoPanelFrame = "CA_MediumBackground2.png";
const char* const kVerifyUserInfoCloseFrame = "CA_CloseButton.png";
const char* const kNotNowFrame = "MIGRATION_NotNow.png";
const char* const kVerifyUserInfoConfirmFrame = "MIGRATION_Confirm.png";
const char* const kVerifyUserInfoFieldFrame = "MIGRATION_CodeField.png";
// The number is the VerificationType value: EmailCode, 3, gives VERIFY_Label_3.png. Renumbering
// the enum would therefore pick other pictures.
const char* const kFieldLabelFrame = "VERIFY_Label_%d.png";
const char* const kInvalidKey = "TEXT_INVALID";
const char* const kEmailInvalidKey = "EMAIL_NOT_VALID";
const char* const kPrizeKey = "GEM_PRIZE_ADDED";

constexpr float kVerifyUserInfoTitleSize = 12;
const engine::Size kVerifyUserInfoTitleBox(220, 0);
// The offsets are measured from the panel's centre; kVerifyUserInfoCloseInset is taken off its top
// right corner.
const Vec2 kTitleOffset(0, 50);
const Vec2 kVerifyUserInfoCloseInset(5, 5);
const Vec2 kNotNowOffset(-65, -50);
const Vec2 kConfirmOffset(65, -50);
const Vec2 kFieldOffset(20, 0);
constexpr int kVerifyUserInfoBoxFontSize = 12;
constexpr int kVerifyUserInfoBoxZOrder = 5;
constexpr int kOldBoxTag = 50;

// What differs by type on screen: init uses the title key, openActionFinished the keyboard mode.
struct TypeRow {
    const char* titleKey;
    EditBox::InputMode mode;
};

TypeRow rowOf(Type type) {
    switch (type) {
        case Type::Email:
            return {"VERIFY_EMAIL_TITLE", EditBox::InputMode::EMAIL_ADDRESS};
        case Type::Number:
            return {"VERIFY_NUMBER_TITLE", EditBox::InputMode::PHONE_NUMBER};
        case Type::EmailCode:
            return {"VERIFY_EMAIL_TITLE_2", EditBox::InputMode::SINGLE_LINE};
        // Leaves the switch for the return below it, so the function also returns a row for a
        // value outside the enum.
        case Type::NumberCode:
            break;
    }
    return {"VERIFY_NUMBER_TITLE_2", EditBox::InputMode::SINGLE_LINE};
}

// Compares ranges by hand because std::isalnum depends on the locale and is undefined for negative
// char values, which the bytes of non-ASCII text can be.
bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Index 0 is the e-mail prize and index 1 the phone prize. The titles in init and the message
// after a verified code both count on this order.
const std::array<int, 2>& prizes() {
    return GameOptions::getInstance()->getServerOptions().verificationPrize;
}

}  // namespace

VerifyUserInfoPopup* VerifyUserInfoPopup::create(VerificationType type) {
    return engine::createRef(new VerifyUserInfoPopup(),
                             [&](VerifyUserInfoPopup* popup) { return popup->init(type); });
}

bool VerifyUserInfoPopup::init(VerificationType type) {
    if (!LayerExtension::initWithColor(kVerifyUserInfoBackdrop)) {
        return false;
    }
    setOpenAnimation(true);
    setCloseAnimation(true);
    _type = type;
    // The sprites and buttons below are looked up by frame name, so their sheets have to be loaded
    // first.
    PopupParts::loadSheets({"CommonAssets", "SettingsScene"});

    const TypeRow row = rowOf(type);
    std::string title = GameHelpers::getLocalString(row.titleKey);
    // Only the first step's titles take the prize amount; the code titles are shown without
    // formatting.
    if (type == Type::Email || type == Type::Number) {
        title = GameHelpers::formatLocalized(title, prizes()[type == Type::Email ? 0 : 1]);
    }
    _panel = engine::Sprite::createWithSpriteFrameName(kVerifyUserInfoPanelFrame);
    auto* titleLabel = gdLabel::create(title, kVerifyUserInfoTitleSize, kVerifyUserInfoTitleBox,
                                       engine::TextHAlignment::CENTER,
                                       engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    auto* close = engine::ui::Button::create(kVerifyUserInfoCloseFrame, "", "",
                                             engine::ui::TextureResType::PLIST);
    _notNowButton =
        engine::ui::Button::create(kNotNowFrame, "", "", engine::ui::TextureResType::PLIST);
    _confirmButton = engine::ui::Button::create(kVerifyUserInfoConfirmFrame, "", "",
                                                engine::ui::TextureResType::PLIST);
    _field = engine::Sprite::createWithSpriteFrameName(kVerifyUserInfoFieldFrame);
    // These parts are required, and each is dereferenced below without another check. The label
    // picture further down is optional.
    if (!_panel || !titleLabel || !close || !_notNowButton || !_confirmButton || !_field) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _panel->setPosition(director->getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
    addChild(_panel);
    setContentNode(_panel);
    const engine::Size size = _panel->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);

    titleLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
    titleLabel->setPosition(centre + kTitleOffset);
    _panel->addChild(titleLabel);
    // Shared by the close and not-now buttons: both pop this popup without sending anything.
    const auto onClose = [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        closeCallback(sender, type);
    };
    close->setPosition(Vec2(size.width, size.height) - kVerifyUserInfoCloseInset);
    close->addTouchEventListener(onClose);
    _panel->addChild(close);
    _notNowButton->setPosition(centre + kNotNowOffset);
    _notNowButton->addTouchEventListener(onClose);
    _panel->addChild(_notNowButton);
    _confirmButton->setPosition(centre + kConfirmOffset);
    _confirmButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            confirmCallback(sender, type);
        });
    _panel->addChild(_confirmButton);

    _field->setPosition(centre + kFieldOffset);
    _panel->addChild(_field);
    const std::string labelFrame =
        GameHelpers::formatLocalized(kFieldLabelFrame, static_cast<int>(type));
    // The frame is looked up before a sprite is made from it, so a type without a label picture
    // still gets a working popup.
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(labelFrame)) {
        auto* label = engine::Sprite::createWithSpriteFrameName(labelFrame);
        // Anchored at its right edge, the label ends where the field begins, whatever its own
        // width. A field at x 120 with a width of 100 puts that edge at 120 - 50 = 70.
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
        label->setPosition(_field->getPositionX() - _field->getContentSize().width / 2,
                           _field->getPositionY());
        _panel->addChild(label);
    }
    return true;
}

void VerifyUserInfoPopup::openActionFinished() {
    LayerExtension::openActionFinished();
    // Keeps a repeated call from laying a second box over the first and losing what was typed.
    if (_inputBox) {
        return;
    }
    _inputBox = createAccountInputBox(_field->getContentSize(), kVerifyUserInfoBoxFontSize,
                                      engine::Color4B(255, 255, 255, 255), kMaxLength,
                                      rowOf(_type).mode, EditBox::InputFlag::INITIAL_CAPS_SENTENCE);
    // The box has the field's size and position but is its sibling, so the z-order is what lifts
    // it above the field's picture. If it can't be created, the popup stays open and
    // confirmCallback treats the text as empty.
    if (_inputBox) {
        _inputBox->setPosition(_field->getPosition());
        _panel->addChild(_inputBox, kVerifyUserInfoBoxZOrder);
    }
}

// --- Rules -----------------------------------------------------------------------------------

bool VerifyUserInfoPopup::isValidEmailAddress(const char* text) {
    // An empty string is refused here too, since its first character is the terminator.
    if (!text || !isAsciiLetterOrDigit(text[0])) {
        return false;
    }
    const char* lastAt = std::strrchr(text, '@');
    const char* lastDot = std::strrchr(text, '.');
    return lastAt && lastDot && lastDot > lastAt && lastDot[1] != '\0';
}

// The status works as 0 for nothing confirmed, 1 for e-mail, 2 for phone and 3 for both. A status
// of 2 with email true matches other and becomes 3; a status of 1 with email true stays 1, and 3
// stays 3, so confirming twice changes nothing.
int VerifyUserInfoPopup::confirmedStatus(int status, bool email) {
    const int own = email ? 1 : 2;
    const int other = email ? 2 : 1;
    if (status == 0) {
        return own;
    }
    return status == other ? 3 : status;
}

// --- Touches ---------------------------------------------------------------------------------

void VerifyUserInfoPopup::confirmCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    const std::string text = _inputBox ? _inputBox->getText() : std::string();
    // Applies to all four types and counts bytes: an empty text, a missing box and a single ASCII
    // character all end here, with the popup left open.
    if (text.size() <= 1) {
        CoreHooks::get().showError(GameHelpers::getLocalString(kInvalidKey));
        return;
    }
    // Only e-mail addresses are checked for their form; phone numbers and codes go to the server
    // as typed.
    if (_type == Type::Email && !isValidEmailAddress(text.c_str())) {
        CoreHooks::get().showError(GameHelpers::getLocalString(kEmailInvalidKey));
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    // Passing the allocator makes rapidjson copy the string, so the body does not depend on the
    // token or the local text staying alive. The keys are literals and need no copy.
    body.AddMember("Token",
                   rapidjson::Value(UserSystem::getInstance()->accessToken.c_str(), allocator),
                   allocator);
    const char* api = kSendApi;
    if (_type == Type::Email || _type == Type::Number) {
        body.AddMember("Value", rapidjson::Value(text.c_str(), allocator), allocator);
        // The server's Type is 0 or 1, not the enum's 1 or 2.
        body.AddMember("Type", _type == Type::Email ? 0 : 1, allocator);
    } else {
        body.AddMember("Code", rapidjson::Value(text.c_str(), allocator), allocator);
        // The code request has no Type member; the API name tells e-mail and phone apart.
        api = _type == Type::EmailCode ? kVerifyEmailApi : kVerifyNumberApi;
    }
    sendRequest(api, body, true);
}

void VerifyUserInfoPopup::closeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

void VerifyUserInfoPopup::closePopupCallback(engine::Ref*) {
    removeChildByTag(kOldBoxTag);
}

// --- Replies ---------------------------------------------------------------------------------

void VerifyUserInfoPopup::sendRequestSuccedded(const std::string& apiName,
                                               const rapidjson::Value& reply) {
    if (apiName == kSendApi) {
        // Only the Email and Number types send this request, so anything but Email means Number
        // here. The new popup goes on top while this one stays below, waiting for refreshPopup.
        const Type next = _type == Type::Email ? Type::EmailCode : Type::NumberCode;
        if (auto* code = VerifyUserInfoPopup::create(next)) {
            pushPopup(code);
        }
    } else if (apiName == kVerifyEmailApi || apiName == kVerifyNumberApi) {
        const bool email = apiName == kVerifyEmailApi;
        // The amount shown comes from the local server options, not from the reply.
        RequestHooks::get().showMessage(GameHelpers::formatLocalized(
            GameHelpers::getLocalString(kPrizeKey), prizes()[email ? 0 : 1]));
        MigrationSystem* migration = MigrationSystem::getInstance();
        // Written before popThis, so the address popup underneath finds the new status when it
        // refreshes.
        migration->confirmationStatus = confirmedStatus(migration->confirmationStatus, email);
        setPopEnabled(true);
        popThis();
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void VerifyUserInfoPopup::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                            const rapidjson::Value& reply) {
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

void VerifyUserInfoPopup::refreshPopup() {
    LayerExtension::refreshPopup();
    const int status = MigrationSystem::getInstance()->confirmationStatus;
    // Status 3 counts for both kinds. A Number popup stays open at status 1, as only the e-mail is
    // confirmed then. The code types give false because they pop themselves when their reply
    // arrives.
    const bool confirmed = _type == Type::Email    ? (status == 1 || status == 3)
                           : _type == Type::Number ? (status == 2 || status == 3)
                                                   : false;
    if (confirmed) {
        popThis();
    }
}

}  // namespace Galdora
