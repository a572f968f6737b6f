/*
 * Fills a popup with the details of one past war, reading the record during creation only and
 * keeping no reference to it. Creation runs the base popup's init, loads the sprite sheets, then
 * draws the band with both clans and last the result with the experience lines. Both drawing steps
 * place their nodes on the inherited frame, so neither can run before the base init. The first
 * step that returns false ends the chain and makes init fail.
 */
#include "game/clans/clan_layout.h"
#include "game/clans/war/gd_clan_war_info_panel.h"

#include <array>
#include <string>

#include "engine/scene/sprite.h"
#include "game/clans/create/gd_clan_badge.h"
#include "game/core/data/game_helpers.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

using clan_layout::place;

constexpr const char* kBadgeBackFrame = "GDCS_warInfoBadgeBack.png";
constexpr const char* kClanWarInfoScoreFrame = "CA_Clan_logo.png";
constexpr const char* kClanWarInfoXpFrame = "CA_ClanXp.png";
constexpr const char* kLineFrame = "GDCS_warInfoLine.png";
constexpr float kBadgeBackY = 132.56f;
const engine::Color4B kClanWarInfoVersusColour(140, 32, 23, 255);
// "VS" a little under the back's centre: the Persian one is taller in our font and reached
// the names' line above it.
constexpr float kVersusDrop = 3;
constexpr float kClanWarInfoBadgeX = 33.81f;
// Distance from the left clan's badge to the right one's; the loop multiplies it by 0 or 1, so the
// badges stand at x 33.81 and 274.59.
constexpr float kClanWarInfoBadgeStep = 240.78f;
constexpr float kClanWarInfoBadgeY = 31.97f;
constexpr float kClanWarInfoBadgeScale = 0.87f;
constexpr float kNameX = 67.83f;
constexpr float kNameStep = 172.14f;
constexpr float kNameY = 49.34f;
constexpr float kScoreY = 25.51f;
const engine::Color4B kScoreColour(53, 29, 17, 255);
constexpr float kScoreIconY = 27.2f;
constexpr float kClanWarInfoResultY = 182.63f;
constexpr float kFirstLineY = 82.96f;
constexpr float kLineStep = 24.41f;
// Added once, before the total, so that the dividing line fits between it and the lines above.
constexpr float kTotalGap = 5.8f;
constexpr float kKeyX = 43.78f;
constexpr float kNumberX = 257.57f;
const engine::Color4B kNumberColour(250, 120, 8, 255);
constexpr float kClanWarInfoXpIconX = 269.09f;
constexpr float kXpIconScale = 1.3f;
// The second line stands at y 58.55 and the total at 28.34, which puts this picture about halfway
// between them.
const engine::Vec2 kLinePosition(144.58f, 43.61f);

}  // namespace

GDClanWarInfoPanel* GDClanWarInfoPanel::create(const GDClanWarLogInfoNode& war) {
    return engine::createRef(new GDClanWarInfoPanel(),
                             [&](GDClanWarInfoPanel* panel) { return panel->init(war); });
}

bool GDClanWarInfoPanel::init(const GDClanWarLogInfoNode& war) {
    if (!PopupPanel::init(POPUP_TYPE_PLAIN, true, true)) {
        return false;
    }
    // The sheets must be loaded before the two calls below, which look up their pictures by frame
    // name.
    PopupParts::loadSheets({"CommonAssets", "GDClan"});
    return setBadgeDetail(war) && setWarDetail(war);
}

