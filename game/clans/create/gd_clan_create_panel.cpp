/*
 * Builds the popup that founds a clan or, given a holder, edits one, and sends the result to the
 * server. Two pages sit in one horizontal list: the settings, with a drop-down list of regions
 * over them, and the flag choice. Arrow, region and flag touches change _form and refresh the
 * labels or the badge, while name and signature stay in their text boxes until the request is
 * built. The confirm button asks first and then sends; a reply with data updates the wallet and
 * the clan system, runs the caller's callback and closes the popup.
 */
#include "game/clans/clan_layout.h"
#include "game/clans/create/gd_clan_create_panel.h"

#include <rapidjson/document.h>

#include "engine/scene/sprite_frame_cache.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

using clan_layout::place;

using TouchEventType = engine::ui::Widget::TouchEventType;

constexpr const char* kClanCreateBackFrame = "GDCC_back.png";
constexpr const char* kClanCreateNameFieldFrame = "GDCC_nameField.png";
constexpr const char* kSignatureFieldFrame = "GDCC_signatureField.png";
constexpr const char* kBigFieldFrame = "GDCC_bigField.png";
constexpr const char* kRegionFieldFrame = "GDCC_bigField2.png";
constexpr const char* kClanCreateArrowFrame = "CC_ArrowButton.png";
constexpr const char* kClanCreateBoxFrame = "CC_Box.png";
constexpr const char* kClanCreateLineFrame = "CC_Line.png";
constexpr const char* kChangeFlagFrame = "GD_CLAN_INFO_redButton_short.png";
constexpr const char* kChangeFlagDisabledFrame = "GD_CLAN_INFO_whiteButton.png";
constexpr const char* kClanCreateSaveFrame = "BUTTON_N1.png";
constexpr const char* kSaveDisabledFrame = "BUTTON_N3.png";
constexpr const char* kClanCreateCreateFrame = "BUTTON_LongGreen.png";
constexpr const char* kCreateDisabledFrame = "BUTTON_LongGray.png";
constexpr const char* kClanCreateGoldFrame = "CA_Gold.png";
constexpr const char* kClanCreateCloseFrame = "CloseBigIcon.png";
constexpr const char* kBackIconFrame = "BackBigIcon.png";
constexpr const char* kTooShortKey = "TOO_SHORT";

// The wallet change of a founding: analytics item type and id.
constexpr auto kWalletItemType = static_cast<EGAItemTypes>(21);
constexpr auto kWalletItemId = static_cast<EGAItemId>(50);

const engine::Size kPagesInset(32, 10);
constexpr float kPagesAboveBottom = 5.09f;
constexpr float kPageSeconds = 0.2f;
constexpr float kClanCreateBadgeScale = 0.73f;
constexpr float kLeftX = 18.5f;
constexpr float kRightColumn = 58;
constexpr float kClanCreateTitleSize = 8;
constexpr float kClanCreateRowStep = 21.08f;
constexpr float kFirstRowBelowTop = 104;
constexpr float kArrowScale = 0.74f;
constexpr float kArrowInset = 7;
const engine::Vec2 kRegionArrowPosition(88.49f, 5.59f);
const engine::Vec2 kRegionBoxPosition(132.23f, 130.08f);
// The list is centred in the region box, so this leaves a margin of 2 at each side and 3 above and
// below.
const engine::Size kRegionListInset(4, 6);
constexpr float kRegionRowHeight = 16;
constexpr float kRegionNameX = 19.68f;
constexpr float kCityNameX = 6;
constexpr float kRegionTextSize = 7;
constexpr int kRegionBoxZOrder = 10;
constexpr float kClanCreateFlagRowHeight = 70;
constexpr int kClanCreateFlagsPerRow = 5;
constexpr float kGdClanCreateFlagScale = 0.7f;
constexpr float kFlagZoom = 0.01f;
constexpr int kCityCount = 36;
constexpr int kCountryCount = 125;
// Not offered among the countries.
constexpr int kMissingCountry = 57;
constexpr int kNameFontSize = 8;
constexpr int kSignatureFontSize = 9;
const engine::Color4B kEditingNameColour(180, 180, 180, 255);

int clanCreateConfig(int n) {
    return GameConfigs::getInstance()->getConfigQuietly(n).asInt();
}

gdLabel* leftTitle(const char* key) {
    gdLabel* title = gdLabel::createByKey(key, kClanCreateTitleSize, LabelStyle::FirstOutline);
    if (title) {
        // With the anchor at the left middle, the x given to place is the text's left edge, so
        // titles of different lengths line up at kLeftX.
        title->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    }
    return title;
}

}  // namespace

