/*
 * Runs the e-mail and migration-code dialogs on one shared frame. initMail lays out the panel from
 * a Layout, openActionFinished adds the input box, and the confirm button passes the typed text
 * through typedCode to the subclass's send. Each subclass builds its request there and decides in
 * its success handler how the dialog leaves and whether a setting event follows. The base success
 * handler is called on every path, since the subclasses only add to it. The last dialog takes no
 * input and shows the result of a confirmed address.
 */
#include "game/account/mail_popups.h"

#include <rapidjson/document.h>

#include <cmath>

#include "engine/scene/sprite.h"
#include "game/account/migration_system.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

using engine::Vec2;
using engine::ui::Widget;

// Text and field offsets count from the panel's centre and kSideButtonX from its middle line,
// while kMailPopupsButtonY and kMailPopupsRewardY are heights in the panel's own coordinates.
constexpr float kMailPopupsTextAbove = 20;
constexpr float kMailPopupsFieldBelow = 20;
constexpr float kMailPopupsButtonY = 40;
constexpr float kSideButtonX = 50;
constexpr float kMailWidthScale = 1.5f;
constexpr int kMailMaxLength = 50;
const char* const kMailPopupsSuccessKey = "MIGRATION_SUCCESSFUL";
const char* const kGetCodeKey = "GET_CODE";
const char* const kVerifiedKey = "EMAIL_VERIFIED";
const char* const kMailPopupsOkKey = "OK";
const char* const kMailPopupsGemIcon = "CA_Gem.png";
constexpr float kMailPopupsGemScale = 0.6f;
constexpr float kMailPopupsRewardY = 101;

}  // namespace

// --- MailCodePopup ---------------------------------------------------------------------------

bool MailCodePopup::initMail(LayerExtension* parent, const std::string& title,
                             const Layout& layout) {
    if (!SettingSubPopup::init(parent, title, layout.showBack)) {
        return false;
    }
    // The mail dialog of the migration road keeps its opener's close: it shows at once.
    setAnimations(true, !layout.showBack);
    // Kept in a member because openActionFinished needs it again for the box's length and input
    // mode, when the temporary Layout is gone.
    _email = layout.email;
    const Vec2 centre = _panelHalf;
    _field = addCodeField(centre - Vec2(0, kMailPopupsFieldBelow), _email ? kMailWidthScale : 1);
    if (!addPanelText(GameHelpers::getLocalString(layout.textKey), TEXT_FONT_SIZE,
                      centre + Vec2(0, kMailPopupsTextAbove)) ||
        !_field) {
        return false;
    }
    // A null key means the subclass places its own buttons, as IrMigrationEnterCodePopup does with
    // two side by side.
    if (layout.buttonKey) {
        auto* confirm = createPopupButton(layout.buttonKey, kConfirmTag,
                                          Vec2(centre.x, kMailPopupsButtonY), true);
        if (!confirm) {
            return false;
        }
        _panel->addChild(confirm);
    }
    return true;
}

// Makes the box on the first call only, so a repeated call neither stacks a second box nor loses
// what was typed. An address gets 50 characters and the e-mail input mode, a code kCodeMaxLength
// and a single line.
void MailCodePopup::openActionFinished() {
    SettingSubPopup::openActionFinished();
    if (!_inputBox) {
        _inputBox = addCodeBox(_field, _email ? kMailMaxLength : kCodeMaxLength,
                               _email ? engine::ui::EditBox::InputMode::EMAIL_ADDRESS
                                      : engine::ui::EditBox::InputMode::SINGLE_LINE);
    }
}

// Acts only when a touch ends; the other phases of a press are ignored. Tags this frame does not
// know go to otherButton, which does nothing unless a subclass overrides it.
void MailCodePopup::buttonTouchCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    const int tag = senderTag(sender);
    if (tag == kConfirmTag) {
        onConfirmClick();
    } else if (tag == kCloseButtonTag) {
        closePopup();
    } else if (tag == kBackButtonTag) {
        // Has to come before popThis, so that going back leaves without the closing animation.
        setCloseAnimation(false);
        popThis();
    } else {
        otherButton(tag);
    }
}

// When typedCode yields no text, nothing is sent and the dialog is not closed, so the player can
// correct the entry.
void MailCodePopup::onConfirmClick() {
    if (const std::optional<std::string> text = typedCode(_inputBox)) {
        send(*text);
    }
}

