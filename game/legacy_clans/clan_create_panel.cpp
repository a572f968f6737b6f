/*
 * Runs one popup for both founding a clan and editing one; whether clan details are passed in
 * decides the mode for the panel's whole life. The popup is a horizontal strip of two pages, the
 * form and a grid of flags, moved only by code. Choices are stored in members and then painted
 * onto the labels, while typing decides whether the founding button is enabled. Confirming opens a
 * question box, its yes sends the request, and the reply closes the box. A successful founding
 * then charges the gold and reports to the home, and a successful edit refreshes the information
 * panel.
 */
#include "game/legacy_clans/clan_create_panel.h"

#include <string>

#include "engine/ui/layout.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/currency.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/legacy_clans/clan_system.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"

namespace Galdora {

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

constexpr int kRegionalFlavor = 1;
// Each starting value must lie within 1 and its flavor's count below, because the list and the
// text keys are numbered from 1: 13 of 36, and 120 of 125.
constexpr int kRegionalCity = 13;
constexpr int kCountry = 120;
constexpr int kRegionalCities = 36;
constexpr int kCountries = 125;
constexpr int kDefaultUnlockLevel = 12;
constexpr int kMinTextLength = 3;
const engine::Color4B kCostGrey(80, 80, 80, 255);
const engine::Color4B kCostRed(255, 66, 66, 255);
const engine::Color4B kPlaceholderRed(255, 66, 66, 255);
constexpr int kNameLength = 24;
constexpr int kSignatureLength = 128;
constexpr int kFlagsPerRow = 5;
constexpr float kFlagRowHeight = 70;
constexpr float kClanCreateFlagScale = 0.8f;
constexpr float kClanCreateButtonBottom = 15;
constexpr float kClanCreateCostIconScale = 0.6f;
constexpr float kEditButtonScale = 0.8f;
constexpr float kCityRowHeight = 22;

// The key goes to the lookup as it stands, with its %d still in it; the number is handed over only
// afterwards, to formatLocalized.
std::string numbered(const char* key, int value) {
    return GameHelpers::formatLocalized(GameHelpers::getLocalString(key), value);
}

gdLabel* clanCreateCaption(const char* key, float size) {
    gdLabel* label = gdLabel::createByKey(key, size, LabelStyle::FirstPlain);
    if (label) {
        label->setTextColor(engine::Color4B::WHITE);
    }
    return label;
}

// A null child is reported with false and nothing is added. Callers that ignore the result treat
// the piece as optional or have checked it already; callers that return or test the result make
// the whole build fail. The parent is not checked.
bool clanCreatePlace(engine::Node* parent, engine::Node* child, const engine::Vec2& position,
                     int zOrder = 0) {
    if (!child) {
        return false;
    }
    child->setPosition(position);
    parent->addChild(child, zOrder);
    return true;
}

}  // namespace

ClanCreatePanel* ClanCreatePanel::create(IClanHome* home, const ClanDetails* details,
                                         IClanInfoPanel* infoPanel) {
    return engine::createRef(new ClanCreatePanel(), [&](ClanCreatePanel* panel) {
        return panel->init(home, details, infoPanel);
    });
}

// The boxes hold this panel as their delegate, so it is withdrawn here in case a box outlives the
// panel and would call into a destroyed object. init can fail before the boxes exist, hence the
// null check.
ClanCreatePanel::~ClanCreatePanel() {
    for (engine::ui::EditBox* box : {_nameBox, _signatureBox}) {
        if (box) {
            box->setDelegate(nullptr);
        }
    }
}

// The lower bound for the joining level. A server value of zero or less counts as not set and
// gives 12.
int ClanCreatePanel::unlockLevel() const {
    const int level = GameOptions::getInstance()->getServerOptions().clanUnlockLevel;
    return level > 0 ? level : kDefaultUnlockLevel;
}

