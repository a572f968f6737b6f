/*
 * Builds the common frame of the settings dialogs and carries their results back to the settings
 * screen. init lays out root, panel, corner buttons and header in that order, because each step
 * measures from the one before; the helpers then put texts, fields and input boxes on the finished
 * panel. Touches on the buttons made here end in the virtual buttonTouchCallback, where a derived
 * dialog sorts them by tag. A dialog with a result posts a SettingPopupEvent, which SettingsScene
 * can answer with the next dialog.
 */
#include "game/account/setting_sub_popup.h"

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "game/account/account_input_box.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

namespace {

// init loads these before it makes the first sprite, since the frame names are looked up in them.
const char* const kSettingSubSheets[] = {"Clan",        "SettingsScene", "CommonAssets",
                                         "SharedPopup", "Quests",        "Buttons"};
constexpr float kSettingSubPanelShare = 0.9f;
constexpr float kSettingSubPanelDrop = 20;
constexpr float kCloseInsetX = 12;
constexpr float kBackInsetX = 11;
constexpr float kCornerButtonDrop = 30.5f;
constexpr float kSettingSubCornerButtonScale = 0.88f;
constexpr float kSettingSubHeaderDrop = 2;
constexpr float kSettingSubTitleSize = 10;
constexpr float kSettingSubButtonTextSize = 10;
constexpr float kSettingSubTextInset = 40;
const char* const kSettingSubInvalidKey = "TEXT_INVALID";
const char* const kSettingSubCodeFieldFrame = "MIGRATION_CodeField.png";
constexpr int kCodeBoxFontSize = 12;
constexpr int kCodeBoxZOrder = 5;
const char* const kSettingSubRewardFieldFrame = "CA_RewardField.png";
constexpr float kSettingSubRewardIconX = 9.66f;
constexpr float kRewardTextX = 34.5f;
constexpr float kRewardTextSize = 9;
const engine::Color3B kRewardTextColor(90, 55, 33);

}  // namespace

// --- SettingPopupEvent -----------------------------------------------------------------------

SettingPopupEvent::SettingPopupEvent(SettingPopupEventType type, const std::vector<int>& giftList,
                                     std::string text)
    : EventCustom(kName), _type(type), _text(std::move(text)) {
    // The list is still empty at this point, so appending amounts to copying giftList.
    setGiftList(giftList);
}

