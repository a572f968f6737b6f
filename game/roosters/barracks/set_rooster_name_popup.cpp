/*
 * Builds a small popup in which the player types a name for a rooster, and hands the text to the
 * customize panel that opened it. Creation runs init, which makes the widgets, checks them
 * together and only then lays them out under a node centred on the visible screen. From then on
 * the edit box drives the state: each text change reaches the popup as the box's delegate and
 * switches the confirm button on or off. Confirming passes the current text to the panel, while
 * the close button leaves through popThis without touching it.
 */
#include "game/roosters/barracks/set_rooster_name_popup.h"

#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/barracks/customize_panel.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;

constexpr const char* kSetRoosterNameFrame = "9Slice2.png";
constexpr const char* kSetRoosterNameHeaderFrame = "Title_Header.png";
constexpr const char* kSetRoosterNameFieldFrame = "CA_TextField3.png";
constexpr const char* kSetRoosterNameConfirmFrame = "BUTTON_N1.png";
constexpr const char* kConfirmDisabledFrame = "BUTTON_N3.png";

constexpr const char* kSetRoosterNameTitleKey = "SET_ROOSTER_NAME_TITLE";
constexpr const char* kNameKey = "ROOSTER_NAME";
constexpr const char* kPlaceholderKey = "ROOSTER_NAME_PLACEHOLDER";
constexpr const char* kEmptyKey = "NAME_EMPTY";
constexpr const char* kSetRoosterNameConfirmKey = "CONFIRM";

const engine::Color4B kSetRoosterNameBackdrop(0, 0, 0, 190);
// Widget positions are in this frame's space: x 130 is half of its 260 width, and y 98 puts the
// header's centre almost on the 100 high top edge.
const engine::Size kSetRoosterNameFrameSize(260, 100);
const engine::Vec2 kSetRoosterNameHeaderPosition(130, 98);
const engine::Size kSetRoosterNameTitleBox(250, 100);
constexpr float kSetRoosterNameTextSize = 10;
const engine::Vec2 kSetRoosterNameNamePosition(20, 60);
const engine::Vec2 kFieldPosition(182.53f, 60);
constexpr int kFieldTextSize = 8;
const engine::Color4B kFieldTextColor(80, 80, 80, 255);
const engine::Color4B kPlaceholderColor(127, 127, 127, 255);
const engine::Color4B kEmptyColor(200, 80, 80, 255);
const engine::Vec2 kSetRoosterNameConfirmPosition(130, 27);
constexpr float kSetRoosterNameConfirmScale = 0.8f;
constexpr float kSetRoosterNameConfirmTextSize = 12;
const engine::Vec2 kSetRoosterNameClosePosition(248.63f, 89.51f);
constexpr int kCloseZ = 10;

}  // namespace

SetRoosterNamePopup* SetRoosterNamePopup::create(CustomizePanel* panel) {
    return engine::createRef(new SetRoosterNamePopup(),
                             [&](SetRoosterNamePopup* popup) { return popup->init(panel); });
}