// Sets both the number of rows in the list and the highest number cityCallback accepts, so the two
// can't drift apart.
int ClanCreatePanel::cityCount() const {
    return GameOptions::getInstance()->getFlavor() == kRegionalFlavor ? kRegionalCities
                                                                      : kCountries;
}

bool ClanCreatePanel::init(IClanHome* home, const ClanDetails* details, IClanInfoPanel* infoPanel) {
    // Has to be set before the base init, which receives a popup type that depends on it. Null
    // details mean founding, anything else means editing.
    _editMode = details != nullptr;
    if (!PopupPanel::init(_editMode ? POPUP_TYPE_EDIT_CLAN : POPUP_TYPE_CREATE_CLAN, true, false)) {
        return false;
    }
    _home = home;
    _infoPanel = infoPanel;
    // The sheets are loaded before any page is built, since the pages create their sprites and
    // buttons by frame name.
    PopupParts::loadSheets(
        {"SharedPopup", "Clan", "Clan2Part2", "CreateClan", "CommonAssets", "CountryFlag"});
    const bool regional = GameOptions::getInstance()->getFlavor() == kRegionalFlavor;
    _city = regional ? kRegionalCity : kCountry;
    _minLevel = unlockLevel();
    // Read before buildForm, which prints the cost on the button and compares it with the player's
    // gold.
    _cost = GameConfigs::getInstance()->getConfigQuietly(kCostConfig).asInt();
    // Editing starts from the clan's present rules and so replaces the defaults above. The minimum
    // level is taken as it is, even if it lies below unlockLevel().
    if (details) {
        _permission = details->permissionState;
        _minLevel = details->minLevel;
        _race = details->race;
    }

    _pages = engine::ui::ListView::create();
    auto* form = engine::ui::Layout::create();
    auto* flags = engine::ui::Layout::create();
    if (!_pages || !form || !flags) {
        return false;
    }
    _pages->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    _pages->setContentSize(_frameSize);
    // With touch off the player can't swipe between the pages. Only changeCallback, flagCallback
    // and popThis scroll them, and each of these updates _flagPageShown, so the flag always
    // matches the page in view.
    _pages->setTouchEnabled(false);
    // Both pages are as large as the frame and lie side by side, so clipping is what hides the one
    // not in use.
    _pages->setClippingEnabled(true);
    form->setContentSize(_frameSize);
    flags->setContentSize(_frameSize);
    _pages->pushBackCustomItem(form);
    _pages->pushBackCustomItem(flags);
    _frame->addChild(_pages);
    if (!buildForm(form, details) || !buildFlagPage(flags) || !buildCityList(form)) {
        return false;
    }
    // Comes after buildForm because it writes to the labels created there without checking them
    // for null.
    updateLabels();
    return true;
}