GDClanCreatePanel* GDClanCreatePanel::create(GDClanSystem::Holder* holder,
                                             std::function<void()> onDone) {
    return engine::createRef(new GDClanCreatePanel(), [&](GDClanCreatePanel* panel) {
        return panel->init(holder, std::move(onDone));
    });
}

// Region numbers in list order, which become the row tags and later the region sent to the server.
// Flavor 1 gives the cities 1 to 36; any other flavor gives the countries 1 to 125 without 57, so
// 124 rows.
std::vector<int> GDClanCreatePanel::getRegions() {
    std::vector<int> regions;
    if (GameOptions::getInstance()->getFlavor() == 1) {
        for (int city = 1; city <= kCityCount; ++city) {
            regions.push_back(city);
        }
        return regions;
    }
    for (int country = 1; country <= kCountryCount; ++country) {
        if (country != kMissingCountry) {
            regions.push_back(country);
        }
    }
    return regions;
}

std::string GDClanCreatePanel::getRegionName(int region) {
    const char* format =
        GameOptions::getInstance()->getFlavor() == 1 ? "CLAN_CITY_%d" : "CLAN_COUNTRY_%d";
    return GameHelpers::formatLocalized(GameHelpers::getLocalString(format), region);
}

// The lower end of the minimum-level range, taken from the sixth entry of the access level table.
// A table with five entries or fewer gives 0.
int GDClanCreatePanel::lowestMinLevel() const {
    const ConfigValue::List& levels =
        GameConfigs::getInstance()->getConfigQuietly(kAccessLevelsConfig).asList();
    return levels.size() > 5 ? levels[5].asInt() : 0;
}

// --- Building ---------------------------------------------------------------------------------

bool GDClanCreatePanel::init(GDClanSystem::Holder* holder, std::function<void()> onDone) {
    // A holder means editing and null means founding. This is set before the base init because it
    // picks the popup type, and later steps branch on it: the price label, for one, is made only
    // when founding.
    _isEditing = holder != nullptr;
    const GDClanDetail* clan = nullptr;
    if (_isEditing) {
        // A holder that is not valid fails the build here, before its data is read.
        if (!holder->isValid()) {
            return false;
        }
        clan = holder->getData();
    }
    _onDone = std::move(onDone);
    // The base init has to run before the code below uses _frame and _frameSize, which the pages
    // are added to and sized from.
    if (!PopupPanel::init(_isEditing ? POPUP_TYPE_EDIT_CLAN : POPUP_TYPE_CREATE_CLAN, true, true)) {
        return false;
    }
    // The sheets come before the pages are built, because the sprites and buttons there are looked
    // up by frame name.
    PopupParts::loadSheets({"SharedPopup", "Clan", "Clan2Part2", "GDClanCreatePanel",
                            "CommonAssets", "CountryFlag", "GDClanInfo"});
    _form.reset();

    _pages = engine::ui::ListView::create();
    if (!_pages) {
        return false;
    }
    const engine::Size pageSize(_frameSize.width - kPagesInset.width,
                                _frameSize.height - kPagesInset.height);
    _pages->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    _pages->setContentSize(pageSize);
    _pages->setAnchorPoint(engine::Vec2(0.5f, 0));
    _pages->setPosition(engine::Vec2(_frameSize.width / 2, kPagesAboveBottom));
    _pages->setScrollBarEnabled(false);
    // With touch off the player cannot swipe between the pages. Paging goes through scrollToPage,
    // and so _pageStatus stays in step with the page on show.
    _pages->setTouchEnabled(false);
    _frame->addChild(_pages);

    _settingsPage = engine::ui::Layout::create();
    _flagPage = engine::ui::Layout::create();
    if (!_settingsPage || !_flagPage) {
        return false;
    }
    // The pages need their sizes before their content is built, since centreOf uses them to place
    // it.
    _settingsPage->setContentSize(pageSize);
    _flagPage->setContentSize(pageSize);
    if (!buildSettingsPage(clan)) {
        return false;
    }
    // The push order fixes the index of each page, and scrollToPage uses the page constants as
    // these indexes, so the settings have to stay first and the flags second.
    _pages->pushBackCustomItem(_settingsPage);
    if (!initFlagPageLayout(pageSize,
                            clan ? clanTypeOf(clan->faction) : GDClanType::neutral)) {
        return false;
    }
    _pages->pushBackCustomItem(_flagPage);
    if (!initCityPageSprite()) {
        return false;
    }
    updateLabels();
    // A player who cannot pay for a clan sees the price in red at once, before any text is typed;
    // updateConfirmButton repeats the test while typing. The editing check has to come first,
    // since _priceLabel is null when a clan is edited.
    if (!_isEditing && UserSystem::getInstance()->getCurrency(Currency::Gold) <
                           clanCreateConfig(kCreateCostConfig)) {
        _confirmButton->setEnabled(false);
        _priceLabel->setTextColor(kPriceRed);
    }
    return true;
}

