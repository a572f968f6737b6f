/*
 * Shows a generated migration code with the time it has left, and lets the player enter such a
 * code. The first dialog counts down in update and hides its label at zero; its back button opens
 * the choice dialog anew. The second checks the typed text, asks for confirmation in a warning box
 * that is its own child, and only then sends the request. A success shows a message and logs the
 * player out.
 */
#include "game/account/migration_code_popups.h"

#include <rapidjson/document.h>

#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "game/account/migration_popups.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_box_popup.h"

namespace Galdora {

namespace {

using engine::Vec2;
using engine::ui::Widget;

const char* const kGenerateKey = "GENERATE_TITLE";
const char* const kMigrationCodePopupsRemainingKey = "GENERATE_REMAINING";
const char* const kEnterKey = "ENTER_MIGRATION_TITLE";
const char* const kMigrationCodePopupsOkKey = "OK";
const char* const kMigrationCodePopupsSureKey = "ARE_YOU_SURE";
const char* const kWarningKey = "MIGRATION_WARNING";
const char* const kSuccessKey = "MIGRATION_SUCCESSFUL";
const char* const kWarningFrame = "MIGRATION_Warning.png";

// These offsets count from the panel's centre, except kMigrationCodePopupsButtonY, a height on the
// panel, and kWarningOffset, which starts from the position of the message box's frame.
constexpr float kGenerateAbove = 40;
constexpr float kCodeFieldBelow = 10;
constexpr float kMigrationCodePopupsCodeSize = 12;
constexpr float kRemainingBelow = 50;
constexpr float kRemainingSize = 9;
// The count-down's text changes once more than this many seconds gathered.
constexpr double kLabelStep = 1.0;
constexpr float kEnterTextAbove = 20;
constexpr float kEnterFieldBelow = 30;
constexpr float kMigrationCodePopupsButtonY = 40;
const Vec2 kWarningOffset(80, -30);

}  // namespace

// --- ShowMigrationCodePopup ------------------------------------------------------------------

ShowMigrationCodePopup* ShowMigrationCodePopup::create(LayerExtension* parent,
                                                       const std::string& title,
                                                       const std::string& code,
                                                       int remainingSeconds) {
    return engine::createRef(new ShowMigrationCodePopup(), [&](ShowMigrationCodePopup* popup) {
        return popup->initWithCode(parent, title, code, remainingSeconds);
    });
}

bool ShowMigrationCodePopup::initWithCode(LayerExtension* parent, const std::string& title,
                                          const std::string& code, int remainingSeconds) {
    if (!SettingSubPopup::init(parent, title, true)) {
        return false;
    }
    _code = code;
    _remaining = remainingSeconds;
    const Vec2 centre = _panelHalf;
    engine::Sprite* field = addCodeField(centre - Vec2(0, kCodeFieldBelow));
    auto* codeLabel = gdLabel::create(code, kMigrationCodePopupsCodeSize, LabelStyle::FirstOutline);
    // Starts empty; update writes the first time into it.
    _remainingLabel = gdLabel::create("", kRemainingSize, LabelStyle::FirstOutline);
    if (!addPanelText(GameHelpers::getLocalString(kGenerateKey), TEXT_FONT_SIZE,
                      centre + Vec2(0, kGenerateAbove)) ||
        !field || !codeLabel || !_remainingLabel) {
        return false;
    }
    // The label is a child of the field, so its position is in the field's coordinates: in a field
    // of 200 by 40 it stands at (100, 20).
    const engine::Size fieldSize = field->getContentSize();
    codeLabel->setPosition(fieldSize.width / 2, fieldSize.height / 2);
    field->addChild(codeLabel);
    _remainingLabel->setColor(engine::Color3B::WHITE);
    _remainingLabel->setPosition(centre - Vec2(0, kRemainingBelow));
    _panel->addChild(_remainingLabel);
    // Comes after the null check above, because update uses _remainingLabel without testing it.
    scheduleUpdate();
    return true;
}

void ShowMigrationCodePopup::update(float dt) {
    SettingSubPopup::update(dt);
    _sinceLastChange += dt;
    _remaining -= dt;
    // At zero only the label goes; the popup stays open with its code. A start value of 0 or less
    // hides the label on the first update.
    if (_remaining <= 0) {
        _remainingLabel->setVisible(false);
    } else if (_sinceLastChange > kLabelStep) {
        _sinceLastChange = 0;
        _remainingLabel->setString(GameHelpers::formatLocalized(
            GameHelpers::getLocalString(kMigrationCodePopupsRemainingKey),
            GameHelpers::GetTimeFormatted(static_cast<int>(_remaining), true)));
    }
}

void ShowMigrationCodePopup::buttonTouchCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    const int tag = senderTag(sender);
    if (tag == kBackButtonTag) {
        // The choice dialog is pushed before this one leaves. popThis runs even without a parent
        // screen or when the choice cannot be made, so the back button still leaves this popup.
        if (_parentScreen) {
            if (auto* choice = MigrationChooseOSTransferStatePopup::create(_parentScreen, _title)) {
                _parentScreen->pushPopup(choice);
            }
        }
        popThis();
    } else if (tag == kCloseButtonTag) {
        closePopup();
    }
}

// --- EnterMigrationCodePopup -----------------------------------------------------------------