bool ClanCreatePanel::buildForm(engine::Node* page, const ClanDetails* details) {
    const float w = _frameSize.width;
    const float h = _frameSize.height;
    _flag = engine::Sprite::createWithSpriteFrameName("cf (" + std::to_string(_icon) + ").png");
    auto* flagButton = engine::ui::Button::create("BUTTON_LongGreen.png", "", "",
                                                  engine::ui::TextureResType::PLIST);
    auto* nameField = engine::Sprite::createWithSpriteFrameName("CC_NameField.png");
    auto* signatureField = engine::Sprite::createWithSpriteFrameName("CC_SignatureField.png.png");
    if (!_flag || !flagButton || !nameField || !signatureField ||
        !PopupParts::addCentredLabel(flagButton, GameHelpers::getLocalString("CHANGE_YOUR_FLAG"))) {
        return false;
    }
    clanCreatePlace(page, _flag, engine::Vec2(w * 0.2f, h * 0.82f));
    flagButton->setTag(1);
    flagButton->addTouchEventListener([this](engine::Ref*, TouchType type) {
        if (type == TouchType::ENDED) {
            changeCallback(1);
        }
    });
    clanCreatePlace(page, flagButton, engine::Vec2(w * 0.2f, h * 0.64f));

    clanCreatePlace(page, clanCreateCaption("CLAN_NAME", 9), engine::Vec2(w * 0.62f, h * 0.9f));
    clanCreatePlace(page, nameField, engine::Vec2(w * 0.62f, h * 0.8f));
    clanCreatePlace(page, clanCreateCaption("SIGNATURE", 9), engine::Vec2(w * 0.62f, h * 0.7f));
    clanCreatePlace(page, signatureField, engine::Vec2(w * 0.62f, h * 0.56f));
    const engine::Size nameSize = nameField->getContentSize();
    const engine::Size signatureSize = signatureField->getContentSize();
    _nameBox = engine::ui::EditBox::create(nameSize);
    _signatureBox = engine::ui::EditBox::create(signatureSize);
    // The label has a fixed size and wraps long signatures, which the single-line box does not. It
    // is 4 units smaller than the field each way, and being centred it leaves a margin of 2 on
    // every side.
    _signatureLabel = gdLabel::create(
        "", 9, engine::Size(signatureSize.width - 4, signatureSize.height - 4),
        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP, LabelStyle::FirstPlain);
    if (!_nameBox || !_signatureBox || !_signatureLabel) {
        return false;
    }
    // Sets up both boxes in one pass: font size 8 and at most 24 characters for the name, 9 and
    // 128 for the signature.
    for (auto [box, size, length, tag] :
         {std::tuple{_nameBox, 8, kNameLength, kNameBoxTag},
          std::tuple{_signatureBox, 9, kSignatureLength, kSignatureBoxTag}}) {
        box->setFontSize(size);
        box->setMaxLength(length);
        box->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
        box->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
        box->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
        box->setPlaceholderFontColor(kPlaceholderRed);
        box->setTag(tag);
        // This sends the typing in both boxes to editBoxTextChanged, and the destructor undoes it.
        box->setDelegate(this);
    }
    // The signature shows through its label; the box's own text is drawn invisible.
    _signatureBox->setFontColor(engine::Color4B(0, 0, 0, 0));
    clanCreatePlace(nameField, _nameBox, engine::Vec2(nameSize.width / 2, nameSize.height / 2));
    clanCreatePlace(signatureField, _signatureBox,
                    engine::Vec2(signatureSize.width / 2, signatureSize.height / 2));
    clanCreatePlace(signatureField, _signatureLabel,
                    engine::Vec2(signatureSize.width / 2, signatureSize.height / 2));

    const bool regional = GameOptions::getInstance()->getFlavor() == kRegionalFlavor;
    struct Field {
        const char* key;
        const char* frame;
        // Points at the member that will hold this field's label, so the loop below can fill four
        // different members with the same code.
        gdLabel** value;
        int upTag;
        int downTag;
    };
    // The tags are the ones changeFieldValCallback switches on, odd for up and even for down. An
    // up tag of 0 marks the city or country field, which has a single arrow that opens a list.
    const Field fields[] = {
        {"JOINING_PERMISSION", "CC_SmallField02.png", &_permissionLabel, 1, 2},
        {"MIN_LEVEL_TO_JOIN", "CC_SmallField02.png", &_levelLabel, 3, 4},
        {"RACE_TO_JOIN", "CC_SmallField02.png", &_raceLabel, 5, 6},
        {regional ? "CITY" : "COUNTRY", "CC_SmallField.png", &_cityLabel, 0, 0}};
    // The four columns are centred at 0.14, 0.38, 0.62 and 0.86 of the width, in steps of 0.24.
    float x = w * 0.14f;
    for (const Field& field : fields) {
        auto* frame = engine::Sprite::createWithSpriteFrameName(field.frame);
        gdLabel* value = gdLabel::create("", 8, LabelStyle::FirstPlain);
        if (!frame || !value ||
            !clanCreatePlace(page, clanCreateCaption(field.key, 7), engine::Vec2(x, h * 0.4f))) {
            return false;
        }
        clanCreatePlace(page, frame, engine::Vec2(x, h * 0.3f));
        const engine::Size size = frame->getContentSize();
        value->setTextColor(engine::Color4B::WHITE);
        clanCreatePlace(frame, value, engine::Vec2(size.width / 2, size.height / 2));
        *field.value = value;
        const auto addArrow = [&](int tag, bool up, bool city) {
            auto* arrow = engine::ui::Button::create("CC_ArrowButton.png", "", "",
                                                     engine::ui::TextureResType::PLIST);
            if (!arrow) {
                return false;
            }
            arrow->setTag(tag);
            // One picture serves both directions: the up arrow is drawn as it is, the others are
            // turned by 180 degrees.
            arrow->setRotation(up ? 0 : 180);
            arrow->addTouchEventListener([this, tag, city](engine::Ref*, TouchType type) {
                if (type != TouchType::ENDED) {
                    return;
                }
                // The two callbacks use overlapping tags, so the tag alone is not enough: 2 opens
                // the city list in changeCallback but steps the permission in
                // changeFieldValCallback.
                if (city) {
                    changeCallback(tag);
                } else {
                    changeFieldValCallback(tag);
                }
            });
            // An existing clan keeps its city: the edit request doesn't carry one, so the arrow is
            // hidden.
            arrow->setVisible(!(city && _editMode));
            // The up arrow sits on the left edge of the field; the down arrow and the single city
            // arrow sit on the right.
            return clanCreatePlace(frame, arrow,
                                   engine::Vec2(city || !up ? size.width : 0, size.height / 2));
        };
        const bool city = field.upTag == 0;
        // The conditional binds more loosely than ||, so this reads as: for the city, one arrow
        // failed; otherwise, either of the two arrows failed.
        if (city ? !addArrow(2, false, true)
                 : !addArrow(field.upTag, true, false) || !addArrow(field.downTag, false, false)) {
            return false;
        }
        x += w * 0.24f;
    }

    // Name, flag and city are shown but can't be changed here, in line with sendCreateClanData,
    // which sends those three only when founding.
    if (_editMode) {
        flagButton->setVisible(false);
        _nameBox->setText(details->name);
        _nameBox->setEnabled(false);
        _signatureBox->setText(details->signature);
        // The label is filled by hand because the box's own text is invisible and the label
        // otherwise changes only in editBoxTextChanged.
        _signatureLabel->setString(details->signature);
        _icon = details->icon;
        _flag->setSpriteFrame("cf (" + std::to_string(_icon) + ").png");
        // Uses the text delivered with the details; updateLabels leaves this label alone when
        // editing, so it is not overwritten.
        _cityLabel->setString(details->cityText);
        _confirmButton = engine::ui::Button::create("BUTTON_N1.png", "", "BUTTON_N3.png",
                                                    engine::ui::TextureResType::PLIST);
        if (!_confirmButton ||
            !PopupParts::addCentredLabel(_confirmButton, GameHelpers::getLocalString("SAVE"))) {
            return false;
        }
        _confirmButton->setScale(kEditButtonScale);
    } else {
        _confirmButton = engine::ui::Button::create(
            "BUTTON_LongGreen.png", "", "BUTTON_LongGray.png", engine::ui::TextureResType::PLIST);
        auto* gold = engine::Sprite::createWithSpriteFrameName("CA_Gold.png");
        // The cost label exists only when founding. Code that touches it must first rule out edit
        // mode, as judgeButton does.
        _costLabel = gdLabel::create(gdLabel::formatWithCommas(std::to_string(_cost)), 10,
                                     LabelStyle::FirstPlain);
        if (!_confirmButton || !gold || !_costLabel) {
            return false;
        }
        const engine::Size size = _confirmButton->getContentSize();
        gold->setScale(kClanCreateCostIconScale);
        clanCreatePlace(_confirmButton, gold, engine::Vec2(size.width * 0.3f, size.height / 2));
        clanCreatePlace(_confirmButton, _costLabel,
                        engine::Vec2(size.width * 0.6f, size.height / 2));
        // Called only now because it reads both text boxes and changes both the button and the
        // cost label. With the boxes still empty, the button starts disabled.
        judgeButton();
    }
    _confirmButton->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { createClanCallback(sender, type); });
    // The scale is included so that the visible bottom edge lies 15 above the page's bottom in
    // both modes: a button 50 high at scale 0.8 measures 40 and is centred at 35.
    const float buttonHeight = _confirmButton->getContentSize().height * _confirmButton->getScale();
    return clanCreatePlace(page, _confirmButton,
                           engine::Vec2(w / 2, kClanCreateButtonBottom + buttonHeight / 2));
}