bool GDClanCreatePanel::buildSettingsPage(const GDClanDetail* clan) {
    auto* back =
        place(_settingsPage, engine::Sprite::createWithSpriteFrameName(kClanCreateBackFrame),
              centreOf(_settingsPage));
    if (!back) {
        return false;
    }
    if (clan) {
        // Copies only the base part of the clan's record. The arrows and lists then change this
        // copy, so leaving the popup without saving keeps the clan's record as it was. It has to
        // precede addTextBoxes, which fills the boxes from _form.
        _form = static_cast<const GDClanDetailBase&>(*clan);
    }
    const engine::Size size = back->getContentSize();
    _badge = place(back,
                   GDClanBadge::create(clan ? clan->flag : _form.flag,
                                       clan ? clanTypeOf(clan->faction)
                                            : GDClanType::neutral),
                   engine::Vec2(size.width - kRightColumn, size.height - 48));
    _changeFlagButton = place(back,
                              engine::ui::Button::create(kChangeFlagFrame, "",
                                                         kChangeFlagDisabledFrame,
                                                         engine::ui::TextureResType::PLIST),
                              engine::Vec2(size.width - kRightColumn, size.height - 92));
    if (!_badge || !_changeFlagButton ||
        !PopupParts::addCentredLabel(_changeFlagButton,
                                     GameHelpers::getLocalString("CHANGE_YOUR_FLAG"), 8)) {
        return false;
    }
    _badge->setScale(kClanCreateBadgeScale);
    // The preview badge is itself a button, so its touch is turned off; the flag page opens
    // through the change-flag button.
    _badge->setTouchEnabled(false);
    _changeFlagButton->setTag(changeFlagTag);
    _changeFlagButton->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { changeCallback(sender, type); });
    return addTextBoxes(back) && addRows(back) && addConfirmButton(back);
}

// Makes an editable box that fills the given field picture. As its delegate the panel gets the
// typing in editBoxTextChanged, which knows the signature box by its tag. A box that cannot be
// made gives null, and the caller checks for that.
engine::ui::EditBox* GDClanCreatePanel::makeTextBox(engine::Sprite* field, int fontSize,
                                                    int maxLength, int tag) {
    auto* box = engine::ui::EditBox::create(field->getContentSize());
    if (!box) {
        return nullptr;
    }
    box->setFont(GameOptions::getInstance()->getFirstFont(), fontSize);
    box->setFontColor(engine::Color4B::WHITE);
    box->setMaxLength(maxLength);
    box->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    box->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
    box->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    box->setPlaceholderFontSize(kNameFontSize);
    box->setTag(tag);
    box->setDelegate(this);
    return place(field, box, centreOf(field));
}

bool GDClanCreatePanel::addTextBoxes(engine::Node* back) {
    const float top = back->getContentSize().height;
    auto* nameField = engine::Sprite::createWithSpriteFrameName(kClanCreateNameFieldFrame);
    auto* signatureField = engine::Sprite::createWithSpriteFrameName(kSignatureFieldFrame);
    gdLabel* nameTitle = leftTitle("CLAN_NAME");
    gdLabel* signatureTitle = leftTitle("SIGNATURE");
    if (!nameField || !signatureField || !nameTitle || !signatureTitle) {
        return false;
    }
    place(back, nameTitle, engine::Vec2(kLeftX, top - 20));
    // The left edge of a field stands at kLeftX + 70 = 88.5 whatever the picture's width: a field
    // 100 wide gets its centre at 138.5 and reaches from 88.5 to 188.5.
    place(back, nameField,
          engine::Vec2(kLeftX + 70 + nameField->getContentSize().width / 2, top - 20));
    place(back, signatureTitle, engine::Vec2(kLeftX, top - 46));
    place(back, signatureField,
          engine::Vec2(kLeftX + 70 + signatureField->getContentSize().width / 2, top - 56));
    _nameBox = makeTextBox(nameField, kNameFontSize, clanCreateConfig(kMaxNameConfig), nameBoxTag);
    _signatureBox = makeTextBox(signatureField, kSignatureFontSize,
                                clanCreateConfig(kMaxSignatureConfig), signatureBoxTag);
    const engine::Size signatureSize = signatureField->getContentSize();
    // The box is set to a single line, so a label with a fixed area, 8 narrower and 6 lower than
    // the field, shows the signature over several lines. Code that changes the signature has to
    // set both the box and this label, as the editing branch below does.
    _signatureLabel = gdLabel::create(
        "", kClanCreateTitleSize, engine::Size(signatureSize.width - 8, signatureSize.height - 6),
        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP, LabelStyle::SecondPlain);
    if (!_nameBox || !_signatureBox || !_signatureLabel) {
        return false;
    }
    _signatureLabel->setTextColor(engine::Color4B::WHITE);
    place(signatureField, _signatureLabel, centreOf(signatureField), 1);
    if (_isEditing) {
        _nameBox->setFontColor(kEditingNameColour);
        _nameBox->setText(_form.name);
        // A clan keeps its name.
        _nameBox->setEnabled(false);
        _signatureBox->setText(_form.signature);
        _signatureLabel->setString(_form.signature);
    }
    return true;
}