EnterMigrationCodePopup* EnterMigrationCodePopup::create(LayerExtension* parent,
                                                         const std::string& title) {
    return engine::createRef(new EnterMigrationCodePopup(), [&](EnterMigrationCodePopup* popup) {
        return popup->init(parent, title, true);
    });
}

bool EnterMigrationCodePopup::init(LayerExtension* parent, const std::string& title,
                                   bool showBack) {
    if (!SettingSubPopup::init(parent, title, showBack)) {
        return false;
    }
    const Vec2 centre = _panelHalf;
    _field = addCodeField(centre - Vec2(0, kEnterFieldBelow));
    auto* ok = createPopupButton(kMigrationCodePopupsOkKey, kOkTag,
                                 Vec2(centre.x, kMigrationCodePopupsButtonY), true);
    if (!addPanelText(GameHelpers::getLocalString(kEnterKey), TEXT_FONT_SIZE,
                      centre + Vec2(0, kEnterTextAbove)) ||
        !_field || !ok) {
        return false;
    }
    _panel->addChild(ok);
    // No opening animation calls for the box, so it is made at once.
    openActionFinished();
    // openActionFinished returns nothing, so a box that could not be made is noticed here and
    // fails the init.
    return _inputBox != nullptr;
}

// Called directly by init, which has checked _field by then. A later call finds the box in place
// and keeps it with its text.
void EnterMigrationCodePopup::openActionFinished() {
    SettingSubPopup::openActionFinished();
    if (!_inputBox) {
        _inputBox = addCodeBox(_field, kCodeMaxLength, engine::ui::EditBox::InputMode::SINGLE_LINE);
    }
}

void EnterMigrationCodePopup::buttonTouchCallback(engine::Ref* sender,
                                                  Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    const int tag = senderTag(sender);
    if (tag == kOkTag) {
        onConfirmClick();
    } else if (tag == kBackButtonTag) {
        // Set before popThis, so that stepping back skips the closing animation.
        setCloseAnimation(false);
        popThis();
    } else if (tag == kCloseButtonTag) {
        closePopup();
    }
}

// Checks the text before asking, so the player does not confirm a warning for a code that would be
// refused. The text itself is not stored; enterCodeConfirmed reads it again.
void EnterMigrationCodePopup::onConfirmClick() {
    if (!typedCode(_inputBox)) {
        return;
    }
    auto* box = MessageBoxPopup::create(
        GameHelpers::getLocalString(kMigrationCodePopupsSureKey),
        GameHelpers::getLocalString(kWarningKey),
        MessageBoxPopup::selector(this, &EnterMigrationCodePopup::enterCodeConfirmed),
        MessageBoxPopup::selector(this, &EnterMigrationCodePopup::closePopupCallback),
        ButtonType::Positive, ButtonType::Negative, nullptr, LabelStyle::FirstOutlineShadow);
    if (!box) {
        return;
    }
    // Both callbacks find the box by this tag; without it they could not remove it.
    box->setTag(kWarningTag);
    // The picture is optional: when its frame is missing, the box opens without it. With the box's
    // frame at (240, 160) it stands at (320, 130), and without a frame at (80, -30).
    if (auto* warning = engine::Sprite::createWithSpriteFrameName(kWarningFrame)) {
        const engine::Node* frame = box->getFrame();
        warning->setPosition((frame ? frame->getPosition() : Vec2()) + kWarningOffset);
        box->addChild(warning);
    }
    // Pushed on this popup and not on the parent screen, since the callbacks look for the box
    // among this popup's children.
    pushPopup(box);
}

// Declining takes away only the warning; the input box is left as it is, so the player can edit
// the code and try again.
void EnterMigrationCodePopup::closePopupCallback(engine::Ref*) {
    removeChildByTag(kWarningTag);
}

void EnterMigrationCodePopup::enterCodeConfirmed(engine::Ref*) {
    // The warning goes first, so it does not stay up when the code is refused below or while the
    // request runs.
    removeChildByTag(kWarningTag);
    const std::optional<std::string> code = typedCode(_inputBox);
    if (!code) {
        return;
    }
    // Both strings are copied into the body through its allocator. The names start with capitals,
    // unlike "code" and "deviceId" in IrMigrationEnterCodePopup's request, and "Platform" carries
    // the market bits.
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("Code", rapidjson::Value(code->c_str(), allocator), allocator);
    body.AddMember("DeviceId", rapidjson::Value(PlatformHelper::getUDID().c_str(), allocator),
                   allocator);
    body.AddMember("Platform", GameOptions::getInstance()->getMarketBits(), allocator);
    sendRequest(kApi, body, true);
}

void EnterMigrationCodePopup::sendRequestSuccedded(const std::string& apiName,
                                                   const rapidjson::Value& reply) {
    // Only the reply to this popup's own request logs out; the base handler gets every reply.
    if (apiName == kApi) {
        RequestHooks::get().showMessage(GameHelpers::getLocalString(kSuccessKey));
        UserSystem::getInstance()->logout();
    }
    SettingSubPopup::sendRequestSuccedded(apiName, reply);
}

// Passes the failure on unchanged, with no logout called here.
void EnterMigrationCodePopup::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                                const rapidjson::Value& reply) {
    SettingSubPopup::sendRequestFailed(apiName, cause, reply);
}

}  // namespace Galdora