bool ClanCreatePanel::buildFlagPage(engine::Node* page) {
    auto* scroll = engine::ui::ScrollView::create();
    auto* inner = engine::Node::create();
    if (!scroll || !inner) {
        return false;
    }
    // Rounds up, so a last row that is only partly filled still gets its height: 12 flags would
    // give (12 + 4) / 5 = 3 rows.
    const int rows = (kFlagCount + kFlagsPerRow - 1) / kFlagsPerRow;
    const engine::Size innerSize(_frameSize.width, kFlagRowHeight * static_cast<float>(rows));
    scroll->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    scroll->setContentSize(_frameSize);
    scroll->setInnerContainerSize(innerSize);
    page->addChild(scroll);
    for (int icon = 1; icon <= kFlagCount; ++icon) {
        auto* flag = engine::ui::Button::create("cf (" + std::to_string(icon) + ").png", "", "",
                                                engine::ui::TextureResType::PLIST);
        if (!flag) {
            return false;
        }
        // Icons count from 1 but the grid from 0, hence the minus one. Icon 7 gets row 1 and
        // column 1, so it is centred at 0.3 of the width and 70 * 1.5 = 105 below the top.
        const int row = (icon - 1) / kFlagsPerRow;
        const int column = (icon - 1) % kFlagsPerRow;
        flag->setTag(icon);
        flag->setScale(kClanCreateFlagScale);
        // The icon is captured by value because the touch arrives long after the loop variable is
        // gone.
        flag->addTouchEventListener([this, icon](engine::Ref*, TouchType type) {
            if (type == TouchType::ENDED) {
                flagCallback(icon);
            }
        });
        clanCreatePlace(
            scroll, flag,
            engine::Vec2(innerSize.width * (0.1f + 0.2f * static_cast<float>(column)),
                         innerSize.height - kFlagRowHeight * (static_cast<float>(row) + 0.5f)));
    }
    return true;
}