// Adds one of a field's two arrows, 7 in from its left or right end and half-way up.
// changeFieldValCallback switches on the tag, so a new arrow needs its own tag and a matching case
// there.
engine::ui::Button* GDClanCreatePanel::makeArrow(engine::Node* field, bool right, int tag) {
    auto* arrow = engine::ui::Button::create(kClanCreateArrowFrame, "", "",
                                             engine::ui::TextureResType::PLIST);
    if (!arrow) {
        return nullptr;
    }
    const engine::Size size = field->getContentSize();
    arrow->setTag(tag);
    arrow->setScale(kArrowScale);
    arrow->setRotation(90);
    if (right) {
        // This follows setScale, which sets both axes and would undo the mirrored x.
        arrow->setScaleX(-kArrowScale);
    }
    arrow->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { changeFieldValCallback(sender, type); });
    return place(field, arrow,
                 engine::Vec2(right ? size.width - kArrowInset : kArrowInset, size.height / 2));
}

bool GDClanCreatePanel::addRows(engine::Node* back) {
    const int flavor = GameOptions::getInstance()->getFlavor();
    // Flavors other than 0 and 1 get the title STATE, and updateLabels leaves their value blank.
    const char* regionTitle = flavor == 1 ? "CITY" : flavor == 0 ? "COUNTRY" : "STATE";
    const char* titles[] = {"JOINING_PERMISSION", "MIN_LEVEL_TO_JOIN", regionTitle};
    const char* fields[] = {kBigFieldFrame, kBigFieldFrame, kRegionFieldFrame};
    const float top = back->getContentSize().height;
    for (int row = 0; row < 3; ++row) {
        // The rows start 104 below the top and go down by 21.08 each: with a top of 200 they stand
        // at 96, 74.92 and 53.84.
        const float y = top - kFirstRowBelowTop - kClanCreateRowStep * row;
        auto* field = engine::Sprite::createWithSpriteFrameName(fields[row]);
        gdLabel* title = leftTitle(titles[row]);
        gdLabel* value = gdLabel::create("", kClanCreateTitleSize, LabelStyle::FirstOutline);
        if (!field || !title || !value) {
            return false;
        }
        place(back, title, engine::Vec2(kLeftX, y));
        place(back, field, engine::Vec2(kLeftX + 90 + field->getContentSize().width / 2, y));
        value->setTextColor(engine::Color4B::WHITE);
        place(field, value, centreOf(field), 1);
        // The row order is also the index order: 0 permission, 1 minimum level, 2 region.
        // updateLabels and the arrows below rely on it.
        _valueLabels[row] = value;
        _rowFields[row] = field;
    }
    if (!makeArrow(_rowFields[0], true, permissionUpTag) ||
        !makeArrow(_rowFields[0], false, permissionDownTag) ||
        !makeArrow(_rowFields[1], true, minLevelUpTag) ||
        !makeArrow(_rowFields[1], false, minLevelDownTag)) {
        return false;
    }
    auto* regionArrow = place(_rowFields[2],
                              engine::ui::Button::create(kClanCreateArrowFrame, "", "",
                                                         engine::ui::TextureResType::PLIST),
                              kRegionArrowPosition);
    if (!regionArrow) {
        return false;
    }
    regionArrow->setTag(regionTag);
    regionArrow->setScale(kArrowScale);
    // The region cannot be changed when a clan is edited: this arrow is what opens the region
    // list, and it takes no touch then.
    regionArrow->setTouchEnabled(!_isEditing);
    regionArrow->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { changeCallback(sender, type); });
    return true;
}

