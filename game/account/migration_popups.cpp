#include "game/account/migration_popups.h"

#include <rapidjson/document.h>

#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/account/mail_popups.h"
#include "game/account/migration_code_popups.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

using engine::Vec2;
using engine::ui::Widget;

const char* const kDeviceInfoKey = "MIGRATION_CHOOSE_DEVICE_INFO";
const char* const kOldDeviceKey = "THIS_IS_THE_OLD_DEVICE";
const char* const kNewDeviceKey = "THIS_IS_THE_NEW_DEVICE";
const char* const kLinkDeviceKey = "SETTING_BUTTON_LINK_DEVICE";
const char* const kTransferKey = "CHOOSE_OS_TRANSFER_STATE";
const char* const kSyncKey = "LINK_ANDROID_TO_ANDROID";
const char* const kOtherDeviceKey = "LINK_TO_OTHER_DEVICE";
const char* const kSyncTitleKey = "SYNC_WITH_CENTER_ANDROID";
const char* const kSyncTextKey = "SYNC_WITH_CENTER_INSTRUCTION_ANDROID";
const char* const kMigrationPopupsOkKey = "OK";
const char* const kSignInTextKey = "PLZ_SIGN_IN_TO_GOOGLE_ACCOUNT";
const char* const kSignInKey = "SIGN_IN";
const char* const kHaveAccountKey = "HAVE_AN_ACCOUNT";
const char* const kMigrateKey = "MIGRATE_ACCOUNT";
const char* const kSignInFrame = "SETTING_greenButton.png";
const char* const kHaveAccountFrame = "Green botton_resized.png";

constexpr float kDeviceTextBelowTop = 35;
constexpr float kTransferTextBelowTop = 40;
constexpr float kFirstButtonBelow = 10;
constexpr float kSecondButtonBelow = 50;
constexpr float kSyncTitleSize = 12;
constexpr float kSyncTitleBelowTop = 20;
// 17 rather than 15 under the heading's top: a Persian line of size 12 in our font stands
// 16.4 points high and touched the text under it.
constexpr float kSyncTextBelowTop = 37;
const engine::Color3B kMigrationPopupsOrange(255, 165, 0);
constexpr float kMigrationPopupsButtonY = 40;
constexpr float kSignInTextAbove = 55;
constexpr float kSignInButtonBelowText = 55;
constexpr float kSignInTextSize = 12;
constexpr float kMigrationPopupsButtonTextSize = 10;
const Vec2 kHaveAccountOffset(175.28f, -48.83f);
// The code reply's token type: a code for another device.
constexpr int kCodeType = 3;
constexpr int kOldTag = 50;

bool migrationPopupsEnded(Widget::TouchEventType type) {
    return type == Widget::TouchEventType::ENDED;
}

// A green popup button of the dialog on its panel at the centre line, below the middle.
bool addChoice(SettingSubPopup* popup, engine::ui::Button* button) {
    if (!button) {
        return false;
    }
    popup->getPanel()->addChild(button);
    return true;
}

}  // namespace

// --- MigrationChooseDeviceStatePopup ---------------------------------------------------------

MigrationChooseDeviceStatePopup* MigrationChooseDeviceStatePopup::create(LayerExtension* parent,
                                                                         const std::string& title,
                                                                         bool) {
    return engine::createRef(
        new MigrationChooseDeviceStatePopup(),
        [&](MigrationChooseDeviceStatePopup* popup) { return popup->init(parent, title, false); });
}

bool MigrationChooseDeviceStatePopup::init(LayerExtension* parent, const std::string& title,
                                           bool showBack) {
    if (!SettingSubPopup::init(parent, title, showBack)) {
        return false;
    }
    // The open animation with blur; the close animation stays as the opener set it.
    setOpenAnimation(true);
    startBlur();
    const Vec2 centre = _panelHalf;
    return addPanelText(GameHelpers::getLocalString(kDeviceInfoKey), TEXT_FONT_SIZE,
                        Vec2(centre.x, centre.y * 2 - kDeviceTextBelowTop), true) &&
           addChoice(this, createPopupButton(kOldDeviceKey, kOldDeviceTag,
                                             centre - Vec2(0, kFirstButtonBelow), true)) &&
           addChoice(this, createPopupButton(kNewDeviceKey, kNewDeviceTag,
                                             centre - Vec2(0, kSecondButtonBelow), true));
}