bool ClanCreatePanel::buildCityList(engine::Node* page) {
    auto* box = engine::Sprite::createWithSpriteFrameName("CC_Box.png");
    _cityList = engine::ui::ListView::create();
    if (!box || !_cityList) {
        return false;
    }
    const engine::Size size = box->getContentSize();
    _cityList->setContentSize(size);
    _cityList->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    // The list starts closed; changeCallback toggles it and choosing an entry closes it again.
    _cityList->setVisible(false);
    clanCreatePlace(_cityList, box, engine::Vec2(size.width / 2, size.height / 2), -1);
    const bool regional = GameOptions::getInstance()->getFlavor() == kRegionalFlavor;
    for (int city = 1; city <= cityCount(); ++city) {
        auto* entry = engine::ui::Layout::create();
        gdLabel* text =
            gdLabel::create(numbered(regional ? "CLAN_CITY_%d" : "CLAN_COUNTRY_%d", city), 8,
                            LabelStyle::FirstPlain);
        if (!entry || !text) {
            return false;
        }
        entry->setContentSize(engine::Size(size.width, kCityRowHeight));
        entry->setTag(city);
        entry->setTouchEnabled(true);
        entry->addTouchEventListener([this, city](engine::Ref*, TouchType type) {
            if (type == TouchType::ENDED) {
                cityCallback(city);
            }
        });
        text->setTextColor(engine::Color4B::WHITE);
        clanCreatePlace(entry, text, engine::Vec2(size.width / 2, kCityRowHeight / 2));
        // Only countries have a small flag in their row. A picture that can't be created is
        // skipped by clanCreatePlace, and the row keeps its text.
        if (!regional) {
            clanCreatePlace(
                entry,
                engine::Sprite::createWithSpriteFrameName("CF_" + std::to_string(city) + ".png"),
                engine::Vec2(12, kCityRowHeight / 2));
        }
        clanCreatePlace(entry, engine::Sprite::createWithSpriteFrameName("CC_Line.png"),
                        engine::Vec2(size.width / 2, 0));
        _cityList->pushBackCustomItem(entry);
    }
    // Placed at z-order 5 so that the open list covers the form's fields, which are added at 0.
    return clanCreatePlace(
        page, _cityList,
        engine::Vec2(_frameSize.width - size.width - 10, _frameSize.height * 0.35f), 5);
}