// Editing gets a save button that is usable from the start and carries no price. Founding gets a
// button that starts disabled, as both texts are still empty, and that shows the price with a
// coin; updateConfirmButton enables it once the texts and the gold suffice.
bool GDClanCreatePanel::addConfirmButton(engine::Node* back) {
    const engine::Vec2 at(back->getContentSize().width - kRightColumn, 24);
    if (_isEditing) {
        _confirmButton =
            place(back,
                  engine::ui::Button::create(kClanCreateSaveFrame, "", kSaveDisabledFrame,
                                             engine::ui::TextureResType::PLIST),
                  at);
        if (!_confirmButton ||
            !PopupParts::addCentredLabel(_confirmButton, GameHelpers::getLocalString("SAVE"), 12)) {
            return false;
        }
        _confirmButton->setScale(0.6f);
    } else {
        _confirmButton =
            place(back,
                  engine::ui::Button::create(kClanCreateCreateFrame, "", kCreateDisabledFrame,
                                             engine::ui::TextureResType::PLIST),
                  at);
        _priceLabel = gdLabel::create(std::to_string(clanCreateConfig(kCreateCostConfig)),
                                      kClanCreateTitleSize, LabelStyle::FirstPlain);
        auto* gold = engine::Sprite::createWithSpriteFrameName(kClanCreateGoldFrame);
        if (!_confirmButton || !_priceLabel || !gold) {
            return false;
        }
        _confirmButton->setEnabled(false);
        _priceLabel->setIsPointNumber(true);
        _priceLabel->setTextColor(kPriceGrey);
        const engine::Vec2 centre = centreOf(_confirmButton);
        place(_confirmButton, _priceLabel, centre - engine::Vec2(8, 0));
        gold->setScale(0.5f);
        // The price is centred 8 left of the middle, so the coin's centre lands 8 past the price's
        // right edge: a label 30 wide reaches from -23 to 7, and the coin stands at 15.
        place(_confirmButton, gold, centre + engine::Vec2(_priceLabel->getContentSize().width / 2, 0));
    }
    _confirmButton->addTouchEventListener(
        [this](engine::Ref* sender, TouchEventType type) { createClanCallback(sender, type); });
    return true;
}

bool GDClanCreatePanel::initFlagPageLayout(const engine::Size& pageSize, GDClanType type) {
    _flagList = engine::ui::ListView::create();
    if (!_flagList) {
        return false;
    }
    _flagList->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _flagList->setContentSize(engine::Size(pageSize.width, pageSize.height - 8));
    _flagList->setScrollBarEnabled(false);
    _flagList->setBounceEnabled(true);
    _flagList->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    place(_flagPage, _flagList, centreOf(_flagPage));
    engine::ui::Layout* row = nullptr;
    for (int flag = 1; flag <= GDClanBadge::MAX_BADGE; ++flag) {
        // Five flags go to a row, at 10, 30, 50, 70 and 90 percent of the page width. Flag 7 has
        // column 6 % 5 = 1, so it is the second flag of the second row, at 0.3 of the width. Flag
        // 1 has column 0 and opens the first row, so row is set before a badge is placed in it.
        const int column = (flag - 1) % kClanCreateFlagsPerRow;
        if (column == 0) {
            row = engine::ui::Layout::create();
            if (!row) {
                return false;
            }
            row->setContentSize(engine::Size(pageSize.width, kClanCreateFlagRowHeight));
            _flagList->pushBackCustomItem(row);
        }
        GDClanBadge* badge = GDClanBadge::create(flag, type);
        if (!badge) {
            return false;
        }
        // The tag carries the flag number to flagCallback.
        badge->setTag(flag);
        badge->setScale(kGdClanCreateFlagScale);
        // The press effect has to be turned on here because the badge's own init turns it off.
        badge->setPressedActionEnabled(true);
        badge->setZoomScale(kFlagZoom);
        badge->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType touch) { flagCallback(sender, touch); });
        place(row, badge,
              engine::Vec2((0.1f + 0.2f * column) * pageSize.width, kClanCreateFlagRowHeight / 2));
    }
    return true;
}