void MigrationChooseDeviceStatePopup::buttonTouchCallback(engine::Ref* sender,
                                                          Widget::TouchEventType type) {
    if (!migrationPopupsEnded(type)) {
        return;
    }
    const int tag = senderTag(sender);
    if (tag == kCloseButtonTag) {
        closePopup();
        return;
    }
    if (!_parentScreen || (tag != kOldDeviceTag && tag != kNewDeviceTag)) {
        return;
    }
    LayerExtension* next =
        tag == kOldDeviceTag
            ? static_cast<LayerExtension*>(
                  MigrationChooseOSTransferStatePopup::create(_parentScreen, _title))
            : EnterMigrationCodePopup::create(_parentScreen,
                                              GameHelpers::getLocalString(kLinkDeviceKey));
    if (next) {
        // This choice stays beneath and later closes at once.
        setCloseAnimation(false);
        _parentScreen->pushPopup(next);
    }
}

// --- MigrationChooseOSTransferStatePopup -----------------------------------------------------

MigrationChooseOSTransferStatePopup* MigrationChooseOSTransferStatePopup::create(
    LayerExtension* parent, const std::string& title) {
    return engine::createRef(new MigrationChooseOSTransferStatePopup(),
                             [&](MigrationChooseOSTransferStatePopup* popup) {
                                 return popup->init(parent, title, true);
                             });
}

bool MigrationChooseOSTransferStatePopup::init(LayerExtension* parent, const std::string& title,
                                               bool showBack) {
    if (!SettingSubPopup::init(parent, title, showBack)) {
        return false;
    }
    const Vec2 centre = _panelHalf;
    return addPanelText(GameHelpers::getLocalString(kTransferKey), TEXT_FONT_SIZE,
                        Vec2(centre.x, centre.y * 2 - kTransferTextBelowTop), true) &&
           addChoice(this, createPopupButton(kSyncKey, kSyncTag,
                                             centre - Vec2(0, kFirstButtonBelow), true)) &&
           addChoice(this, createPopupButton(kOtherDeviceKey, kCodeTag,
                                             centre - Vec2(0, kSecondButtonBelow), true));
}

void MigrationChooseOSTransferStatePopup::buttonTouchCallback(engine::Ref* sender,
                                                              Widget::TouchEventType type) {
    if (!migrationPopupsEnded(type)) {
        return;
    }
    switch (senderTag(sender)) {
        case kSyncTag:
            if (_parentScreen) {
                if (auto* sync = SyncWithCenterPopup::create(_parentScreen, _title)) {
                    _parentScreen->pushPopup(sync);
                }
            }
            popThis();
            break;
        case kCodeTag:
            getCodeConfirmed();
            break;
        case kBackButtonTag:
            setCloseAnimation(false);
            popThis();
            break;
        case kCloseButtonTag:
            closePopup();
            break;
        default:
            break;
    }
}

void MigrationChooseOSTransferStatePopup::getCodeConfirmed() {
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("Token",
                   rapidjson::Value(UserSystem::getInstance()->accessToken.c_str(), allocator),
                   allocator);
    body.AddMember("DeviceId", rapidjson::Value(PlatformHelper::getUDID().c_str(), allocator),
                   allocator);
    body.AddMember("Type", kCodeType, allocator);
    sendRequest(kApi, body, true);
}

void MigrationChooseOSTransferStatePopup::closePopupCallback(engine::Node* node) {
    if (node) {
        node->removeChildByTag(kOldTag);
    }
}

void MigrationChooseOSTransferStatePopup::sendRequestSuccedded(const std::string& apiName,
                                                               const rapidjson::Value& reply) {
    SettingSubPopup::sendRequestSuccedded(apiName, reply);
    if (apiName != kApi || !_parentScreen) {
        return;
    }
    const rapidjson::Value* data = ParserHelper::findMember(reply, "Data");
    const auto code =
        data ? ParserHelper::tryGetValueByKey<std::string>(*data, "Code") : std::nullopt;
    const auto remaining =
        data ? ParserHelper::tryGetValueByKey<int>(*data, "RemainingTime") : std::nullopt;
    if (!code || !remaining) {
        return;
    }
    if (auto* shown = ShowMigrationCodePopup::create(_parentScreen, _title, *code, *remaining)) {
        _parentScreen->pushPopup(shown);
        // Leaves the screen now; the frame's end frees it, after this handler.
        pop();
    }
}

void MigrationChooseOSTransferStatePopup::sendRequestFailed(const std::string& apiName,
                                                            FetchFailCause cause,
                                                            const rapidjson::Value& reply) {
    SettingSubPopup::sendRequestFailed(apiName, cause, reply);
}

// --- SyncWithCenterPopup ---------------------------------------------------------------------