// Returns false without a panel, since the popup would have nobody to give the name to. The panel
// is kept for onConfirm.
bool SetRoosterNamePopup::init(CustomizePanel* panel) {
    if (!panel || !LayerExtension::initWithColor(kSetRoosterNameBackdrop)) {
        return false;
    }
    _panel = panel;
    // The sheets have to be loaded before the widgets below are made, because those look up their
    // images by frame name.
    PopupParts::loadSheets({"CommonAssets", "SharedPopup", "Buttons", "Loading", "Clan"});

    auto* holder = engine::Node::create();
    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName(kSetRoosterNameFrame);
    auto* header = engine::Sprite::createWithSpriteFrameName(kSetRoosterNameHeaderFrame);
    gdLabel* title = gdLabel::createByKey(kSetRoosterNameTitleKey, kSetRoosterNameTextSize,
                                          kSetRoosterNameTitleBox, engine::TextHAlignment::CENTER,
                                          engine::TextVAlignment::CENTER, LabelStyle::FirstOutline);
    gdLabel* name =
        gdLabel::createByKey(kNameKey, kSetRoosterNameTextSize, LabelStyle::FirstOutline);
    auto* field = engine::Sprite::createWithSpriteFrameName(kSetRoosterNameFieldFrame);
    _confirmButton = engine::ui::Button::create(kSetRoosterNameConfirmFrame, {},
                                                kConfirmDisabledFrame, TextureResType::PLIST);
    _closeButton = PopupParts::createCloseButton(PopupParts::onTouchEnded([this] { popThis(); }));
    // One check covers every widget, so the layout code below can use them without testing each
    // again. Nothing has been added to the popup at this point.
    if (!holder || !frame || !header || !title || !name || !field || !_confirmButton ||
        !_closeButton ||
        !PopupParts::addCentredLabel(_confirmButton,
                                     GameHelpers::getLocalString(kSetRoosterNameConfirmKey),
                                     kSetRoosterNameConfirmTextSize)) {
        return false;
    }
    // Made apart from the other widgets because it takes its size from the field sprite, which
    // must be known to exist first.
    _editBox = engine::ui::EditBox::create(field->getContentSize());
    if (!_editBox) {
        return false;
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // The visible origin is added because the visible area need not start at 0,0. With origin (0,
    // 20) and size 480 by 280, the holder lands on (240, 160).
    holder->setPosition(director->getVisibleOrigin() +
                        engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(holder);
    frame->setContentSize(kSetRoosterNameFrameSize);
    holder->addChild(frame);
    setContentNode(frame);

    header->setPosition(kSetRoosterNameHeaderPosition);
    frame->addChild(header);
    title->setColor(engine::Color3B::WHITE);
    const engine::Size headerSize = header->getContentSize();
    title->setPosition(engine::Vec2(headerSize.width / 2, headerSize.height / 2));
    header->addChild(title);
    // Anchored at its left edge, so the label starts at x 20 however long the translated text is.
    name->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    name->setPosition(kSetRoosterNameNamePosition);
    frame->addChild(name);
    field->setPosition(kFieldPosition);
    frame->addChild(field);

    const GameOptions* options = GameOptions::getInstance();
    const int configured = GameConfigs::getInstance()->getConfigQuietly(kMaxNameConfig).asInt();
    const engine::Size fieldSize = field->getContentSize();
    _editBox->setPosition(engine::Vec2(fieldSize.width / 2, fieldSize.height / 2));
    _editBox->setFont(options->getFirstFont(), kFieldTextSize);
    _editBox->setPlaceholderFont(options->getFirstFont(), kFieldTextSize);
    _editBox->setFontColor(kFieldTextColor);
    _editBox->setPlaceHolder(GameHelpers::getLocalString(kPlaceholderKey));
    _editBox->setPlaceholderFontColor(kPlaceholderColor);
    // A configured limit of zero or less falls back to the default; a configured 12 is used as it
    // is.
    _editBox->setMaxLength(configured > 0 ? configured : kDefaultMaxName);
    _editBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
    _editBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    _editBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    _editBox->setText("");
    _editBox->setDelegate(this);
    field->addChild(_editBox);

    _confirmButton->setPosition(kSetRoosterNameConfirmPosition);
    _confirmButton->setScale(kSetRoosterNameConfirmScale);
    _confirmButton->addTouchEventListener(PopupParts::onTouchEnded([this] { onConfirm(); }));
    frame->addChild(_confirmButton);
    // Confirm starts disabled because editBoxTextChanged runs only once the player edits the text.
    setConfirmEnabled(false);

    _closeButton->setPosition(kSetRoosterNameClosePosition);
    // The higher z order keeps the close button drawn above the frame's other children.
    frame->addChild(_closeButton, kCloseZ);
    return true;
}

// Both calls are needed: setEnabled decides whether the button takes touches, setBright whether it
// shows its normal or its disabled image.
void SetRoosterNamePopup::setConfirmEnabled(bool enabled) {
    _confirmButton->setEnabled(enabled);
    _confirmButton->setBright(enabled);
}

void SetRoosterNamePopup::editBoxTextChanged(engine::ui::EditBox* editBox,
                                             const std::string& text) {
    // Clearing the field swaps the neutral prompt for the reddish empty-name message, which then
    // stays as the placeholder for as long as the popup lives.
    if (text.empty()) {
        editBox->setPlaceHolder(GameHelpers::getLocalString(kEmptyKey));
        editBox->setPlaceholderFontColor(kEmptyColor);
        setConfirmEnabled(false);
    } else if (text.size() < kMinNameBytes) {
        // The length is counted in bytes, not characters: in UTF-8 an accented letter such as é
        // counts as two. A name that is too short only disables confirm, with no message.
        setConfirmEnabled(false);
    } else {
        editBox->setFontColor(kFieldTextColor);
        setConfirmEnabled(true);
    }
}

void SetRoosterNamePopup::onConfirm() {
    // The button state stands in for the length check, so the rule lives only in
    // editBoxTextChanged. The popup does not close itself here.
    if (_panel && _editBox && _confirmButton->isEnabled()) {
        _panel->setRoosterName(_editBox->getText());
    }
}

}  // namespace Galdora