bool GDClanCreatePanel::initCityPageSprite() {
    _regionBox = engine::Sprite::createWithSpriteFrameName(kClanCreateBoxFrame);
    _regionList = engine::ui::ListView::create();
    if (!_regionBox || !_regionList) {
        return false;
    }
    _regionBox->setVisible(false);
    // The box shares the settings page with the background picture, and its z order of 10 keeps it
    // above that picture, which is placed at 0.
    place(_settingsPage, _regionBox, kRegionBoxPosition, kRegionBoxZOrder);
    const engine::Size boxSize = _regionBox->getContentSize();
    _regionList->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _regionList->setContentSize(engine::Size(boxSize.width - kRegionListInset.width,
                                             boxSize.height - kRegionListInset.height));
    _regionList->setScrollBarEnabled(false);
    _regionList->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    place(_regionBox, _regionList, centreOf(_regionBox));
    const bool countries = GameOptions::getInstance()->getFlavor() != 1;
    for (int region : getRegions()) {
        auto* row = engine::ui::Layout::create();
        gdLabel* name = gdLabel::create(getRegionName(region), kRegionTextSize,
                                        LabelStyle::FirstPlain);
        auto* line = engine::Sprite::createWithSpriteFrameName(kClanCreateLineFrame);
        if (!row || !name || !line) {
            return false;
        }
        row->setContentSize(engine::Size(boxSize.width, kRegionRowHeight));
        // The tag holds the region number and not the row's position, as the two differ after the
        // skipped country: 58 sits in the 57th row.
        row->setTag(region);
        row->setTouchEnabled(true);
        row->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { cityCallback(sender, type); });
        // A country without a flag picture still gets its row, since place lets a null child
        // through and the result is not checked here. A missing row, name or line does fail the
        // build.
        if (countries) {
            place(row,
                  engine::Sprite::createWithSpriteFrameName(
                      GameHelpers::formatLocalized("CF_%d.png", region)),
                  engine::Vec2(kRegionNameX / 2, kRegionRowHeight / 2));
        }
        name->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        name->setHorizontalAlignment(engine::TextHAlignment::LEFT);
        place(row, name, engine::Vec2(countries ? kRegionNameX : kCityNameX, kRegionRowHeight / 2));
        place(row, line, engine::Vec2(boxSize.width / 2, 0));
        _regionList->pushBackCustomItem(row);
    }
    return true;
}

// Writes the form's values to the three row labels, so it has to run after a change of the
// permission, minimum level or region in _form. Permission 1, for example, shows the text of the
// key CLAN_PER_1.
void GDClanCreatePanel::updateLabels() {
    _valueLabels[0]->setString(GameHelpers::getLocalString(
        GameHelpers::formatLocalized("CLAN_PER_%d", _form.permission).c_str()));
    _valueLabels[1]->setString(std::to_string(_form.minLevel));
    const int flavor = GameOptions::getInstance()->getFlavor();
    _valueLabels[2]->setString(flavor == 0 || flavor == 1 ? getRegionName(_form.region) : "");
}

// --- Buttons ----------------------------------------------------------------------------------

void GDClanCreatePanel::setRegionBoxShown(bool shown) {
    _regionBox->setVisible(shown);
}

// Matching the bottom left corners of page and list makes the page fill the list, as both have the
// same size. This moves only the view: callers pair it with changePanelStatus, because popThis
// goes by the status to decide what to leave.
void GDClanCreatePanel::scrollToPage(int page) {
    _pages->scrollToItem(static_cast<size_t>(page), engine::Vec2::ANCHOR_BOTTOM_LEFT,
                         engine::Vec2::ANCHOR_BOTTOM_LEFT, kPageSeconds);
}

void GDClanCreatePanel::changeCallback(engine::Ref* sender, TouchEventType type) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (type != TouchEventType::ENDED || !node) {
        return;
    }
    if (node->getTag() == regionTag) {
        setRegionBoxShown(!_regionBox->isVisible());
    } else if (node->getTag() == changeFlagTag) {
        // An open region list uses up this touch to close itself. If it stayed open on the way to
        // the flag page, the next popThis would close the list and not leave that page.
        if (_regionBox->isVisible()) {
            setRegionBoxShown(false);
            return;
        }
        scrollToPage(flagPage);
        changePanelStatus(flagPage);
    }
}

void GDClanCreatePanel::changeFieldValCallback(engine::Ref* sender, TouchEventType type) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (type != TouchEventType::ENDED || !node) {
        return;
    }
    setRegionBoxShown(false);
    const int maxLevel = UserSystem::getInstance()->getMaxPlayerLevel();
    const int lowest = lowestMinLevel();
    switch (node->getTag()) {
        case permissionUpTag:
            // The permission is 0 or 1, so either arrow flips it: up from 1 wraps to 0, and down
            // from 0 wraps to 1.
            _form.permission = _form.permission >= 1 ? 0 : _form.permission + 1;
            break;
        case permissionDownTag:
            _form.permission = _form.permission == 0 ? 1 : _form.permission - 1;
            break;
        case minLevelUpTag:
            // The level runs in a ring between lowest and the highest player level. With 5 and 60,
            // up from 60 gives 61, which is over the top, so 5; down from 5 gives 4, which is
            // under the lowest, so 60.
            _form.minLevel = _form.minLevel + 1 > maxLevel ? lowest : _form.minLevel + 1;
            break;
        case minLevelDownTag:
            _form.minLevel = _form.minLevel - 1 < lowest ? maxLevel : _form.minLevel - 1;
            break;
        default:
            break;
    }
    updateLabels();
}