// The key is only referenced by the body, so it must outlive the call; the callers pass literals.
// The text is copied through the allocator. With key "code" and text "AB12" the body is
// {"code":"AB12"}.
void MailCodePopup::sendText(const char* apiName, const char* key, const std::string& text) {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember(rapidjson::StringRef(key), rapidjson::Value(text.c_str(), body.GetAllocator()),
                   body.GetAllocator());
    sendRequest(apiName, body, true);
}

// --- IrEnterMailPopup ------------------------------------------------------------------------

IrEnterMailPopup* IrEnterMailPopup::create(LayerExtension* parent, const std::string& title) {
    return engine::createRef(new IrEnterMailPopup(), [&](IrEnterMailPopup* popup) {
        // The two flags ask for an address box and no back button; without a back button initMail
        // calls setAnimations(true, true).
        return popup->initMail(parent, title, {"PLEASE_ENTER_EMAIL", "SEND", true, false});
    });
}

void IrEnterMailPopup::send(const std::string& text) {
    sendText(kApi, "email", text);
}

void IrEnterMailPopup::sendRequestSuccedded(const std::string& apiName,
                                            const rapidjson::Value& reply) {
    // The close is asked for before the event goes out, so this dialog is already leaving when the
    // settings screen reacts by asking for the code. A reply to another request closes the dialog
    // but posts nothing.
    closePopup();
    MailCodePopup::sendRequestSuccedded(apiName, reply);
    if (apiName == kApi) {
        SettingPopupEvent::post(SettingPopupEventType::MailEntered);
    }
}

// --- IrEnterConfirmMailPopup -----------------------------------------------------------------

IrEnterConfirmMailPopup* IrEnterConfirmMailPopup::create(LayerExtension* parent,
                                                         const std::string& title) {
    return engine::createRef(new IrEnterConfirmMailPopup(), [&](IrEnterConfirmMailPopup* popup) {
        return popup->initMail(parent, title, {"VERIFY_EMAIL_TITLE_2", "CONFIRM", false, false});
    });
}

void IrEnterConfirmMailPopup::send(const std::string& text) {
    sendText(kApi, "code", text);
}

void IrEnterConfirmMailPopup::sendRequestSuccedded(const std::string& apiName,
                                                   const rapidjson::Value& reply) {
    // The status is set before the event is posted, so whoever handles MailConfirmed already finds
    // the address marked as confirmed.
    if (apiName == kApi) {
        MigrationSystem::getInstance()->confirmationStatus = 1;
    }
    closePopup();
    MailCodePopup::sendRequestSuccedded(apiName, reply);
    if (apiName == kApi) {
        SettingPopupEvent::post(SettingPopupEventType::MailConfirmed);
    }
}

// --- IrMigrationEnterCodePopup ---------------------------------------------------------------

IrMigrationEnterCodePopup* IrMigrationEnterCodePopup::create(LayerExtension* parent,
                                                             const std::string& title) {
    return engine::createRef(new IrMigrationEnterCodePopup(), [&](IrMigrationEnterCodePopup*
                                                                      popup) {
        // The null button key keeps initMail from adding its single centred button, which would
        // stand between the two made here.
        if (!popup->initMail(parent, title, {"ENTER_MIGRATION_CODE_IRAN", nullptr, false, false})) {
            return false;
        }
        const float y = kMailPopupsButtonY;
        // The buttons stand 50 to each side of the middle: with a panel half-width of 150 their x
        // positions are 100 and 200.
        const float x = popup->_panelHalf.x;
        auto* confirm =
            popup->createPopupButton("CONFIRM", kConfirmTag, Vec2(x - kSideButtonX, y), true);
        auto* getCode =
            popup->createPopupButton(kGetCodeKey, kGetCodeTag, Vec2(x + kSideButtonX, y), true);
        // Both are checked before either is added, so a failure leaves neither on the panel.
        if (!confirm || !getCode) {
            return false;
        }
        popup->_panel->addChild(confirm);
        popup->_panel->addChild(getCode);
        return true;
    });
}

void IrMigrationEnterCodePopup::otherButton(int tag) {
    if (tag != kGetCodeTag || !_parentScreen) {
        return;
    }
    // The mail dialog is pushed on the parent screen while this one is not closed, so its back
    // button can lead the player here again to type the mailed code.
    if (auto* mail = IrMigrationEnterMailPopup::create(_parentScreen,
                                                       GameHelpers::getLocalString(kGetCodeKey))) {
        _parentScreen->pushPopup(mail);
    }
}