// --- Choices ----------------------------------------------------------------------------------

void ClanCreatePanel::changeFieldValCallback(int tag) {
    switch (tag) {
        case 1:
            // With two values, both arrows swap 1 and 2. Any other value from the clan's details
            // is brought back by the up arrow, which turns everything except 1 into 1.
            _permission = _permission == 1 ? 2 : 1;
            break;
        case 2:
            _permission = _permission >= 2 ? _permission - 1 : 2;
            break;
        case 3:
            // The level wraps at both ends: with an unlock level of 12, going up from kMaxLevel
            // gives 12 and going down from 12 gives kMaxLevel.
            _minLevel = _minLevel + 1 > kMaxLevel ? unlockLevel() : _minLevel + 1;
            break;
        case 4:
            _minLevel = _minLevel - 1 < unlockLevel() ? kMaxLevel : _minLevel - 1;
            break;
        case 5:
            // The race wraps through 0 to kMaxRace, and 0 belongs to the cycle; sendCreateClanData
            // leaves the race out of the request for that value.
            _race = _race + 1 > kMaxRace ? 0 : _race + 1;
            break;
        case 6:
            _race = _race - 1 < 0 ? kMaxRace : _race - 1;
            break;
        default:
            return;
    }
    updateLabels();
}

// Tag 1 comes from the flag button and moves to the flag page; tag 2 comes from the city arrow and
// opens or closes the list.
void ClanCreatePanel::changeCallback(int tag) {
    if (tag == 1) {
        _pages->scrollToRight(kPageSeconds, true);
        _flagPageShown = true;
    } else if (tag == 2) {
        _cityList->setVisible(!_cityList->isVisible());
    }
}

void ClanCreatePanel::flagCallback(int icon) {
    _icon = icon;
    _flag->setSpriteFrame("cf (" + std::to_string(icon) + ").png");
    _pages->scrollToLeft(kPageSeconds, true);
    // Must be reset along with the scroll, or the next popThis would only scroll back to the form
    // instead of closing the popup.
    _flagPageShown = false;
}

void ClanCreatePanel::cityCallback(int city) {
    // The list's rows already stay within the count; a number beyond it, such as 37 with 36
    // cities, would fall back to 1.
    _city = city > cityCount() ? 1 : city;
    _cityList->setVisible(false);
    updateLabels();
}