void GDClanCreatePanel::flagCallback(engine::Ref* sender, TouchEventType type) {
    auto* badge = dynamic_cast<GDClanBadge*>(sender);
    if (type != TouchEventType::ENDED || !badge) {
        return;
    }
    _form.flag = badge->getTag();
    _badge->changeFlagIcon(_form.flag);
    // This does not close the popup: the status is flagPage here, so popThis scrolls back to the
    // settings, where the badge already shows the new flag.
    popThis();
}

void GDClanCreatePanel::cityCallback(engine::Ref* sender, TouchEventType type) {
    auto* row = dynamic_cast<engine::Node*>(sender);
    if (type != TouchEventType::ENDED || !row) {
        return;
    }
    const int count = GameOptions::getInstance()->getFlavor() == 1 ? kCityCount : kCountryCount;
    // A number past the flavor's last region falls back to 1. The rows come from getRegions and
    // stay in range, so 36 or 125 is kept as it is.
    _form.region = row->getTag() > count ? 1 : row->getTag();
    setRegionBoxShown(false);
    updateLabels();
}

// Goes through this class's popThis, so the button steps back one level at a time and closes the
// popup only from the settings page with the region list shut.
void GDClanCreatePanel::closeCallback(engine::Ref*, TouchEventType type) {
    if (type == TouchEventType::ENDED) {
        popThis();
    }
}

void GDClanCreatePanel::changePanelStatus(int status) {
    // The icon tells what the next press does, close the popup or go back to the settings. The
    // status below changes even when there is no close button.
    if (_closeButton) {
        _closeButton->loadTextureNormal(
            status == settingsPage ? kClanCreateCloseFrame : kBackIconFrame,
            engine::ui::TextureResType::PLIST);
    }
    _pageStatus = status;
}

// Leaves the topmost thing on show: first the region list, then the flag page, and only then the
// popup itself. From the flag page it therefore takes two calls to close. _regionBox is tested
// because it is null until init has built it.
void GDClanCreatePanel::popThis() {
    if (_regionBox && _regionBox->isVisible()) {
        setRegionBoxShown(false);
    } else if (_pageStatus == flagPage) {
        scrollToPage(settingsPage);
        changePanelStatus(settingsPage);
    } else {
        PopupPanel::popThis();
    }
}

// While the region list is open, a touch outside its box closes the list and is used up by that.
// The point is first turned into the box's own space, where inside means 0 to the width and 0 to
// the height, edges included. Touches inside the box, or with the list closed, go to the base
// panel.
bool GDClanCreatePanel::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (_regionBox && _regionBox->isVisible()) {
        const engine::Vec2 local = _regionBox->convertToNodeSpace(touch->getLocation());
        const engine::Size size = _regionBox->getContentSize();
        if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) {
            setRegionBoxShown(false);
            return true;
        }
    }
    return PopupPanel::onTouchBegan(touch, event);
}

// --- Typing and confirming --------------------------------------------------------------------

bool GDClanCreatePanel::isLongEnough(const engine::ui::EditBox* box) const {
    // More than 2 means three characters at least: "ab" fails and "abc" passes.
    return GameHelpers::getStringLength(box->getText()) > 2;
}

// Sets the founding button and the price colour from the gold and the texts. The gold test comes
// first, so a player short of gold sees red whatever is typed: at a price of 100, 99 gold gives
// red, while 100 goes on to the text test. It may run only when founding, because _priceLabel is
// null otherwise.
void GDClanCreatePanel::updateConfirmButton() {
    if (UserSystem::getInstance()->getCurrency(Currency::Gold) <
        clanCreateConfig(kCreateCostConfig)) {
        _confirmButton->setEnabled(false);
        _priceLabel->setTextColor(kPriceRed);
    } else if (isLongEnough(_nameBox) && isLongEnough(_signatureBox)) {
        _confirmButton->setEnabled(true);
        _priceLabel->setTextColor(engine::Color4B::WHITE);
    } else {
        _confirmButton->setEnabled(false);
        _priceLabel->setTextColor(kPriceGrey);
    }
}

// Keeps the signature label equal to the text being typed. When a clan is edited the confirm
// button is left alone, since its state does not depend on gold and there is no price label to
// colour.
void GDClanCreatePanel::editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) {
    if (box && box->getTag() == signatureBoxTag) {
        _signatureLabel->setString(text);
    }
    if (!_isEditing) {
        updateConfirmButton();
    }
}