// Draws the picture band and both clans on it. The clans' parts are children of the band, so their
// coordinates count from its corner and not from the popup's.
bool GDClanWarInfoPanel::setBadgeDetail(const GDClanWarLogInfoNode& war) {
    auto* back = place(_frame, engine::Sprite::createWithSpriteFrameName(kBadgeBackFrame),
                       engine::Vec2(_frameSize.width / 2, kBadgeBackY));
    gdLabel* versus = gdLabel::createByKey("VS", 17, LabelStyle::FirstOutline);
    if (!back || !versus) {
        return false;
    }
    const engine::Size size = back->getContentSize();
    versus->setTextColor(kClanWarInfoVersusColour);
    place(back, versus, engine::Vec2(size.width / 2, size.height / 2 - kVersusDrop));
    for (int n = 0; n < 2; ++n) {
        // A copy, and a default record if the war holds no clan at this index, so the loop needs
        // no range check. Index 0 is drawn on the left.
        const GDClanWarLogInfoBase clan = war.getClanByIndex(n);
        GDClanBadge* badge = GDClanBadge::create(clan.clanFlag, clan.getClanType());
        gdLabel* name = gdLabel::create(clan.clanName, 11, LabelStyle::FirstOutline);
        gdLabel* score = gdLabel::create(std::to_string(clan.clanScore), 11, LabelStyle::FirstPlain);
        auto* icon = engine::Sprite::createWithSpriteFrameName(kClanWarInfoScoreFrame);
        if (!badge || !name || !score || !icon) {
            return false;
        }
        badge->setScale(kClanWarInfoBadgeScale);
        badge->setTouchEnabled(false);
        place(back, badge,
              engine::Vec2(kClanWarInfoBadgeX + kClanWarInfoBadgeStep * n, kClanWarInfoBadgeY));
        // Each text is anchored at its outer edge and grows towards the centre: the left name
        // starts at x 67.83, the right one ends at 239.97. A longer name therefore never moves off
        // its badge.
        const bool left = n == 0;
        name->setHorizontalAlignment(left ? engine::TextHAlignment::LEFT
                                          : engine::TextHAlignment::RIGHT);
        name->setAnchorPoint(left ? engine::Vec2::ANCHOR_MIDDLE_LEFT
                                  : engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        place(back, name, engine::Vec2(kNameX + kNameStep * n, kNameY));
        score->setTextColor(kScoreColour);
        score->setAnchorPoint(name->getAnchorPoint());
        place(back, score, engine::Vec2(kNameX + kNameStep * n, kScoreY));
        // The icons stand 30 to either side of the band's middle: -30 for index 0, -30 + 60 = +30
        // for index 1.
        place(back, icon, engine::Vec2(size.width / 2 - 30 + 60 * n, kScoreIconY));
    }
    return true;
}

// Writes the result and three experience lines for the first clan only; the second clan's
// experience is not shown.
bool GDClanWarInfoPanel::setWarDetail(const GDClanWarLogInfoNode& war) {
    gdLabel* result = gdLabel::create(war.getGameResultText(), 18, LabelStyle::FirstOutline);
    if (!result) {
        return false;
    }
    // The war's colour has no alpha, so full opacity is added for the label.
    const engine::Color3B colour = war.getResultColor();
    result->setTextColor(engine::Color4B(colour.r, colour.g, colour.b, 255));
    place(_frame, result, engine::Vec2(_frameSize.width / 2, kClanWarInfoResultY));

    const GDClanWarLogInfoBase own = war.getFirstClan();
    // The total is widened before the addition, so two large int values cannot overflow. With 45
    // from totems and 120 from fights the lines read 45, 120 and 165.
    const std::array<std::pair<const char*, long long>, 3> lines = {{
        {"GD_CLAN_WP_TOTEM", own.totemXp},
        {"GD_CLAN_WP_FIGHT_WIN", own.fightXp},
        {"GD_CLAN_WP_TOTAL", static_cast<long long>(own.totemXp) + own.fightXp},
    }};
    // y runs downwards through the loop: 82.96, then 58.55, then 34.14 less the gap, which is
    // 28.34 for the total.
    float y = kFirstLineY;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 2) {
            y -= kTotalGap;
        }
        gdLabel* key = gdLabel::createByKey(lines[i].first, 13, LabelStyle::FirstOutline);
        gdLabel* number =
            gdLabel::create(std::to_string(lines[i].second), 13, LabelStyle::FirstOutline);
        auto* icon = engine::Sprite::createWithSpriteFrameName(kClanWarInfoXpFrame);
        if (!key || !number || !icon) {
            return false;
        }
        key->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        place(_frame, key, engine::Vec2(kKeyX, y));
        // The text key doubles as the node's name, which tells the three numbers apart among the
        // frame's children.
        number->setName(lines[i].first);
        number->setTextColor(kNumberColour);
        // Right-anchored, so numbers of different length line up at their last digit, next to the
        // icon.
        number->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        number->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
        place(_frame, number, engine::Vec2(kNumberX, y));
        icon->setScale(kXpIconScale);
        place(_frame, icon, engine::Vec2(kClanWarInfoXpIconX, y));
        y -= kLineStep;
    }
    return place(_frame, engine::Sprite::createWithSpriteFrameName(kLineFrame), kLinePosition) !=
           nullptr;
}

}  // namespace Galdora
