/*
 * Draws one clan's column in two stages: the record and its fights are gathered into entries
 * first, and the frame update then turns the entries into list rows, one at a time. A row copies
 * its entry's numbers when it is built, so fights have to be added after the clan is loaded and
 * before the rows appear; a later one changes the entry but not the row. Both sides share the same
 * layout code, with most x positions mirrored and pictures flipped by side. A tap on a row's
 * attack button finds its entry again and passes it to the owning panel.
 */
#include "game/legacy_clans/clan_war_layer.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/ui/popup_parts.h"
#include "game/legacy_clans/clan_war_list_panel.h"
#include "game/legacy_clans/clan_war_parts.h"

namespace Galdora {

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

const engine::Vec2 kOwnHeaderPosition(100.79f, 233.64f);
const engine::Vec2 kOpponentHeaderPosition(119.7f, 233.64f);
constexpr int kHeaderZOrder = 2;
const engine::Vec2 kFlagPosition(19.65f, 21.71f);
constexpr float kFlagScale = 0.59f;
constexpr int kFlagWidth = 55;
const engine::Vec2 kStarBarPosition(92.07f, 14.91f);
constexpr float kStarLabelY = 13.1f;
const engine::Vec2 kWinSlotPosition(47.54f, 14.4f);
const engine::Vec2 kClanWarLayerNamePosition(86, 33);
const engine::Size kClanWarLayerListInset(20, 28);
// About the middle of a 222 wide column. It is a fixed point that does not follow the size given
// to init, so another column size needs another position here.
const engine::Vec2 kClanWarLayerListPosition(111.09f, 114.93f);
constexpr float kCellWidthInset = 16;
constexpr float kCellExtraHeight = 6;
constexpr float kCellShift = 6;
const engine::Vec2 kRingPosition(27.39f, 42.94f);
constexpr float kRingScale = 1.21f;
const engine::Color4B kClanWarLayerLevelColour(250, 120, 8, 255);
// One height for each beating, from the top down; it must hold at least kMaxBeaten values, as the
// skull loop indexes it directly.
constexpr std::array<float, 3> kSkullHeights = {54.98f, 39.5f, 24.41f};
constexpr float kSlotGap = 4;
constexpr float kSlotInset = 68;
constexpr float kClanWarLayerSlotY = 40;
const engine::Size kClanWarLayerNameBox(90, 20);
const engine::Vec2 kRowNamePosition(52.65f, 21.3f);
constexpr float kClanWarLayerStatY = 5.3f;
constexpr float kStatGap = 6;
const engine::Vec2 kAttackPosition(13.55f, 38.95f);
constexpr float kAttackScale = 0.69f;
constexpr float kRowGrowSeconds = 0.4f;

// The stat boxes of a row, left to right.
struct Stat {
    const char* icon;
    // A pointer to member, so that one loop can read a different field of the entry for each box.
    int ClanWarEntry::*value;
};
constexpr std::array<Stat, 4> kClanWarLayerStats = {{
    {"CA_AgilityIcon.png", &ClanWarEntry::agility},
    {"CA_CharismaIcon.png", &ClanWarEntry::charisma},
    {"CA_StrengthIcon.png", &ClanWarEntry::strength},
    {"CA_HpIcon.png", &ClanWarEntry::hitPoint},
}};

// Results fill the slots in the order they were added: a win followed by a committed loss gives
// the win picture, the lose picture and the not-attacked picture. An uncommitted loss looks the
// same as a slot not used yet.
const char* slotFrame(const ClanWarEntry& entry, size_t slot) {
    if (slot >= entry.results.size()) {
        return ClanWarLayer::kNotAttackFrame;
    }
    switch (entry.results[slot]) {
        case FightResult::Won:
            return ClanWarLayer::kWinSlotFrame;
        case FightResult::LostCommitted:
            return ClanWarLayer::kLoseSlotFrame;
        default:
            return ClanWarLayer::kNotAttackFrame;
    }
}

}  // namespace

ClanWarLayer* ClanWarLayer::create(const engine::Size& size, ClanWarListPanel* panel,
                                   bool ownSide) {
    return engine::createRef(new ClanWarLayer(), [&](ClanWarLayer* layer) {
        return layer->init(size, panel, ownSide);
    });
}