void GDClanCreatePanel::createClanCallback(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    // As with the change-flag button, a touch while the region list is open only closes the list.
    if (_regionBox->isVisible()) {
        setRegionBoxShown(false);
        return;
    }
    const char* question = nullptr;
    if (_isEditing) {
        question = "ARE_YOU_SURE_SAVE_CHANGE";
    } else if (isLongEnough(_nameBox) && isLongEnough(_signatureBox)) {
        question = "ARE_YOU_SURE_CREATE_CLAN";
    } else {
        // Reached only when founding, so _priceLabel exists. Both boxes are checked, and one that
        // is too short is emptied, because a placeholder shows only in an empty box and here it
        // carries the reason. A box that is long enough keeps its text.
        for (engine::ui::EditBox* box : {_nameBox, _signatureBox}) {
            if (!isLongEnough(box)) {
                box->setText("");
                box->setPlaceHolder(GameHelpers::getLocalString(kTooShortKey));
                if (box == _signatureBox) {
                    _signatureLabel->setString("");
                }
            }
        }
        _confirmButton->setEnabled(false);
        _priceLabel->setTextColor(kPriceGrey);
        return;
    }
    MessageBoxPopup* box = MessageBoxPopup::create(
        GameHelpers::getLocalString("ARE_YOU_SURE"), GameHelpers::getLocalString(question),
        MessageBoxPopup::selector(this, &GDClanCreatePanel::confirmedCreateClanCallback),
        MessageBoxPopup::selector(this, &GDClanCreatePanel::cancelCreateClanCallback),
        ButtonType::Positive, ButtonType::Negative, nullptr, LabelStyle::FirstOutlineShadow);
    if (!box) {
        return;
    }
    box->setBlur(false);
    // Nothing has been sent yet; that waits for confirmedCreateClanCallback. The pointer is kept
    // so that either answer can close the question.
    _confirmPopup = box;
    pushPopup(box);
}

// Closes the question for both answers, as the confirming callback calls it too. Clearing the
// pointer makes a second call do nothing.
void GDClanCreatePanel::cancelCreateClanCallback(engine::Ref*) {
    if (_confirmPopup) {
        _confirmPopup->popThis();
        _confirmPopup = nullptr;
    }
}

void GDClanCreatePanel::confirmedCreateClanCallback(engine::Ref* sender) {
    sendCreateClanData();
    cancelCreateClanCallback(sender);
}

void GDClanCreatePanel::sendCreateClanData() {
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    // Passing the allocator makes rapidjson copy the text into the document, so the body does not
    // depend on the strings the boxes return. When a clan is edited the name goes along too, read
    // from its disabled box.
    body.AddMember("name", rapidjson::Value(_nameBox->getText().c_str(), allocator), allocator);
    body.AddMember("signature", rapidjson::Value(_signatureBox->getText().c_str(), allocator),
                   allocator);
    body.AddMember("permission", _form.permission, allocator);
    body.AddMember("region", _form.region, allocator);
    body.AddMember("flag", _form.flag, allocator);
    body.AddMember("minLevel", _form.minLevel, allocator);
    sendRequest(_isEditing ? kEditApi : kCreateApi, body, true);
}

// --- Replies ----------------------------------------------------------------------------------

void GDClanCreatePanel::sendRequestSuccedded(const std::string& apiName,
                                             const rapidjson::Value& reply) {
    const bool ours = apiName == kCreateApi || apiName == kEditApi;
    const rapidjson::Value* data = ours && reply.IsObject() ? ParserHelper::findMember(reply, "data")
                                                            : nullptr;
    // Replies to other requests, and replies to these two without data, go to the base panel
    // alone: no wallet or clan change is stored and the callback does not run.
    if (!data || data->IsNull()) {
        PopupPanel::sendRequestSuccedded(apiName, reply);
        return;
    }
    UserSystem::getInstance()->updateWallet(*data, kWalletItemType, kWalletItemId, false);
    GDClanSystem* clans = GDClanSystem::getInstance();
    if (apiName == kCreateApi) {
        clans->createClan(*data);
    } else {
        clans->setMyClanDetail(*data);
    }
    // The callback runs after the wallet and the clan system have taken the reply, so a screen
    // that redraws itself in it reads the new values.
    if (_onDone) {
        _onDone();
    }
    PopupPanel::sendRequestSuccedded(apiName, reply);
    // Success closes the popup whatever it is showing. The region list and the page status are
    // reset, and the base popThis is called directly, because this class's own version might only
    // step back one level. Closing stands last, so no member is used after it.
    _regionBox->setVisible(false);
    _pageStatus = settingsPage;
    PopupPanel::popThis();
}

}  // namespace Galdora