void SettingPopupEvent::post(SettingPopupEventType type, const std::vector<int>& giftList) {
    // The event lives only in this stack frame: a listener that needs the gifts later has to copy
    // them before it returns.
    SettingPopupEvent event(type, giftList, "");
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

// A second call adds to the list and does not replace it: {1, 2} followed by {3} gives {1, 2, 3}.
void SettingPopupEvent::setGiftList(const std::vector<int>& giftList) {
    _giftList.insert(_giftList.end(), giftList.begin(), giftList.end());
}

// --- SettingSubPopup -------------------------------------------------------------------------

SettingSubPopup* SettingSubPopup::create(LayerExtension* parent, const std::string& title) {
    return engine::createRef(new SettingSubPopup(),
                             [&](SettingSubPopup* p) { return p->init(parent, title, true); });
}

// _rootHalf and _panelHalf must be filled before anything is placed by them, so the order of the
// steps is fixed. A title label that cannot be made does not count as a failure; the header then
// stays blank.
bool SettingSubPopup::init(LayerExtension* parent, const std::string& title, bool showBack) {
    if (!LayerExtension::init()) {
        return false;
    }
    // Both animations start switched off; setAnimations or closePopup turns them on.
    setOpenAnimation(false);
    setCloseAnimation(false);
    _parentScreen = parent;
    _title = title;
    _showBack = showBack;
    for (const char* sheet : kSettingSubSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }

    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // Serves twice: as the way from the visible origin to the middle of the screen, and as the
    // middle of the root in the root's own coordinates, since the root is as large as the visible
    // area.
    _rootHalf = engine::Vec2(visible.width / 2, visible.height / 2);
    _root = engine::Sprite::create();
    if (!_root) {
        return false;
    }
    _root->setContentSize(visible);
    _root->setPosition(director->getVisibleOrigin() + _rootHalf);
    addChild(_root);
    setContentNode(_root);

    _panel = engine::Scale9Sprite::createWithSpriteFrameName(kPanelFrame);
    if (!_panel) {
        return false;
    }
    // A picture of 300 by 200 gives a panel of 270 by 180, and with it a _panelHalf of (135, 90).
    const engine::Size image = _panel->getOriginalSize();
    _panel->setContentSize(
        engine::Size(image.width * kSettingSubPanelShare, image.height * kSettingSubPanelShare));
    _panel->setPosition(_rootHalf.x, _rootHalf.y - kSettingSubPanelDrop);
    _root->addChild(_panel);
    const engine::Size panelSize = _panel->getContentSize();
    _panelHalf = engine::Vec2(panelSize.width / 2, panelSize.height / 2);

    // The panel sits 20 lower than the root's middle and this height leaves that drop out, so the
    // buttons end 10.5 under the panel's top edge. With a visible size of 480 by 320 and a panel
    // of 270 by 180, buttonY is 160 + 90 - 30.5 = 219.5, the panel's top is at 230, and the close
    // button's x is 240 + 135 - 12 = 363.
    const float buttonY = _rootHalf.y + _panelHalf.y - kCornerButtonDrop;
    _closeButton =
        makeFrameButton(kCloseFrame, kCloseButtonTag,
                        engine::Vec2(_rootHalf.x + _panelHalf.x - kCloseInsetX, buttonY));
    if (!_closeButton) {
        return false;
    }
    // Without showBack the member stays null, which getBackButton passes on and setBackBtnVisible
    // tests for.
    if (showBack) {
        _backButton =
            makeFrameButton(kBackFrame, kBackButtonTag,
                            engine::Vec2(_rootHalf.x - _panelHalf.x + kBackInsetX, buttonY));
        if (!_backButton) {
            return false;
        }
    }

    auto* header = engine::Sprite::createWithSpriteFrameName(kHeaderFrame);
    if (!header) {
        return false;
    }
    header->setPosition(_panelHalf.x, panelSize.height - kSettingSubHeaderDrop);
    _panel->addChild(header);
    if (auto* label =
            gdLabel::create(title, kSettingSubTitleSize, LabelStyle::FirstOutlineShadow)) {
        const engine::Size headerSize = header->getContentSize();
        label->setPosition(headerSize.width / 2, headerSize.height / 2);
        label->setShadow(true);
        header->addChild(label);
    }
    return true;
}

// Attaches the button to _root at once, so _root must exist and position is in the root's
// coordinates. createPopupButton, by contrast, leaves the attaching to its caller.
engine::ui::Button* SettingSubPopup::makeFrameButton(const char* frame, int tag,
                                                     const engine::Vec2& position) {
    auto* button = engine::ui::Button::create(frame, "", "", engine::ui::TextureResType::PLIST);
    if (!button) {
        return nullptr;
    }
    button->setTag(tag);
    button->setPosition(position);
    button->setScale(kSettingSubCornerButtonScale);
    // The call is virtual, so a derived dialog's override receives the touch. Every phase is
    // passed on, and the override has to pick out ENDED itself.
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            buttonTouchCallback(sender, type);
        });
    _root->addChild(button);
    return button;
}

std::optional<std::string> SettingSubPopup::typedCode(const engine::ui::EditBox* box) {
    // A null box counts as empty text and gets the same error. The test is in bytes: "A" is
    // refused, while a single letter of two bytes passes.
    std::string text = box ? box->getText() : std::string();
    if (text.size() <= 1) {
        CoreHooks::get().showError(GameHelpers::getLocalString(kSettingSubInvalidKey));
        return std::nullopt;
    }
    return text;
}

// Derived dialogs need tags other than 20 and 21, which the corner buttons carry. The cast turns a
// null sender into -1 as well.
int SettingSubPopup::senderTag(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

void SettingSubPopup::buttonTouchCallback(engine::Ref*, engine::ui::Widget::TouchEventType) {}

// Belongs before the push, as SettingsScene does it for the device dialog. A later call with open
// false does not take back a blur that was already made.
void SettingSubPopup::setAnimations(bool open, bool close) {
    setOpenAnimation(open);
    if (open) {
        startBlur();
    }
    setCloseAnimation(close);
}

void SettingSubPopup::startBlur() {
    setBlur(true);
    blurNow();
}

engine::ui::Button* SettingSubPopup::createPopupButton(const std::string& key, int tag,
                                                       const engine::Vec2& position, bool green) {
    auto* button = engine::ui::Button::create(green ? kGreenButtonFrame : kButtonFrame, "", "",
                                              engine::ui::TextureResType::PLIST);
    if (!button) {
        return nullptr;
    }
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setTag(tag);
    button->setPosition(position);
    // The text is optional here: a label that cannot be made leaves a bare button that still
    // reports its touches.
    if (auto* label =
            gdLabel::createByKey(key, kSettingSubButtonTextSize, LabelStyle::FirstOutlineShadow)) {
        const engine::Size size = button->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        button->addChild(label);
    }
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            buttonTouchCallback(sender, type);
        });
    return button;
}