void ClanCreatePanel::updateLabels() {
    _permissionLabel->setString(numbered("CLAN_PER_%d", _permission));
    _levelLabel->setString(std::to_string(_minLevel));
    _raceLabel->setString(numbered("CLAN_RACE_%d", _race));
    // The city number belongs to founding only; when editing, the label keeps the text that
    // buildForm took from the details.
    if (!_editMode) {
        const bool regional = GameOptions::getInstance()->getFlavor() == kRegionalFlavor;
        _cityLabel->setString(numbered(regional ? "CLAN_CITY_%d" : "CLAN_COUNTRY_%d", _city));
    }
}

// --- Typing and confirming --------------------------------------------------------------------

bool ClanCreatePanel::longEnough(const engine::ui::EditBox* box) const {
    // Three is enough: "ab" is too short and "abc" passes.
    return GameHelpers::getStringLength(box->getText()) >= kMinTextLength;
}

void ClanCreatePanel::judgeButton() {
    // Besides having nothing to judge, edit mode has no cost label, so going on would use a null
    // pointer.
    if (_editMode) {
        return;
    }
    // Gold is judged before the text, so a lack of it shows red whatever has been typed. With a
    // cost of 500, 499 gold stops here and 500 goes on to the length check.
    if (UserSystem::getInstance()->getCurrency(Currency::Gold) < _cost) {
        _confirmButton->setEnabled(false);
        _costLabel->setTextColor(kCostRed);
        return;
    }
    const bool ready = longEnough(_nameBox) && longEnough(_signatureBox);
    _confirmButton->setEnabled(ready);
    // Grey means that the gold is there but a text is still too short; white means that the clan
    // can be founded.
    _costLabel->setTextColor(ready ? engine::Color4B::WHITE : kCostGrey);
}

void ClanCreatePanel::editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) {
    // Copies each change into the visible label; without this the player would type into a field
    // that seems to stay empty.
    if (box == _signatureBox) {
        _signatureLabel->setString(text);
    }
    judgeButton();
}

void ClanCreatePanel::createClanCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    const char* question = nullptr;
    if (_editMode) {
        question = "ARE_YOU_SURE_SAVE_CHANGE";
    } else if (longEnough(_nameBox) && longEnough(_signatureBox)) {
        question = "ARE_YOU_SURE_CREATE_CLAN";
    } else {
        // A second check behind judgeButton. Each text that is too short is cleared so that the
        // placeholder with the reason can show, while a text that is long enough is kept.
        for (engine::ui::EditBox* box : {_nameBox, _signatureBox}) {
            if (!longEnough(box)) {
                box->setText("");
                box->setPlaceHolder(GameHelpers::getLocalString("TOO_SHORT"));
                if (box == _signatureBox) {
                    _signatureLabel->setString("");
                }
            }
        }
        // Sets the same state judgeButton gives for short texts, so the button stays off until new
        // typing has it judged again. The cost label can be used here because edit mode never
        // reaches this branch.
        _confirmButton->setEnabled(false);
        _costLabel->setTextColor(kCostGrey);
        return;
    }
    _box = MessageBoxPopup::create(
        GameHelpers::getLocalString("ARE_YOU_SURE"), GameHelpers::getLocalString(question),
        MessageBoxPopup::selector(this, &ClanCreatePanel::confirmedCreateClanCallback),
        MessageBoxPopup::selector(this, &ClanCreatePanel::cancelCreateClanCallback),
        ButtonType::Positive, ButtonType::Negative, {}, LabelStyle::FirstPlain);
    if (!_box) {
        return;
    }
    _box->setBlur(false);
    // The box goes onto the home's layer if there is one, otherwise onto this panel, which makes
    // the home optional.
    LayerExtension* host = _home ? _home->getHomeScreen() : nullptr;
    (host ? host : this)->pushPopup(_box.get());
}

// Can be called at any time and more than once: it does nothing without a box. The pointer is
// cleared only after popThis has returned.
void ClanCreatePanel::closeBox() {
    if (_box) {
        _box->popThis();
        _box = nullptr;
    }
}

void ClanCreatePanel::cancelCreateClanCallback(engine::Ref*) {
    closeBox();
}

