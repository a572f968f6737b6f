/*
 * Draws a panel with one touch row per race and turns touches into two callbacks. Building and
 * marking are separate steps: setDetails makes the rows, glow, customise button and default mark,
 * and setSelectedGlow then puts the glow and button beside one race. A caller that rebuilds the
 * rows therefore has to set the glow again. Whether a race has a rooster is read from
 * RoosterSystem at the moment of each call and is not kept here, so changes there show only after
 * another call. The race number links everything: it is the row's tag, the input to the position
 * formulas and the argument of the choose callback.
 */
#include "game/roosters/widgets/inventory_choose_rooster.h"

#include <string>

#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;
using engine::ui::Widget;

constexpr const char* kInventoryChooseRoosterPanelFrame = "IS_RoosterSelectPanel.png";
constexpr const char* kInventoryChooseRoosterGlowFrame = "IS_SelectedRoosterContainer.png";
constexpr const char* kCustomiseFrame = "IS_Customize.png";
constexpr const char* kDefaultMarkFrame = "IS_DefaultRooster.png";
constexpr const char* kRaceIconFormat = "IS_Race%d.png";
constexpr const char* kNewRoosterKey = "INV_NEW_ROOSTER";
constexpr const char* kRaceNameFormat = "CLAN_RACE_%d";

const engine::Size kRowSize(86.25f, 28);
// Rows go downwards from here: race 1 is centred at y 113.3 and race 4 at 113.3 - 32 * 3 = 17.3.
constexpr float kInventoryChooseRoosterFirstRowY = 113.3f;
constexpr float kInventoryChooseRoosterRowStep = 32;
const engine::Vec2 kRaceIconPosition(16.1f, 14);
const engine::Vec2 kInventoryChooseRoosterNamePosition(31.54f, 20.87f);
const engine::Vec2 kRaceNamePosition(31.54f, 5.97f);
constexpr float kInventoryChooseRoosterNameSize = 7.4f;
constexpr float kInventoryChooseRoosterTextSize = 8.4f;
const engine::Vec2 kAnchorLeftMiddle(0, 0.5f);

// Places of a race's glow, customise button and default mark.
engine::Vec2 glowPlace(Race race) {
    // Gives the row's own centre height, since 145.3 - 32 * 1 = 113.3 for race 1. A change to the
    // row step or first row must be made here too.
    return {50, 145.3f - 32 * race};
}
engine::Vec2 customisePlace(Race race) {
    // The step is 32.18 rather than the rows' 32, so the button drifts slightly against the row
    // centres: 113.01 for race 1, 16.47 for race 4.
    return {104.14f, 145.19f - 32.18f * race};
}
engine::Vec2 defaultMarkPlace(Race race) {
    return {86.59f, 135.92f - 32.18f * race};
}
// These two starts equal customisePlace and defaultMarkPlace for race 1, for example 135.92 -
// 32.18 = 103.74.
const engine::Vec2 kCustomiseStart(104.14f, 113.01f);
const engine::Vec2 kDefaultMarkStart(86.59f, 103.74f);

std::string formatRace(const char* format, Race race) {
    return GameHelpers::formatLocalized(format, race);
}

// Returns null when the label cannot be made, which lets addRow test all its parts in one place.
gdLabel* makeLeftLabel(const std::string& text, float size, const engine::Vec2& position) {
    gdLabel* label =
        gdLabel::create(text, size, engine::Size::ZERO, engine::TextHAlignment::LEFT,
                        engine::TextVAlignment::CENTER, LabelStyle::FirstOutlineShadow);
    if (label) {
        label->setAnchorPoint(kAnchorLeftMiddle);
        label->setPosition(position);
    }
    return label;
}

}  // namespace

InventoryChooseRooster* InventoryChooseRooster::create(ChooseCallback choose,
                                                       CustomiseCallback customise) {
    // The lambda captures by reference and moves the callbacks out, so it must run at most once.
    return engine::createRef(new InventoryChooseRooster(), [&](InventoryChooseRooster* strip) {
        return strip->init(std::move(choose), std::move(customise));
    });
}

bool InventoryChooseRooster::init(ChooseCallback choose, CustomiseCallback customise) {
    if (!Node::init()) {
        return false;
    }
    _choose = std::move(choose);
    _customise = std::move(customise);
    // The sheet has to be loaded before the first picture is looked up by its frame name.
    GameHelpers::addLocalizedSpriteFrames(kSheet);
    _panel = engine::Sprite::createWithSpriteFrameName(kInventoryChooseRoosterPanelFrame);
    if (!_panel) {
        return false;
    }
    addChild(_panel);
    setDetails();
    // Needs the glow and button that setDetails has just made. The first race is marked without
    // calling the choose callback, so the owner has to start from race 1 by itself.
    setSelectedGlow(kFirstRace);
    return true;
}

