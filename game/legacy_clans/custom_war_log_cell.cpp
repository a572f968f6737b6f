/*
 * Draws one row of the older war log from a WarLogEntry. updateItem clears the row, keeps the
 * entry and puts a container of the row's size in it, then either shows the empty-log text or lets
 * buildWar lay out the war. Everything in buildWar is placed relative to the container's centre or
 * edges, so the container must have its size first. A tap on the information button goes through
 * detailsCallback to the view selector, with the button carrying the entry.
 */
#include "game/legacy_clans/custom_war_log_cell.h"

#include <string>

#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/game_helpers.h"
#include "game/core/ui/popup_parts.h"
#include "game/legacy_clans/clan_flag.h"

namespace Galdora {

namespace {

constexpr float kEmptySize = 12;
constexpr float kResultX = 12;
constexpr float kCustomWarLogCellResultSize = 10;
constexpr float kCustomWarLogCellVersusSize = 12;
const engine::Color4B kCustomWarLogCellVersusColour(108, 58, 24, 255);
constexpr float kCustomWarLogCellNameSize = 9;
constexpr float kNameWidth = 100;
constexpr float kNameOffsetX = 45;
constexpr float kCustomWarLogCellNameRise = 10;
// These offsets from the row's centre are written for the second clan, on the right. The first
// clan uses them with x negated, so changing one value moves both sides alike.
const engine::Vec2 kStarsIconOffset(50, -5);
const engine::Vec2 kStarsTextOffset(59, -5);
constexpr float kCustomWarLogCellStarsSize = 9;
constexpr float kFlagOffsetX = 100;
constexpr int kCustomWarLogCellFlagWidth = 20;
constexpr float kCustomWarLogCellInfoScale = 0.65f;
constexpr float kInfoSize = 10;

struct ResultLook {
    const char* key;
    engine::Color4B text;
    engine::Color3B tint;
};

// Draw has no case of its own: it and any unknown result value take the default look, so a row can
// always be drawn.
ResultLook lookOf(int result) {
    switch (result) {
        case WarLogEntry::Victory:
            return {"VICTORY", engine::Color4B(engine::Color3B::GREEN, 255),
                    engine::Color3B(200, 255, 230)};
        case WarLogEntry::Defeat:
            return {"DEFEAT", engine::Color4B(engine::Color3B::RED, 255),
                    engine::Color3B(255, 200, 230)};
        default:
            return {"DRAW_LOWER", engine::Color4B::WHITE, engine::Color3B::WHITE};
    }
}

gdLabel* customWarLogCellWhiteLabel(const std::string& text, float size) {
    gdLabel* label = gdLabel::create(text, size, LabelStyle::FirstPlain);
    if (label) {
        label->setTextColor(engine::Color4B::WHITE);
    }
    return label;
}

}  // namespace

CustomWarLogCell* CustomWarLogCell::create() {
    return engine::createRef(new CustomWarLogCell(),
                             [](CustomWarLogCell* cell) { return cell->init(); });
}

// Works on a fresh cell as well as on one that already shows another entry, since the old children
// go first. With a null entry or a missing container picture the row stays blank. The entry is
// stored before buildWar runs because buildWar reads _entry for the button.
void CustomWarLogCell::updateItem(WarLogEntry* entry, const engine::Size& size) {
    removeAllChildren();
    _entry = entry;
    auto* container = engine::Scale9Sprite::createWithSpriteFrameName(kContainerFrame);
    if (!entry || !container) {
        return;
    }
    container->setContentSize(size);
    container->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    addChild(container);
    if (entry->noContent) {
        if (gdLabel* empty =
                gdLabel::createByKey("EMPTY_LISTVIEW_TEXT", kEmptySize, LabelStyle::FirstPlain)) {
            empty->setTextColor(engine::Color4B::WHITE);
            empty->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            container->addChild(empty);
        }
        return;
    }
    buildWar(container, *entry);
}

// Creates every piece before it attaches or tints anything, so a row is either complete or a bare
// container, never half built. False means that a piece could not be made; updateItem does not act
// on it and leaves the bare container in the row.
bool CustomWarLogCell::buildWar(engine::Node* container, const WarLogEntry& entry) {
    const engine::Size size = container->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    const ResultLook look = lookOf(entry.result);
    gdLabel* result =
        gdLabel::createByKey(look.key, kCustomWarLogCellResultSize, LabelStyle::FirstOutline);
    gdLabel* versus = gdLabel::create("VS", kCustomWarLogCellVersusSize, LabelStyle::FirstPlain);
    gdLabel* first = gdLabel::create(entry.firstClanName, kCustomWarLogCellNameSize,
                                     engine::Size(kNameWidth, 0), engine::TextHAlignment::RIGHT,
                                     engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    gdLabel* second = gdLabel::create(entry.secondClanName, kCustomWarLogCellNameSize,
                                      engine::Size(kNameWidth, 0), engine::TextHAlignment::LEFT,
                                      engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    auto* firstStarsIcon = engine::Sprite::createWithSpriteFrameName(kStarsFrame);
    auto* secondStarsIcon = engine::Sprite::createWithSpriteFrameName(kStarsFrame);
    gdLabel* firstStars = customWarLogCellWhiteLabel(std::to_string(entry.firstClanStars),
                                                     kCustomWarLogCellStarsSize);
    gdLabel* secondStars = customWarLogCellWhiteLabel(std::to_string(entry.secondClanStars),
                                                      kCustomWarLogCellStarsSize);
    ClanFlag* firstFlag = ClanFlag::create();
    ClanFlag* secondFlag = ClanFlag::create();
    auto* info = engine::ui::Button::create(kInfoFrame, "", "", engine::ui::TextureResType::PLIST);
    // The order matters here: the button's label is added last in the chain, so addCentredLabel is
    // reached only once info is known not to be null.
    if (!result || !versus || !first || !second || !firstStarsIcon || !secondStarsIcon ||
        !firstStars || !secondStars || !firstFlag || !secondFlag || !info ||
        !PopupParts::addCentredLabel(info, GameHelpers::getLocalString("INFO"), kInfoSize)) {
        return false;
    }
    container->setColor(look.tint);
    result->setTextColor(look.text);
    // Anchored at its left edge, the result text starts at the same x in each row, however long
    // the translated word is.
    result->setAnchorPoint(engine::Vec2(0, 0.5f));
    result->setPosition(engine::Vec2(kResultX, centre.y));
    container->addChild(result);
    versus->setTextColor(kCustomWarLogCellVersusColour);
    versus->setPosition(centre);
    container->addChild(versus);
    // Each name ends 45 points from the middle, on its own side of "VS".
    first->setTextColor(engine::Color4B::WHITE);
    first->setAnchorPoint(engine::Vec2(1, 0.5f));
    first->setPosition(centre + engine::Vec2(-kNameOffsetX, kCustomWarLogCellNameRise));
    container->addChild(first);
    second->setTextColor(engine::Color4B::WHITE);
    second->setAnchorPoint(engine::Vec2(0, 0.5f));
    second->setPosition(centre + engine::Vec2(kNameOffsetX, kCustomWarLogCellNameRise));
    container->addChild(second);
    // In a row 300 wide and 40 high the centre is (150, 20), so the icons sit at x 100 and 200,
    // both at y 15. The star counts below start at x 91 and 209. Their anchors face the middle, so
    // more digits extend outwards and do not run into the icons.
    firstStarsIcon->setPosition(centre + engine::Vec2(-kStarsIconOffset.x, kStarsIconOffset.y));
    secondStarsIcon->setPosition(centre + kStarsIconOffset);
    container->addChild(firstStarsIcon);
    container->addChild(secondStarsIcon);
    firstStars->setAnchorPoint(engine::Vec2(1, 0.5f));
    firstStars->setPosition(centre + engine::Vec2(-kStarsTextOffset.x, kStarsTextOffset.y));
    secondStars->setAnchorPoint(engine::Vec2(0, 0.5f));
    secondStars->setPosition(centre + kStarsTextOffset);
    container->addChild(firstStars);
    container->addChild(secondStars);
    // An entry holds no clan levels, hence kNoLevel for both flags.
    firstFlag->updatePresentation(entry.firstClanIcon, ClanFlag::kNoLevel,
                                  kCustomWarLogCellFlagWidth);
    secondFlag->updatePresentation(entry.secondClanIcon, ClanFlag::kNoLevel,
                                   kCustomWarLogCellFlagWidth);
    firstFlag->setPosition(centre + engine::Vec2(-kFlagOffsetX, 0));
    secondFlag->setPosition(centre + engine::Vec2(kFlagOffsetX, 0));
    container->addChild(firstFlag);
    container->addChild(secondFlag);
    info->setScale(kCustomWarLogCellInfoScale);
    info->setAnchorPoint(engine::Vec2(1, 0.5f));
    // The right-edge anchor puts the scaled button flush with the row's right end.
    info->setPosition(engine::Vec2(size.width, centre.y));
    // The entry parameter is const, so the button is given the pointer kept in _entry, which
    // refers to the same object. Calling buildWar with an entry other than _entry would show one
    // war and open another.
    info->setUserObject(_entry.get());
    info->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            detailsCallback(sender, type);
        });
    container->addChild(info);
    return true;
}

// Only the end of a touch counts, so one tap gives one call instead of one for each touch event.
// Without a selector the tap does nothing.
void CustomWarLogCell::detailsCallback(engine::Ref* sender,
                                       engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED && _viewSelector) {
        _viewSelector(sender);
    }
}

}  // namespace Galdora