void IrMigrationEnterCodePopup::send(const std::string& text) {
    // The allocator makes rapidjson copy the device id and the code into the body, so neither
    // string has to outlive the statement that adds it.
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    const GameOptions* options = GameOptions::getInstance();
    body.AddMember("deviceId", rapidjson::Value(PlatformHelper::getUDID().c_str(), allocator),
                   allocator);
    body.AddMember("code", rapidjson::Value(text.c_str(), allocator), allocator);
    body.AddMember("market", options->getMarketBits(), allocator);
    // The server takes the client's minimum server version under this name.
    body.AddMember("clientVersion", options->getMinServerVersion(), allocator);
    sendRequest(kApi, body, true);
}

void IrMigrationEnterCodePopup::sendRequestSuccedded(const std::string& apiName,
                                                     const rapidjson::Value& reply) {
    // Replies to other requests get the base handling and an ordinary close, without the message
    // or the logout.
    if (apiName != kApi) {
        MailCodePopup::sendRequestSuccedded(apiName, reply);
        closePopup();
        return;
    }
    RequestHooks::get().showMessage(GameHelpers::getLocalString(kMailPopupsSuccessKey));
    MailCodePopup::sendRequestSuccedded(apiName, reply);
    // Leaves the screen now; the frame's end frees it, after this handler.
    pop();
    // Logout comes last, when the message has been requested, the base handler has run and the
    // popup has left its screen. No later statement here uses this object.
    UserSystem::getInstance()->logout();
}

// --- IrMigrationEnterMailPopup ---------------------------------------------------------------

IrMigrationEnterMailPopup* IrMigrationEnterMailPopup::create(LayerExtension* parent,
                                                             const std::string& title) {
    return engine::createRef(
        new IrMigrationEnterMailPopup(), [&](IrMigrationEnterMailPopup* popup) {
            return popup->initMail(parent, title, {"MIGRATE_PLZ_ENTER_MAIL", "SEND", true, true});
        });
}

void IrMigrationEnterMailPopup::send(const std::string& text) {
    // The key has a capital E, unlike the "email" of IrEnterMailPopup. JSON member names are
    // case-sensitive, so the two cannot be merged into one constant.
    sendText(kApi, "Email", text);
}

void IrMigrationEnterMailPopup::sendRequestSuccedded(const std::string& apiName,
                                                     const rapidjson::Value& reply) {
    // No setting event follows here: the next step is the player's, who types the mailed code into
    // the migration-code dialog.
    closePopup();
    MailCodePopup::sendRequestSuccedded(apiName, reply);
}

// --- IrConfirmMailDonePopup ------------------------------------------------------------------

IrConfirmMailDonePopup* IrConfirmMailDonePopup::create(LayerExtension* parent,
                                                       const std::string& title) {
    return engine::createRef(new IrConfirmMailDonePopup(), [&](IrConfirmMailDonePopup* popup) {
        return popup->init(parent, title, false);
    });
}

bool IrConfirmMailDonePopup::init(LayerExtension* parent, const std::string& title, bool showBack) {
    if (!SettingSubPopup::init(parent, title, showBack)) {
        return false;
    }
    setAnimations(true, true);
    const Vec2 centre = _panelHalf;
    // A prize below 1 counts as none: the text then sits at the centre and no reward slot is
    // added. A prize of 5 moves the text up by 20 and shows a slot with 5 gems.
    const int prize = GameOptions::getInstance()->getServerOptions().verificationPrize[0];
    _text = addPanelText(GameHelpers::getLocalString(kVerifiedKey), TEXT_FONT_SIZE,
                         centre + Vec2(0, prize < 1 ? 0 : kMailPopupsTextAbove));
    auto* ok = createPopupButton(kMailPopupsOkKey, kCloseButtonTag,
                                 Vec2(centre.x, kMailPopupsButtonY), true);
    if (!_text || !ok) {
        return false;
    }
    _panel->addChild(ok);
    // Without a prize the test stops at its first half and init succeeds; otherwise the result is
    // whether the slot could be made. The floor puts the slot on a whole x, such as 150 for 150.5.
    return prize < 1 || addRewardField(Vec2(std::floor(centre.x), kMailPopupsRewardY),
                                       kMailPopupsGemIcon, kMailPopupsGemScale, prize);
}

void IrConfirmMailDonePopup::buttonTouchCallback(engine::Ref*, Widget::TouchEventType type) {
    // The tag is not looked at: any button of this dialog closes it when its touch ends.
    if (type == Widget::TouchEventType::ENDED) {
        closePopup();
    }
}

}  // namespace Galdora
