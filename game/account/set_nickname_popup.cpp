/*
 * Asks the player for a name and sends it to the server, either as the locked first naming or as a
 * change paid in gems. init builds the panel and hands it to makeConfirmButton, which picks the
 * buttons by _fromSettings. The input box comes later, in openActionFinished, so the code that
 * reads it copes with a null box. A tap on confirm goes through confirmCallback to sendRequest;
 * the reply comes back in sendRequestSuccedded, which stores the name and wallet in UserSystem,
 * tells the settings screen about a first naming and pops the popup.
 */
#include "game/account/set_nickname_popup.h"

#include <rapidjson/document.h>

#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "game/account/account_input_box.h"
#include "game/account/setting_sub_popup.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/shop/purchase_button.h"

namespace Galdora {

namespace {

using engine::Vec2;

const char* const kSetNicknamePanelFrame = "9Slice2.png";
const char* const kSetNicknameHeaderFrame = "Title_Header.png";
const char* const kSetNicknameConfirmFrame = "BUTTON_N1.png";
const char* const kSetNicknameConfirmDisabledFrame = "BUTTON_N3.png";
const char* const kSetNicknameBackFrame = "BackBigIcon.png";

const char* const kSetNicknameTitleKey = "SET_USER_NAME_TITLE";
const char* const kSetNicknameNameKey = "USER_NAME";
const char* const kSetNicknameConfirmKey = "CONFIRM";
const char* const kSetNicknameTooShortKey = "NAME_TOO_SHORT";

// The positions below are in the panel's own points and depend on this size: x 130 of the header
// and of the confirm button is half of 260, and the header's y 98 puts it 2 under the top edge.
const engine::Size kSetNicknamePanelSize(260, 100);
const Vec2 kSetNicknameHeaderPosition(130, 98);
const engine::Size kSetNicknameTitleBox(250, 100);
constexpr float kSetNicknameTextSize = 10;
const Vec2 kSetNicknameNamePosition(20, 60);
const Vec2 kSetNicknameFieldPosition(182.53f, 60);
const Vec2 kSetNicknameConfirmPosition(130, 27);
constexpr float kSetNicknameConfirmScale = 0.8f;
constexpr float kSetNicknameBackScale = 0.88f;
constexpr int kSetNicknameBoxFontSize = 8;
const engine::Color4B kBoxTextColor(80, 80, 80, 255);
constexpr int kSetNicknameBoxZOrder = 5;
// Analytics item type and id of a name change.
constexpr auto kSetNicknameWalletItemType = static_cast<EGAItemTypes>(22);
constexpr auto kSetNicknameWalletItemId = static_cast<EGAItemId>(51);

}  // namespace

// The bool from init decides whether there is a popup to return, so callers test the pointer
// before they push it, as SettingsScene does.
SetNicknamePopup* SetNicknamePopup::create(LayerExtension* parent, bool fromSettings) {
    return engine::createRef(new SetNicknamePopup(), [&](SetNicknamePopup* popup) {
        return popup->init(parent, fromSettings);
    });
}

bool SetNicknamePopup::init(LayerExtension* parent, bool fromSettings) {
    if (!LayerExtension::init()) {
        return false;
    }
    setBlur(true);
    _parentScreen = parent;
    _fromSettings = fromSettings;
    // The sheets come before any sprite, because the frame names used below are looked up in them
    // and a frame that cannot be made ends init with false.
    PopupParts::loadSheets({"CommonAssets", "SharedPopup", "Buttons", "Clan"});
    // The first naming cannot be dismissed.
    setPopEnabled(false);

    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    auto* root = engine::Sprite::create();
    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName(kSetNicknamePanelFrame);
    auto* header = engine::Sprite::createWithSpriteFrameName(kSetNicknameHeaderFrame);
    gdLabel* title = gdLabel::createByKey(kSetNicknameTitleKey, kSetNicknameTextSize,
                                          kSetNicknameTitleBox, engine::TextHAlignment::CENTER,
                                          engine::TextVAlignment::CENTER, LabelStyle::FirstOutline);
    gdLabel* name =
        gdLabel::createByKey(kSetNicknameNameKey, kSetNicknameTextSize, LabelStyle::FirstOutline);
    _field = engine::Sprite::createWithSpriteFrameName(kFieldFrame);
    // Every node is made before the first one is attached, so one test covers them all and a
    // missing picture leaves nothing half built on the layer.
    if (!root || !panel || !header || !title || !name || !_field) {
        return false;
    }
    // The panel gets no position of its own; placing the root at the middle of the visible area is
    // what puts the popup on screen.
    root->setPosition(director->getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
    addChild(root);
    setContentNode(root);
    panel->setContentSize(kSetNicknamePanelSize);
    root->addChild(panel);

    header->setPosition(kSetNicknameHeaderPosition);
    panel->addChild(header);
    title->setColor(engine::Color3B::WHITE);
    const engine::Size headerSize = header->getContentSize();
    title->setPosition(Vec2(headerSize.width / 2, headerSize.height / 2));
    header->addChild(title);
    name->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    name->setPosition(kSetNicknameNamePosition);
    panel->addChild(name);
    _field->setPosition(kSetNicknameFieldPosition);
    panel->addChild(_field);
    return makeConfirmButton(panel);
}

// Needs _fromSettings already set, and a panel of kSetNicknamePanelSize. Either branch sets
// _confirmButton or returns false; _backButton stays null for the first naming, so getBackButton
// can return null.
bool SetNicknamePopup::makeConfirmButton(engine::Node* panel) {
    if (_fromSettings) {
        const int price = GameConfigs::getInstance()->getConfigQuietly(kPriceConfig).asInt();
        _confirmButton = PurchaseButton::create(Currency::Gem, price, "", -1, true);
        _backButton = engine::ui::Button::create(kSetNicknameBackFrame, "", "",
                                                 engine::ui::TextureResType::PLIST);
        if (!_confirmButton || !_backButton) {
            return false;
        }
        // Half of the scaled picture: a back button of 50 by 50 at 0.88 is drawn 44 wide, so
        // corner is 22 by 22 and the button is placed at (238, 78) of the 260 by 100 panel.
        const engine::Size corner = _backButton->getContentSize() * (kSetNicknameBackScale / 2);
        _backButton->setScale(kSetNicknameBackScale);
        _backButton->setTag(kBackTag);
        _backButton->setPosition(Vec2(kSetNicknamePanelSize.width - corner.width,
                                      kSetNicknamePanelSize.height - corner.height));
        _backButton->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                closeCallback(sender, type);
            });
        panel->addChild(_backButton);
        // Takes back the lock from init: a paid change may be abandoned, while the first naming
        // stays locked until its reply arrives.
        setPopEnabled(true);
    } else {
        _confirmButton = engine::ui::Button::create(kSetNicknameConfirmFrame, "",
                                                    kSetNicknameConfirmDisabledFrame,
                                                    engine::ui::TextureResType::PLIST);
        if (!_confirmButton ||
            !PopupParts::addCentredLabel(_confirmButton,
                                         GameHelpers::getLocalString(kSetNicknameConfirmKey),
                                         kSetNicknameTextSize)) {
            return false;
        }
        _confirmButton->setScale(kSetNicknameConfirmScale);
        _confirmButton->setTag(kConfirmTag);
    }
    _confirmButton->setPosition(kSetNicknameConfirmPosition);
    // Both kinds of button share this handler, which looks at neither tag nor sender, so the price
    // button and the plain one send the same request.
    _confirmButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            confirmCallback(sender, type);
        });
    panel->addChild(_confirmButton);
    return true;
}