SyncWithCenterPopup* SyncWithCenterPopup::create(LayerExtension* parent, const std::string& title) {
    return engine::createRef(new SyncWithCenterPopup(), [&](SyncWithCenterPopup* popup) {
        return popup->init(parent, title, true);
    });
}

bool SyncWithCenterPopup::init(LayerExtension* parent, const std::string& title, bool showBack) {
    if (!SettingSubPopup::init(parent, title, showBack)) {
        return false;
    }
    const engine::Size size = _panel->getContentSize();
    gdLabel* heading = addPanelText(GameHelpers::getLocalString(kSyncTitleKey), kSyncTitleSize,
                                    Vec2(size.width / 2, size.height - kSyncTitleBelowTop), true);
    auto* ok = createPopupButton(kMigrationPopupsOkKey, kCloseButtonTag,
                                 Vec2(size.width / 2, kMigrationPopupsButtonY), true);
    if (!heading ||
        !addPanelText(GameHelpers::getLocalString(kSyncTextKey), TEXT_FONT_SIZE,
                      Vec2(size.width / 2, size.height - kSyncTextBelowTop), true) ||
        !ok) {
        return false;
    }
    heading->setColor(kMigrationPopupsOrange);
    _panel->addChild(ok);
    return true;
}

void SyncWithCenterPopup::buttonTouchCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (!migrationPopupsEnded(type)) {
        return;
    }
    const int tag = senderTag(sender);
    if (tag == kCloseButtonTag) {
        closePopup();
    } else if (tag == kBackButtonTag) {
        if (_parentScreen) {
            if (auto* choice = MigrationChooseOSTransferStatePopup::create(_parentScreen, _title)) {
                _parentScreen->pushPopup(choice);
            }
        }
        popThis();
    }
}

// --- CenterSignInPopup -----------------------------------------------------------------------

CenterSignInPopup* CenterSignInPopup::create(LayerExtension* parent, const std::string& title) {
    return engine::createRef(new CenterSignInPopup(), [&](CenterSignInPopup* popup) {
        return popup->init(parent, title, false);
    });
}

bool CenterSignInPopup::init(LayerExtension* parent, const std::string& title, bool showBack) {
    if (!SettingSubPopup::init(parent, title, showBack)) {
        return false;
    }
    const Vec2 textAt = _panelHalf + Vec2(0, kSignInTextAbove);
    auto* text = gdLabel::createByKey(kSignInTextKey, kSignInTextSize, LabelStyle::FirstOutline);
    auto* button =
        engine::ui::Button::create(kSignInFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!text || !button ||
        !PopupParts::addCentredLabel(button, GameHelpers::getLocalString(kSignInKey),
                                     kMigrationPopupsButtonTextSize)) {
        return false;
    }
    text->setColor(engine::Color3B::WHITE);
    text->setPosition(textAt);
    _panel->addChild(text);
    button->setTag(kSignInTag);
    button->setPosition(textAt - Vec2(0, kSignInButtonBelowText));
    button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        buttonTouchCallback(sender, type);
    });
    _panel->addChild(button);
    return true;
}

void CenterSignInPopup::buttonTouchCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (!migrationPopupsEnded(type)) {
        return;
    }
    if (senderTag(sender) == kSignInTag) {
        PlatformHelper::acountSignIn();
    }
    popThis();
}

// --- MigrationPanel --------------------------------------------------------------------------

MigrationPanel* MigrationPanel::create() {
    return engine::createRef(new MigrationPanel(),
                             [](MigrationPanel* panel) { return panel->init(); });
}

bool MigrationPanel::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    setOpenAnimation(false);
    PopupParts::loadSheets({"SettingsScene"});
    _button =
        engine::ui::Button::create(kHaveAccountFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!_button ||
        !PopupParts::addCentredLabel(_button, GameHelpers::getLocalString(kHaveAccountKey),
                                     kMigrationPopupsButtonTextSize)) {
        return false;
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _button->setPosition(director->getVisibleOrigin() +
                         Vec2(visible.width / 2, visible.height / 2) + kHaveAccountOffset);
    _button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        haveAccountCallback(sender, type);
    });
    addChild(_button);
    return true;
}

void MigrationPanel::haveAccountCallback(engine::Ref*, Widget::TouchEventType type) {
    if (!migrationPopupsEnded(type)) {
        return;
    }
    if (auto* popup =
            IrMigrationEnterCodePopup::create(this, GameHelpers::getLocalString(kMigrateKey))) {
        pushPopup(popup);
    }
}

bool MigrationPanel::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // The button takes its own touches before this layer; any other touch closes the panel.
    LayerExtension::onTouchBegan(touch, event);
    popThis();
    return true;
}

}  // namespace Galdora