void ClanCreatePanel::confirmedCreateClanCallback(engine::Ref*) {
    // The box stays open while the request is under way; the reply handlers close it, on success
    // and on failure alike.
    sendCreateClanData(_editMode);
}

void ClanCreatePanel::sendCreateClanData(bool edit) {
    // The request names the acting rooster, so without a current one nothing is sent.
    const RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData();
    if (!rooster) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("RoosterId", rooster->getId(), allocator);
    // Passing the allocator makes the document copy the characters, so the body doesn't depend on
    // the text box's string.
    body.AddMember("Signiture", rapidjson::Value(_signatureBox->getText().c_str(), allocator),
                   allocator);
    body.AddMember("Permission", _permission, allocator);
    body.AddMember("MinLevel", _minLevel, allocator);
    if (_race != 0) {
        body.AddMember("Race", _race, allocator);
    }
    // Name, icon and city are set once, at founding; an edit sends only the signature and the
    // joining rules.
    if (!edit) {
        body.AddMember("ClanName", rapidjson::Value(_nameBox->getText().c_str(), allocator),
                       allocator);
        body.AddMember("Icon", _icon, allocator);
        body.AddMember("CityId", _city, allocator);
    }
    sendRequest(edit ? kEditApi : kCreateApi, body, true);
}

// --- Replies and closing ----------------------------------------------------------------------

void ClanCreatePanel::sendRequestSuccedded(const std::string& apiName,
                                           const rapidjson::Value& reply) {
    const rapidjson::Value* data = ParserHelper::findMember(reply, "Data");
    const auto id = data ? ParserHelper::tryGetValueByKey<long long>(*data, "Id") : std::nullopt;
    // Founding counts as done only if the reply carries the new clan's id. Without one, control
    // falls to the end of the method: the box closes, no gold is deducted and this method doesn't
    // close the panel.
    if (apiName == kCreateApi && id) {
        closeBox();
        _newClanId = *id;
        AnalyticsWrapper::trackEvent(kCreateApi);
        // The new id and the lower gold amount are stored before the home is told, so
        // updateTopBarUI and joinClan run against the new state.
        ClanSystem::getInstance()->clanId = _newClanId;
        UserSystem::getInstance()->decreaseCurrency(_cost, Currency::Gold);
        PopupPanel::sendRequestSuccedded(apiName, reply);
        if (_home) {
            _home->updateTopBarUI();
            const RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData();
            // The founder joins as leader, with rooster id 0 if no rooster is current by now.
            _home->joinClan(_newClanId, rooster ? rooster->getId() : 0,
                            ClanDetails::RoosterRole::Leader);
        }
        // Calls the base directly because this class's own popThis would only scroll back if the
        // flag page were showing.
        PopupPanel::popThis();
        return;
    }
    // Unlike founding, an edit needs no id in the reply. The information panel, if there is one,
    // is refreshed before this popup closes.
    if (apiName == kEditApi) {
        closeBox();
        PopupPanel::sendRequestSuccedded(apiName, reply);
        if (_infoPanel) {
            _infoPanel->refreshData();
        }
        PopupPanel::popThis();
        return;
    }
    closeBox();
    PopupPanel::sendRequestSuccedded(apiName, reply);
}

void ClanCreatePanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                        const rapidjson::Value& reply) {
    // Only the question box is closed here, before the base deals with the failure; the typed
    // texts and choices are left untouched.
    closeBox();
    PopupPanel::sendRequestFailed(apiName, cause, reply);
}

// Going back takes two steps from the flag page: the first call returns to the form and the next
// one closes the popup, together with a question box that is still open.
void ClanCreatePanel::popThis() {
    if (_flagPageShown) {
        _pages->scrollToLeft(kPageSeconds, true);
        _flagPageShown = false;
        return;
    }
    closeBox();
    PopupPanel::popThis();
}

}  // namespace Galdora