void SetNicknamePopup::openActionFinished() {
    LayerExtension::openActionFinished();
    // A second call would otherwise lay another box over the first one and lose sight of the text
    // typed there.
    if (_inputBox) {
        return;
    }
    const int maxLength = GameConfigs::getInstance()->getConfigQuietly(kMaxLengthConfig).asInt();
    _inputBox =
        createAccountInputBox(_field->getContentSize(), kSetNicknameBoxFontSize, kBoxTextColor,
                              maxLength, engine::ui::EditBox::InputMode::SINGLE_LINE,
                              engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
    // Without a box the popup stays up, but confirmCallback then reads an empty text and refuses
    // it as too short.
    if (!_inputBox) {
        return;
    }
    // The field is not scaled, so the box takes its content size as it is and hangs on it as a
    // child; half of that size is the field's middle.
    const engine::Size size = _field->getContentSize();
    _inputBox->setPosition(Vec2(size.width / 2, size.height / 2));
    _field->addChild(_inputBox, kSetNicknameBoxZOrder);
}

// --- Touches ---------------------------------------------------------------------------------

void SetNicknamePopup::confirmCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // A tap reports several touch phases. Only the finished one may go on, or a single tap would
    // send more than one request.
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    const std::string text = _inputBox ? _inputBox->getText() : std::string();
    // The length counts bytes: a name of three Persian letters is long enough.
    if (text.size() <= kShortestRefused) {
        // With the limit at 3, "Ana" (3 bytes) stops here and "Anna" (4 bytes) goes on. The popup
        // stays open for another try.
        CoreHooks::get().showError(GameHelpers::getLocalString(kSetNicknameTooShortKey));
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    // Given the allocator, rapidjson copies the text into the body, which then does not depend on
    // the local string. The key is a literal and needs no copy.
    body.AddMember("newName", rapidjson::Value(text.c_str(), body.GetAllocator()),
                   body.GetAllocator());
    sendRequest(kApi, body, true);
}

void SetNicknamePopup::closeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

// Compares with fixed ranges and not with the locale's letter tests, so the bytes of an accented
// or Persian letter in UTF-8 fail.
bool SetNicknamePopup::isCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool SetNicknamePopup::isNumber(char c) {
    return c >= '0' && c <= '9';
}

// Null and the empty string fall to the first test, since the closing zero is no letter. The loop
// then checks every byte: "Ali_2" passes, "2Ali" fails on its first byte and "Ali!" on its last.
bool SetNicknamePopup::isValidUserName(const char* text) {
    if (!text || !isCharacter(text[0])) {
        return false;
    }
    for (const char* c = text; *c; ++c) {
        if (!isCharacter(*c) && !isNumber(*c) && *c != ' ' && *c != '-' && *c != '.' && *c != '_') {
            return false;
        }
    }
    return true;
}

// --- Replies ---------------------------------------------------------------------------------

void SetNicknamePopup::sendRequestSuccedded(const std::string& apiName,
                                            const rapidjson::Value& reply) {
    // Remembers that the name was stored, so that the event below can wait until the base class
    // has handled the reply.
    bool named = false;
    // A reply without "data" changes neither the name nor the wallet and posts no event.
    if (apiName == kApi && ParserHelper::memberValid(reply, "data")) {
        UserSystem* session = UserSystem::getInstance();
        session->name = _inputBox ? _inputBox->getText() : std::string();
        session->walletChanged = true;
        session->updateWallet(reply["data"], kSetNicknameWalletItemType, kSetNicknameWalletItemId,
                              true);
        // Lifts the lock that init put on the first naming; for a paid change makeConfirmButton
        // has already lifted it.
        setPopEnabled(true);
        GameAnalyticsHelper::getInstance()->addDesignEvent(kNamedEvent);
        named = true;
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
    if (apiName != kApi) {
        return;
    }
    // Posting runs the listeners at once, before popThis, so they run while this popup is still
    // open. A paid change posts nothing; SettingsScene takes the new name from the session in
    // refreshPopup.
    if (named && !_fromSettings) {
        SettingPopupEvent::post(SettingPopupEventType::NicknameSet);
    }
    popThis();
}

// Adds nothing to what the base class does: the session keeps its old name and there is no
// popThis, so the player can try again.
void SetNicknamePopup::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                         const rapidjson::Value& reply) {
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

}  // namespace Galdora