void InventoryChooseRooster::setDetails() {
    // Drops the old glow, button and mark along with the rows. Each of the three pointers is then
    // assigned again, to a new node or to null, so none keeps pointing at a removed child.
    _panel->removeAllChildren();
    if ((_glow = engine::Sprite::createWithSpriteFrameName(kInventoryChooseRoosterGlowFrame))) {
        _panel->addChild(_glow);
    }
    _customiseButton = engine::ui::Button::create(kCustomiseFrame, {}, {}, TextureResType::PLIST);
    if (_customiseButton) {
        // Only a starting place: the button is visible here even for a race without a rooster
        // until setSelectedGlow runs.
        _customiseButton->setPosition(kCustomiseStart);
        _customiseButton->addTouchEventListener(
            [this](engine::Ref* sender, Widget::TouchEventType type) {
                onCustomiseTouched(sender, type);
            });
        _panel->addChild(_customiseButton);
    }
    if ((_defaultMark = engine::Sprite::createWithSpriteFrameName(kDefaultMarkFrame))) {
        _defaultMark->setPosition(kDefaultMarkStart);
        _panel->addChild(_defaultMark);
    }
    for (Race race = kFirstRace; race <= kLastRace; ++race) {
        // The first row that fails ends the loop, so the rows of later races are absent as well
        // and getRow gives null for them.
        if (!addRow(race)) {
            break;
        }
    }
    updateDefaultRooster();
}

// Makes every part before attaching one, so a failure leaves nothing of this row on the panel.
bool InventoryChooseRooster::addRow(Race race) {
    auto* row = engine::ui::Layout::create();
    auto* icon =
        engine::ui::ImageView::create(formatRace(kRaceIconFormat, race), TextureResType::PLIST);
    // Null means the race is still free; that picks the "new rooster" text here and the dimmed
    // icon below.
    const RoosterData* rooster = RoosterSystem::getInstance()->getRoosterDataByRace(race);
    gdLabel* name = rooster ? makeLeftLabel(rooster->getName(), kInventoryChooseRoosterNameSize,
                                            kInventoryChooseRoosterNamePosition)
                            : makeLeftLabel(GameHelpers::getLocalString(kNewRoosterKey),
                                            kInventoryChooseRoosterTextSize,
                                            kInventoryChooseRoosterNamePosition);
    gdLabel* raceName =
        makeLeftLabel(GameHelpers::getLocalString(formatRace(kRaceNameFormat, race).c_str()),
                      kInventoryChooseRoosterTextSize, kRaceNamePosition);
    if (!row || !icon || !name || !raceName) {
        return false;
    }
    row->setContentSize(kRowSize);
    row->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // For race 3 the height is 113.3 - 32 * 2 = 49.3.
    row->setPosition(engine::Vec2(
        _panel->getContentSize().width / 2,
        kInventoryChooseRoosterFirstRowY - kInventoryChooseRoosterRowStep * (race - 1)));
    // onRowTouched and getRow both read the race back from this tag.
    row->setTag(race);
    row->setTouchEnabled(true);
    // The listener holds a plain pointer to the strip, so a row must not outlive it.
    row->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { onRowTouched(sender, type); });
    // The touch belongs to the row, because onRowTouched takes the race from the sender's tag and
    // the icon has none set.
    icon->setTouchEnabled(false);
    icon->setPosition(kRaceIconPosition);
    // Only the icon is disabled. The row still takes touches, so a free race can be chosen.
    if (!rooster) {
        icon->setEnabled(false);
        icon->setBright(false);
    }
    row->addChild(icon);
    row->addChild(name);
    row->addChild(raceName);
    _panel->addChild(row);
    return true;
}

// For race 2 the glow goes to y 145.3 - 64 = 81.3 and the button to 145.19 - 64.36 = 80.83. A free
// race still gets the glow, but the button is hidden and keeps its old place.
void InventoryChooseRooster::setSelectedGlow(Race race) {
    if (race < kFirstRace || race > kLastRace) {
        return;
    }
    if (_glow) {
        _glow->setPosition(glowPlace(race));
    }
    if (_customiseButton) {
        const bool owned = RoosterSystem::getInstance()->getRoosterDataByRace(race) != nullptr;
        _customiseButton->setVisible(owned);
        if (owned) {
            _customiseButton->setPosition(customisePlace(race));
        }
    }
}

void InventoryChooseRooster::updateDefaultRooster() {
    if (!_defaultMark) {
        return;
    }
    // Depends on no row, so a change of default rooster needs just this call and not a full
    // rebuild.
    const RoosterData* rooster = RoosterSystem::getInstance()->getDefaultRoosterData();
    _defaultMark->setVisible(rooster != nullptr);
    if (rooster) {
        _defaultMark->setPosition(defaultMarkPlace(rooster->getRace()));
    }
}

engine::Node* InventoryChooseRooster::getRow(Race race) const {
    if (race < kFirstRace || race > kLastRace) {
        return nullptr;
    }
    for (engine::Node* child : _panel->getChildren()) {
        // The panel also holds the glow, button and mark; the Layout test keeps them out even if
        // one had the same tag.
        if (child->getTag() == race && dynamic_cast<engine::ui::Layout*>(child)) {
            return child;
        }
    }
    return nullptr;
}

// ---- touches --------------------------------------------------------------------------------

void InventoryChooseRooster::onRowTouched(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    const Race race = static_cast<engine::Node*>(sender)->getTag();
    // The glow and button move before the owner is told, so the callback finds the strip already
    // showing the new choice.
    setSelectedGlow(race);
    if (_choose) {
        // Calls a copy, so the function object stays alive while it runs even if the owner removes
        // the strip from inside it. For the same reason no member is used after the call.
        const ChooseCallback choose = _choose;
        choose(race);
    }
}

// Passes no race: the owner has to remember which one it was last given or set itself.
void InventoryChooseRooster::onCustomiseTouched(engine::Ref*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED && _customise) {
        const CustomiseCallback customise = _customise;
        customise();
    }
}

}  // namespace Galdora
