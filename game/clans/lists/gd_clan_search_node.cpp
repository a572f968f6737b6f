/*
 * Adds a search box and button to the shared clan list. The inherited init builds the header and
 * rows from the first reply, then createSearchBox puts the box on the same background. Each text
 * change enables or disables the button by the text's length, and a tap hands the text to the
 * owner's callback. This class sends no request itself; new results can be shown through the
 * inherited setDataToListView.
 */
#include "game/clans/lists/gd_clan_search_node.h"

#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

namespace {

constexpr const char* kClanSearchNodeBoxFrame = "GDCS_searchBox.png";
constexpr const char* kClanSearchNodeButtonFrame = "GD_CLAN_INFO_greenButton_short.png";
constexpr const char* kButtonDisabledFrame = "GD_CLAN_INFO_whiteButton.png";
const engine::Vec2 kBoxPosition(230.88f, 166.68f);
// Relative to the box, which is the button's parent; the negative x puts the button's position
// left of the box's edge.
const engine::Vec2 kButtonPosition(-41.21f, 6.77f);
constexpr float kClanSearchNodeButtonTextSize = 9;
constexpr int kClanSearchNodeTextSize = 11;

}  // namespace

GDClanSearchNode* GDClanSearchNode::create(const rapidjson::Value& json, ClanTap onClanTap,
                                           Search onSearch) {
    return engine::createRef(new GDClanSearchNode(), [&](GDClanSearchNode* node) {
        return node->init(json, std::move(onClanTap), std::move(onSearch));
    });
}

bool GDClanSearchNode::init(const rapidjson::Value& json, ClanTap onClanTap, Search onSearch) {
    _onSearch = std::move(onSearch);
    // Runs before the search box is made, because it creates the _background that the box is added
    // to.
    if (!GDClanDataListView::init(json, std::move(onClanTap), kListHeight)) {
        return false;
    }
    // The sheets are loaded before createSearchBox, which makes its box and button by frame name.
    for (const char* sheet : {"GDClan", "GDClanSearch", "GDClanInfo"}) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    return createSearchBox();
}

bool GDClanSearchNode::createHeader() {
    return addHeader("SEARCH_CLAN",
                     {"CLAN_NAME", "GD_CLAN_MEMBERSHIP", "MEMBERS", "GD_CLAN_SCORE_H_1"}, 147.81f);
}

bool GDClanSearchNode::createSearchBox() {
    auto* box = engine::Sprite::createWithSpriteFrameName(kClanSearchNodeBoxFrame);
    _searchButton = engine::ui::Button::create(kClanSearchNodeButtonFrame, "", kButtonDisabledFrame,
                                               engine::ui::TextureResType::PLIST);
    gdLabel* label = gdLabel::createByKey("SEARCH_PLACEHOLDER", kClanSearchNodeButtonTextSize,
                                          LabelStyle::FirstOutline);
    if (!box || !_searchButton || !label) {
        return false;
    }
    box->setPosition(kBoxPosition);
    _background->addChild(box);
    _searchButton->setPosition(kButtonPosition);
    // The box starts empty, so the button starts disabled, showing its third picture, until
    // editBoxTextChanged finds enough text.
    _searchButton->setEnabled(false);
    const engine::Size buttonSize = _searchButton->getContentSize();
    label->setPosition(engine::Vec2(buttonSize.width / 2, buttonSize.height / 2));
    _searchButton->addChild(label);
    _searchButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            searchCallbackFunc(sender, type);
        });
    box->addChild(_searchButton);

    const engine::Size size = box->getContentSize();
    // Smaller than the box picture by 10 and 6; centred in it, this leaves a rim of 5 at each side
    // and 3 above and below.
    _searchBox = engine::ui::EditBox::create(engine::Size(size.width - 10, size.height - 6));
    if (!_searchBox) {
        return false;
    }
    _searchBox->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    _searchBox->setFont(GameOptions::getInstance()->getFirstFont(), kClanSearchNodeTextSize);
    _searchBox->setFontColor(engine::Color4B::BLACK);
    _searchBox->setPlaceholderFontColor(engine::Color4B(255, 0, 0, 255));
    _searchBox->setMaxLength(kMaxSearchLength);
    _searchBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    _searchBox->setInputFlag(engine::ui::EditBox::InputFlag::INITIAL_CAPS_WORD);
    _searchBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    // The delegate is set after the button exists, because editBoxTextChanged uses _searchButton
    // without a null check.
    _searchBox->setDelegate(this);
    box->addChild(_searchBox);
    return true;
}

bool GDClanSearchNode::isSearchable() const {
    // The comparison is strict: with a _minSearchLength of 2, a text of two characters is refused
    // and three are enough. A box not yet made counts as not searchable.
    return _searchBox && GameHelpers::getStringLength(_searchBox->getText()) > _minSearchLength;
}

void GDClanSearchNode::editBoxTextChanged(engine::ui::EditBox*, const std::string&) {
    // Reads the text from the box rather than the argument, so the button and the tap below follow
    // the same rule.
    _searchButton->setEnabled(isSearchable());
}

void GDClanSearchNode::searchCallbackFunc(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // The length is tested again at the tap, so the owner never gets a text that is too short,
    // whatever state the button is in.
    if (type == engine::ui::Widget::TouchEventType::ENDED && isSearchable() && _onSearch) {
        _onSearch(_searchBox->getText());
    }
}

}  // namespace Galdora
