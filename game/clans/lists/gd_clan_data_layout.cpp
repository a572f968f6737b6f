/*
 * Builds one clan row as a still picture: init turns the clan's values into labels and sprites
 * once and keeps just the clan id, so a clan whose data has changed needs a new row. The
 * background sprite is made and placed first because its size becomes the row's size. The list
 * that makes the row adds the touch listener and reads the id back through getClanId when the row
 * is tapped.
 */
#include "game/clans/clan_layout.h"
#include "game/clans/lists/gd_clan_data_layout.h"

#include <string>

#include "engine/scene/sprite.h"
#include "game/clans/create/gd_clan_badge.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

namespace {

using clan_layout::place;

constexpr const char* kClanDataLayoutClanScoreFrame = "CA_Clan_logo.png";
const engine::Vec2 kClanDataLayoutRankPosition(13.44f, 8.74f);
const engine::Vec2 kClanDataLayoutBadgePosition(35.62f, 10.84f);
constexpr float kClanDataLayoutBadgeScale = 0.33f;
const engine::Vec2 kClanDataLayoutNamePosition(50.98f, 8.59f);
// Row columns must match the list's column titles: the list's left edge is at 24.36 on the
// background, so x 175 here lies at 199.36 there, under the title at 200.
const engine::Vec2 kClanDataLayoutPermissionPosition(175, 9.74f);
// Wide enough for the longest word of a permission on one line (a word broken over three
// lines ran into the next row).
constexpr float kPermissionWidth = 40;
const engine::Vec2 kMembersPosition(225.64f, 8.74f);
const engine::Vec2 kClanDataLayoutScorePosition(295.13f, 8.74f);
const engine::Vec2 kScoreIconPosition(324.18f, 10.9f);

}  // namespace

GDClanDataLayout* GDClanDataLayout::create(int rank, const GDClanInfo& clan) {
    return engine::createRef(new GDClanDataLayout(),
                             [&](GDClanDataLayout* row) { return row->init(rank, clan); });
}

bool GDClanDataLayout::init(int rank, const GDClanInfo& clan) {
    if (!engine::ui::Layout::init()) {
        return false;
    }
    _clanId = clan.id;
    auto* back = engine::Sprite::createWithSpriteFrameName(kRowFrame);
    GDClanBadge* badge = GDClanBadge::create(clan.flag, clanTypeOf(clan.faction));
    gdLabel* name = gdLabel::create(clan.name, 12, LabelStyle::FirstPlain);
    // Checked before anything is placed, so a missing part fails the row while it is still empty.
    if (!back || !badge || !name) {
        return false;
    }
    const engine::Size size = back->getContentSize();
    setContentSize(size);
    place(this, back, engine::Vec2(size.width / 2, size.height / 2));
    badge->setScale(kClanDataLayoutBadgeScale);
    // The badge takes no touches of its own; the tap belongs to the whole row.
    badge->setTouchEnabled(false);
    place(this, badge, kClanDataLayoutBadgePosition);
    // Anchored at its left edge, so names of different lengths all start at the same x and grow to
    // the right.
    name->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    name->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    place(this, name, kClanDataLayoutNamePosition);
    // Just 0 and 1 have a text here, with the keys CLAN_PER_0 and CLAN_PER_1; another value leaves
    // the column blank and the row is still made.
    if (clan.permission == 0 || clan.permission == 1) {
        place(
            this,
            gdLabel::createByKey(GameHelpers::formatLocalized("CLAN_PER_%d", clan.permission), 7,
                                 engine::Size(kPermissionWidth, 0), engine::TextHAlignment::CENTER,
                                 engine::TextVAlignment::CENTER, LabelStyle::FirstPlain),
            kClanDataLayoutPermissionPosition);
    }
    // The chain stops at the first part that cannot be placed, and its false result makes init
    // fail.
    return place(this, gdLabel::create(std::to_string(rank), 10, LabelStyle::FirstPlain),
                 kClanDataLayoutRankPosition) &&
           place(this,
                 gdLabel::create(std::to_string(clan.memberCount), 10, LabelStyle::FirstPlain),
                 kMembersPosition) &&
           place(this, gdLabel::create(std::to_string(clan.score), 12, LabelStyle::FirstPlain),
                 kClanDataLayoutScorePosition) &&
           place(this, engine::Sprite::createWithSpriteFrameName(kClanDataLayoutClanScoreFrame),
                 kScoreIconPosition);
}

}  // namespace Galdora