gdLabel* SettingSubPopup::addPanelText(const std::string& text, float size,
                                       const engine::Vec2& position, bool topAnchored) {
    // A panel 270 wide gives a text 230 wide, which leaves 20 free on either side when it is
    // centred on the panel.
    auto* label = gdLabel::create(
        text, size, engine::Size(_panelHalf.x * 2 - kSettingSubTextInset, 0),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP, LabelStyle::FirstOutline);
    if (!label) {
        return nullptr;
    }
    label->setColor(engine::Color3B::WHITE);
    // Hung by its top edge, a text with more lines grows downwards from position and does not run
    // into what stands above it.
    if (topAnchored) {
        label->setAnchorPoint(engine::Vec2(0.5f, 1));
    }
    label->setPosition(position);
    _panel->addChild(label);
    return label;
}

engine::Sprite* SettingSubPopup::addCodeField(const engine::Vec2& position, float widthScale) {
    auto* field = engine::Sprite::createWithSpriteFrameName(kSettingSubCodeFieldFrame);
    if (!field) {
        return nullptr;
    }
    // Scaling leaves the content size as it was, so addCodeBox has to multiply the two itself.
    field->setScaleX(widthScale);
    field->setPosition(position);
    _panel->addChild(field);
    return field;
}

engine::Sprite* SettingSubPopup::addRewardField(const engine::Vec2& position,
                                                const std::string& icon, float iconScale,
                                                int amount) {
    auto* field = engine::Sprite::createWithSpriteFrameName(kSettingSubRewardFieldFrame);
    auto* iconSprite = engine::Sprite::createWithSpriteFrameName(icon);
    auto* text = gdLabel::create(std::to_string(amount), kRewardTextSize, LabelStyle::FirstPlain);
    // Tested before anything is attached, so a missing part does not leave a half filled field on
    // the panel.
    if (!field || !iconSprite || !text) {
        return nullptr;
    }
    const float middle = field->getContentSize().height / 2;
    iconSprite->setScale(iconScale);
    iconSprite->setPosition(kSettingSubRewardIconX, middle);
    field->addChild(iconSprite);
    text->setColor(kRewardTextColor);
    text->setPosition(kRewardTextX, middle);
    field->addChild(text);
    // The name lets a dialog find the field again among the panel's children without keeping a
    // pointer.
    field->setName(kRewardFieldName);
    field->setPosition(position);
    _panel->addChild(field);
    return field;
}

// The field must already hang on a parent, as one from addCodeField does. A null field gives a
// null box, so the result of addCodeField can be passed on unchecked.
engine::ui::EditBox* SettingSubPopup::addCodeBox(engine::Sprite* field, int maxLength,
                                                 engine::ui::EditBox::InputMode mode) {
    if (!field) {
        return nullptr;
    }
    // The box becomes the field's sibling and does not inherit its stretch. A field 100 wide with
    // a widthScale of 1.5 gets a box 150 wide; the height is taken as it is, because addCodeField
    // stretches only the width.
    const engine::Size fieldSize = field->getContentSize();
    auto* box =
        createAccountInputBox(engine::Size(fieldSize.width * field->getScaleX(), fieldSize.height),
                              kCodeBoxFontSize, engine::Color4B(255, 255, 255, 255), maxLength,
                              mode, engine::ui::EditBox::InputFlag::INITIAL_CAPS_SENTENCE);
    if (!box) {
        return nullptr;
    }
    box->setPosition(field->getPosition());
    field->getParent()->addChild(box, kCodeBoxZOrder);
    return box;
}

void SettingSubPopup::closePopup() {
    // init switched this animation off, and it has to be on before popThis starts the closing.
    setCloseAnimation(true);
    popThis();
}

void SettingSubPopup::setBackBtnVisible(bool visible) {
    // A dialog built without showBack has no button to change. Hiding goes together with
    // disabling, so that an invisible button takes no touches.
    if (_backButton) {
        _backButton->setVisible(visible);
        _backButton->setEnabled(visible);
    }
}

}  // namespace Galdora