bool ClanWarLayer::init(const engine::Size& size, ClanWarListPanel* panel, bool ownSide) {
    if (!LayerExtension::init()) {
        return false;
    }
    _panel = panel;
    _ownSide = ownSide;
    setContentSize(size);
    setPosEnable(true, 10, 2);
    PopupParts::loadSheets({"ClanWar", "Clan", "CommonAssets", "MainMenuPopup"});

    _header = engine::Sprite::createWithSpriteFrameName(kHeaderFrame);
    _flag = ClanFlag::create();
    _starBar = ClanWarParts::createStarBar(kStarBarFrame, ownSide);
    _starLabel = gdLabel::create("", 10, LabelStyle::FirstPlain);
    _nameLabel = gdLabel::create("", 12, engine::Size(120, 20),
                                 ownSide ? engine::TextHAlignment::LEFT
                                         : engine::TextHAlignment::RIGHT,
                                 engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    auto* winSlot = engine::Sprite::createWithSpriteFrameName(kWinSlotFrame);
    _listView = engine::ui::ListView::create();
    // Checked together before the first use, so that a missing picture ends init with false
    // instead of a null access below.
    if (!_header || !_flag || !_starBar || !_starLabel || !_nameLabel || !winSlot || !_listView) {
        return false;
    }
    const float headerWidth = _header->getContentSize().width;
    _header->setPosition(ownSide ? kOwnHeaderPosition : kOpponentHeaderPosition);
    // One header picture serves both clans; the own side shows it flipped.
    _header->setFlippedX(ownSide);
    addChild(_header, kHeaderZOrder);

    // On a header 200 wide the flag would sit at 19.65 for the own clan and at 200 - 19.65 =
    // 180.35 for the opponent. The parts below are mirrored in the same way.
    _flag->setPosition(engine::Vec2(sideX(headerWidth, kFlagPosition.x), kFlagPosition.y));
    _flag->setScale(kFlagScale);
    _header->addChild(_flag);
    _starBar->setPosition(engine::Vec2(sideX(headerWidth, kStarBarPosition.x), kStarBarPosition.y));
    _header->addChild(_starBar);
    _starLabel->setTextColor(engine::Color4B::WHITE);
    _starLabel->setPosition(engine::Vec2(sideX(headerWidth, kStarBarPosition.x), kStarLabelY));
    _header->addChild(_starLabel);
    winSlot->setPosition(engine::Vec2(sideX(headerWidth, kWinSlotPosition.x), kWinSlotPosition.y));
    winSlot->setFlippedX(ownSide);
    _header->addChild(winSlot);
    _nameLabel->setTextColor(engine::Color4B::WHITE);
    // The anchor changes sides together with the mirrored x: the own name runs to the right from
    // its point and the opponent's to the left, so both stay over the header.
    _nameLabel->setAnchorPoint(ownSide ? engine::Vec2(0, 0.5f) : engine::Vec2(1, 0.5f));
    _nameLabel->setPosition(
        engine::Vec2(sideX(headerWidth, kClanWarLayerNamePosition.x), kClanWarLayerNamePosition.y));
    _header->addChild(_nameLabel);

    _listView->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // A column of 222 by 238 leaves a list of 202 by 210.
    _listView->setContentSize(engine::Size(size.width - kClanWarLayerListInset.width,
                                           size.height - kClanWarLayerListInset.height));
    _listView->setPosition(kClanWarLayerListPosition);
    _listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _listView->setScrollBarEnabled(false);
    _listView->setTouchEnabled(true);
    _listView->setBounceEnabled(true);
    addChild(_listView, 1);
    // The rows are built in update, so without this the list would stay empty.
    scheduleUpdate();
    return true;
}

void ClanWarLayer::loadData(const rapidjson::Value& clan, const ClanWarTotals& totals,
                            const std::string& name) {
    _nameLabel->setString(name);
    _flag->updatePresentation(ParserHelper::tryGetValueByKey<int>(clan, "Icon").value_or(0),
                              ParserHelper::tryGetValueByKey<int>(clan, "Level").value_or(0),
                              kFlagWidth);
    // Set again after the flag has been refreshed, so that it ends at the header's scale whatever
    // the refresh did to it.
    _flag->setScale(kFlagScale);
    ClanWarParts::showStars(_starBar, _starLabel, totals);
    // The old entries go before the new ones are made; otherwise a second load would append the
    // clan to itself.
    clear();
    const rapidjson::Value* roosters = ParserHelper::findMember(clan, "Roosters");
    // A record without roosters gives a null pointer here, which ends the loop at once and leaves
    // the column with its header alone.
    for (unsigned i = 0; roosters && i < ParserHelper::getArraySize(*roosters); ++i) {
        _entries.emplace_back(ClanWarEntry::create((*roosters)[i]));
    }
}

// Entries, rows and counters are reset together because _nextEntry is an index into _entries: left
// at 5 after a reload with 4 roosters, it would keep all new rows from being built.
void ClanWarLayer::clear() {
    _entries.clear();
    _listView->removeAllItems();
    _nextEntry = 0;
    _frameTimer = 0;
}

void ClanWarLayer::addActivity(const ClanWarActivity& activity) {
    // Each entry is offered the fight and decides by its id whether it took part, so fights of
    // strangers need no filtering by the caller.
    for (const auto& entry : _entries) {
        entry->addActivity(activity);
    }
}

void ClanWarLayer::update(float dt) {
    LayerExtension::update(dt);
    // One waiting row a frame, from the second frame on.
    if (_nextEntry >= _entries.size() || ++_frameTimer < 2) {
        return;
    }
    addChildToList(_entries[_nextEntry].get());
    // Moves on even when the row could not be built, so one missing picture does not hold up the
    // rows after it.
    ++_nextEntry;
}

void ClanWarLayer::addChildToList(ClanWarEntry* entry) {
    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName(kCellFrame);
    auto* cell = engine::ui::Layout::create();
    auto* ringBack = engine::Sprite::createWithSpriteFrameName("SHOP_RingBack.png");
    auto* race = engine::Sprite::createWithSpriteFrameName(
        GameHelpers::formatLocalized("SHOP_Race_%d.png", entry->race));
    auto* ringFront = engine::Sprite::createWithSpriteFrameName("SHOP_RingFront.png");
    gdLabel* level = gdLabel::create(std::to_string(entry->level), 12, LabelStyle::FirstOutline);
    gdLabel* name =
        gdLabel::create(entry->name, 11, kClanWarLayerNameBox,
                        _ownSide ? engine::TextHAlignment::LEFT : engine::TextHAlignment::RIGHT,
                        engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    // The race picture is left out of this test on purpose of its own check below: a race number
    // without a picture leaves the ring empty but keeps the row.
    if (!frame || !cell || !ringBack || !ringFront || !level || !name) {
        return;
    }
    const engine::Size frameSize(frame->getContentSize().width - kCellWidthInset,
                                 frame->getContentSize().height);
    // The cell is higher than the frame by 6, which keeps neighbouring rows apart.
    const engine::Size cellSize(frameSize.width, frameSize.height + kCellExtraHeight);
    const float width = frameSize.width;
    cell->setContentSize(cellSize);
    cell->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    frame->setContentSize(frameSize);
    // The frame is moved 6 away from the column's outer edge, the side on which the small skulls
    // hang outside it.
    frame->setPosition(engine::Vec2(cellSize.width / 2 + (_ownSide ? kCellShift : -kCellShift),
                                    cellSize.height / 2));
    cell->addChild(frame);

    ringBack->setScale(kRingScale);
    ringBack->setPosition(engine::Vec2(sideX(width, kRingPosition.x), kRingPosition.y));
    frame->addChild(ringBack);
    // Race, front ring and level are children of the back ring: they are placed in its unscaled
    // size and take on its scale of 1.21 with it.
    const engine::Size ring = ringBack->getContentSize();
    if (race) {
        race->setPosition(engine::Vec2(ring.width / 2, ring.height / 2));
        race->setFlippedX(_ownSide);
        ringBack->addChild(race);
    }
    ringFront->setPosition(engine::Vec2(ring.width / 2, ring.height / 2));
    ringBack->addChild(ringFront);
    level->setTextColor(kClanWarLayerLevelColour);
    level->setPosition(engine::Vec2(ring.width / 2, 2));
    ringBack->addChild(level);

    // The skulls of the times it was beaten: small ones by the outer edge, the big one on the
    // ring once it is out of the war.
    const int beaten = std::min(entry->beatenCount, ClanWarEntry::kMaxBeaten);
    // Two beatings show skulls at 54.98 and 39.5. The cap above also keeps i inside the table of
    // heights.
    for (int i = 0; i < beaten; ++i) {
        if (auto* skull = engine::Sprite::createWithSpriteFrameName(kSmallSkullFrame)) {
            // Half a width outside the frame, so the skull's inner edge just touches the frame's
            // edge on either side.
            const float half = skull->getContentSize().width / 2;
            skull->setPosition(engine::Vec2(_ownSide ? -half : width + half, kSkullHeights[i]));
            frame->addChild(skull);
        }
    }
    if (beaten == ClanWarEntry::kMaxBeaten) {
        if (auto* skull = engine::Sprite::createWithSpriteFrameName(kBigSkullFrame)) {
            skull->setPosition(ringBack->getPosition());
            // Added to the frame and not to the ring, so it is not enlarged by the ring's scale;
            // the z order of 1 keeps it above the parts added to the frame later.
            frame->addChild(skull, 1);
        }
    }

    for (size_t i = 0; i < ClanWarEntry::kMaxFights; ++i) {
        auto* slot = engine::Sprite::createWithSpriteFrameName(slotFrame(*entry, i));
        if (!slot) {
            continue;
        }
        const float slotWidth = slot->getContentSize().width;
        // With slots 16 wide the centres lie at 68, 88 and 108. Mirrored in a row 200 wide they
        // become 132, 112 and 92, so the first attack is the one nearest to the ring on both
        // sides.
        const float x = static_cast<float>(i) * (slotWidth + kSlotGap) + kSlotInset;
        slot->setPosition(engine::Vec2(sideX(width, x), kClanWarLayerSlotY));
        slot->setFlippedX(_ownSide);
        frame->addChild(slot);
    }

    name->setTextColor(engine::Color4B::WHITE);
    name->setAnchorPoint(_ownSide ? engine::Vec2(0, 0.5f) : engine::Vec2(1, 0.5f));
    name->setPosition(engine::Vec2(sideX(width, kRowNamePosition.x), kRowNamePosition.y));
    frame->addChild(name);

    // The stat boxes are not mirrored: they run from the left edge on both sides, in the order of
    // the table. Boxes 40 wide have their centres at 20, 66, 112 and 158.
    for (size_t k = 0; k < kClanWarLayerStats.size(); ++k) {
        auto* box = engine::Sprite::createWithSpriteFrameName("bar.png");
        auto* icon = engine::Sprite::createWithSpriteFrameName(kClanWarLayerStats[k].icon);
        gdLabel* value = gdLabel::create(std::to_string(entry->*kClanWarLayerStats[k].value), 8,
                                         LabelStyle::FirstPlain);
        if (!box || !icon || !value) {
            // Skips this stat alone; its place stays empty, because x depends on k and not on the
            // boxes already added.
            continue;
        }
        const engine::Size boxSize = box->getContentSize();
        box->setPosition(
            engine::Vec2(boxSize.width / 2 + static_cast<float>(k) * (boxSize.width + kStatGap),
                         kClanWarLayerStatY));
        frame->addChild(box);
        value->setTextColor(engine::Color4B::WHITE);
        value->setPosition(engine::Vec2(boxSize.width / 2, boxSize.height / 2));
        box->addChild(value);
        icon->setPosition(engine::Vec2(-2, boxSize.height / 2));
        box->addChild(icon);
    }

    // Only living opponents can be attacked. As the own side never gets the button, its position
    // needs no mirroring.
    if (!_ownSide && entry->beatenCount < ClanWarEntry::kMaxBeaten) {
        auto* attack =
            engine::ui::Button::create(kAttackFrame, "", "", engine::ui::TextureResType::PLIST);
        if (attack) {
            attack->setScale(kAttackScale);
            attack->setPosition(kAttackPosition);
            // Ties the button to its rooster; attackCallback reads the entry back from here, so
            // the one handler serves every row.
            attack->setUserObject(entry);
            attack->addTouchEventListener([this](engine::Ref* sender, TouchType type) {
                attackCallback(sender, type);
            });
            PopupParts::addCentredLabel(attack, GameHelpers::getLocalString("ATTACK"), 12);
            frame->addChild(attack);
        }
    }

    // The row grows inside a cell of its full size, so the list places it once and for all.
    frame->setScale(0);
    // Runs from 0 to full size in 0.4 seconds, fast at first and slowing towards the end.
    frame->runAction(
        engine::EaseExponentialOut::create(engine::ScaleTo::create(kRowGrowSeconds, 1)));
    _listView->pushBackCustomItem(cell);
}

void ClanWarLayer::attackCallback(engine::Ref* sender, TouchType type) {
    // A touch reports several events; acting on the end alone sends one request for each tap.
    if (type != TouchType::ENDED || !_panel) {
        return;
    }
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (auto* entry = node ? dynamic_cast<ClanWarEntry*>(node->getUserObject()) : nullptr) {
        // Keep this as the last step: once the war is over, the call takes the panel off the stage
        // and this column with it.
        _panel->fetchOpponent(*entry);
    }
}

void ClanWarLayer::viewCallback(engine::Ref* sender, TouchType type) {
    // On the opponent's column a view tap acts as an attack tap; on the own column it does
    // nothing.
    if (!_ownSide) {
        attackCallback(sender, type);
    }
}

void ClanWarLayer::backFromPopup() {
    removeChildByTag(kPopupTag);
}

}  // namespace Galdora
