// The rows, the league banner and the clan event side bar of the leaderboards panel, and the
// two ways out of it from a row.
#include <rapidjson/document.h>

#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/legacy_clans/clan_flag.h"
#include "game/social/league_panel.h"
#include "game/social/league_system.h"

namespace Galdora {

namespace {

// Sprites are looked up by these frame names, so each has to match the picture sheet to the
// letter, odd spellings and spaces included.
constexpr const char* kLeagueRowBuildersRowFrame = "SP_Container.png";
constexpr const char* kSplitterFrame = "Leader Board_Spliter.png";
constexpr const char* kMedalBarFrame = "Medal_Bar.png";
constexpr const char* kLeagueRowBuildersScoreFrame = "CA_Score.png";
constexpr const char* kLeagueRowBuildersCrownFrame = "CA_Crown.png";
constexpr const char* kClanQuestFrame = "League_ClanQuest.png";
constexpr const char* kBannerFrame = "LEAGUE_Banner.png";
constexpr const char* kUnrankedBadgeFrame = "LEAGUE_UnrangedBadge.png";
constexpr const char* kUpFrame = "LEAGUE_Up.png";
constexpr const char* kLeagueRowBuildersClockFrame = "Clock-Ba.png";
constexpr const char* kFieldFrame = "flagFieldLong.png";
constexpr const char* kCardFrame = "side_bar_cadr.png";
constexpr const char* kPassedFrame = "Passed_Icon.png";
constexpr int kProfileGameType = 7;
// Gap between the right edge of a row and the right edge of its score bar.
constexpr float kMedalBarInset = 10;
const engine::Color4B kLeagueRowBuildersLevelColour(2, 254, 205, 255);
// Player names on the top roosters tab take this dark grey, while on the league tab they are
// white.
const engine::Color4B kOtherBoardName(51, 51, 51, 255);
// Tint for the row whose user id equals UserSystem's playerId.
const engine::Color3B kOwnRow(200, 255, 230);
const engine::Color4B kPermissionColour(96, 38, 11, 255);
const engine::Color4B kMembersColour(200, 125, 45, 255);
const engine::Color4B kCountdownColour(40, 40, 40, 255);
constexpr float kBannerY = 125.31f;
// Leagues 1 to 5 show the up picture in the banner; 6 is the highest group and goes without it.
constexpr int kLastLeagueWithUp = 5;
// Highest number used when the passed badges are listed, so that list ends at
// "LB_eventBadge4.png".
constexpr int kLastBadge = 4;

// The container of a row, its rank at x and the splitter at splitterX; null when a picture is
// missing.
struct RowParts {
    // Null here marks the whole record as failed, so callers test this field before touching the
    // others.
    engine::ui::Layout* cell = nullptr;
    engine::Scale9Sprite* container = nullptr;
    engine::Sprite* medalBar = nullptr;
    // Size of the container picture, which the cell takes over; callers centre their labels on
    // half its height.
    engine::Size size;
};

// Creates and checks all the pieces before the first addChild, so a missing one yields an empty
// record and never a half-built row. The score label comes after the pictures because its box is
// worked out from the bar and icon sizes. The caller still adds the rank and the names and pushes
// the cell into the list.
RowParts makeRow(float splitterX, const char* scoreIcon, const std::string& score, float scoreSize,
                 bool grouped) {
    RowParts row;
    auto* container = engine::Scale9Sprite::createWithSpriteFrameName(kLeagueRowBuildersRowFrame);
    auto* cell = engine::ui::Layout::create();
    auto* splitter = engine::Sprite::createWithSpriteFrameName(kSplitterFrame);
    auto* bar = engine::Sprite::createWithSpriteFrameName(kMedalBarFrame);
    auto* icon = engine::Sprite::createWithSpriteFrameName(scoreIcon);
    if (!container || !cell || !splitter || !bar || !icon) {
        return row;
    }
    const engine::Size size = container->getContentSize();
    const engine::Size barSize = bar->getContentSize();
    const float iconWidth = icon->getContentSize().width;
    gdLabel* scoreLabel = gdLabel::create(
        score, scoreSize, engine::Size(barSize.width + iconWidth, barSize.height),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    if (!scoreLabel) {
        return row;
    }
    // The cell was created without a size; it takes the container's, and the positions here and in
    // the callers are in its coordinates.
    cell->setContentSize(size);
    container->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    cell->addChild(container);
    splitter->setPosition(engine::Vec2(splitterX, size.height / 2));
    cell->addChild(splitter);
    // A sprite is placed by its centre, so half the bar's width comes off as well: a row 300 wide
    // with a bar 60 wide gives 300 - 10 - 30 = 260, and the bar ends at 290.
    bar->setPosition(
        engine::Vec2(size.width - kMedalBarInset - barSize.width / 2, size.height / 2));
    cell->addChild(bar);
    // The icon is a child of the bar, so x counts from the bar's left edge. An icon 40 wide is
    // centred at 0.2 * 40 - 4 = 4 and sticks out 16 to the left of the bar.
    icon->setPosition(engine::Vec2(0.2f * iconWidth - 4, barSize.height / 2));
    bar->addChild(icon);
    scoreLabel->setTextColor(engine::Color4B::WHITE);
    scoreLabel->setIsPointNumber(grouped);
    // The score sits a fifth of the icon's width right of the bar's centre, away from the icon: a
    // bar 60 wide and an icon 40 wide give 30 + 8 = 38.
    scoreLabel->setPosition(engine::Vec2(barSize.width / 2 + 0.2f * iconWidth, barSize.height / 2));
    bar->addChild(scoreLabel);
    row.cell = cell;
    row.container = container;
    row.medalBar = bar;
    row.size = size;
    return row;
}

// A box with a positive width fixes the area and centres the text in it; the default ZERO box
// leaves the label without a fixed area. The anchor then decides which way the text grows: (0,
// 0.5) starts it at the position, (1, 0.5) ends it there. On null nothing was added, and the row
// builders carry on without that label.
gdLabel* leagueRowBuildersAddLabel(engine::Node* parent, const std::string& text, float size,
                                   const engine::Vec2& position, const engine::Color4B& colour,
                                   const engine::Size& box = engine::Size::ZERO,
                                   engine::Vec2 anchor = engine::Vec2(0.5f, 0.5f)) {
    gdLabel* label = box.width > 0
                         ? gdLabel::create(text, size, box, engine::TextHAlignment::CENTER,
                                           engine::TextVAlignment::CENTER, LabelStyle::FirstPlain)
                         : gdLabel::create(text, size, LabelStyle::FirstPlain);
    if (!label) {
        return nullptr;
    }
    label->setTextColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// Returns null and adds nothing when the frame is missing, so a caller can place a picture and
// test for it in one condition. The position is in the parent's coordinates.
engine::Sprite* leagueRowBuildersAddSprite(engine::Node* parent, const std::string& frame,
                                           const engine::Vec2& position, float scale = 1) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        return nullptr;
    }
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

// The index is a position in _rewards counted from 0, not a rank: 2 gives "LB_eventBadge2.png".
std::string badgeFrame(int index) {
    return GameHelpers::formatLocalized("LB_eventBadge%d.png", index);
}

}  // namespace

// --- Rows -------------------------------------------------------------------------------------

bool LeaguePanel::addChildToList(const UserListData& data) {
    // Player rows belong to these two tabs; on another one the call returns before creating
    // anything and the list stays as it was.
    if (_currentTab != TabMyLeague && _currentTab != TabTopRoosters) {
        return false;
    }
    const bool league = _currentTab == TabMyLeague;
    RowParts row = makeRow(40, league ? kLeagueRowBuildersScoreFrame : kLeagueRowBuildersCrownFrame,
                           std::to_string(data.getScore()), 6.4f, true);
    if (!row.cell) {
        return false;
    }
    const float middle = row.size.height / 2;
    leagueRowBuildersAddLabel(row.cell, std::to_string(data.getRank()), 12,
                              engine::Vec2(24, middle), engine::Color4B::WHITE,
                              engine::Size(26, row.size.height));
    leagueRowBuildersAddLabel(row.cell, GameHelpers::formatLocalized(" lvl %d", data.getLevel()),
                              10, engine::Vec2(90, middle), kLeagueRowBuildersLevelColour);
    leagueRowBuildersAddLabel(row.cell, data.getUsername(), 10, engine::Vec2(190, middle),
                              league ? engine::Color4B::WHITE : kOtherBoardName,
                              engine::Size(180, row.size.height));
    // The tint goes on the container alone. The labels and the score bar are children of the cell,
    // so they keep their own colours.
    if (data.getUserId() == UserSystem::getInstance()->playerId) {
        row.container->setColor(kOwnRow);
    }
    // Tag and name are how the row remembers its player: profileCallback reads both back to open
    // the profile, so neither can be reused for another purpose.
    row.cell->setTag(static_cast<int>(data.getUserId()));
    row.cell->setName(data.getUsername());
    row.cell->setTouchEnabled(true);
    // The listener keeps a bare pointer to the panel, so a row must not outlive it.
    row.cell->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            profileCallback(sender, type);
        });
    PopupParts::growListRow(row.cell, _listView);
    _listView->pushBackCustomItem(row.cell);
    return true;
}

bool LeaguePanel::addChildToList(const ClanListData& data) {
    // No tab is refused here: the clan events tab gets the quest icon and the badge, and whichever
    // other tab is current gets the plain league look.
    const bool event = _currentTab == TabClanEvents;
    RowParts row = makeRow(34.18f, event ? kClanQuestFrame : kLeagueRowBuildersScoreFrame,
                           std::to_string(data.getScore()), 6, false);
    // Created before the check, so that a missing flag or a failed row leaves the list untouched.
    ClanFlag* flag = ClanFlag::create();
    if (!row.cell || !flag) {
        return false;
    }
    const float middle = row.size.height / 2;
    if (event) {
        // The badge and the rank share the left column, the badge above at 22.34 and the number
        // below at 8.64. The result is not tested: a row without its badge picture is still shown.
        leagueRowBuildersAddSprite(row.cell, getRewardBadgeByRank(data.getRank()),
                                   engine::Vec2(18.69f, 22.34f), 0.22f);
        leagueRowBuildersAddLabel(row.cell, std::to_string(data.getRank()), 11,
                                  engine::Vec2(18.69f, 8.64f), engine::Color4B::WHITE);
    } else {
        // Anchored at the left edge, so ranks 7, 42 and 100 start at the same x and grow to the
        // right.
        leagueRowBuildersAddLabel(row.cell, std::to_string(data.getRank()), 12,
                                  engine::Vec2(8.64f, middle), engine::Color4B::WHITE,
                                  engine::Size::ZERO, engine::Vec2(0, 0.5f));
    }
    flag->updatePresentation(data.getLogoId(), data.getLevel(), 22);
    flag->setPosition(engine::Vec2(51.7f, 16.94f));
    row.cell->addChild(flag);
    leagueRowBuildersAddLabel(row.cell, data.getClanName(), 10, engine::Vec2(120, 23),
                              engine::Color4B::WHITE, engine::Size(100, 12));
    leagueRowBuildersAddLabel(row.cell,
                              GameHelpers::formatLocalized(
                                  GameHelpers::getLocalString("CLAN_PER_%d"), data.getPermission()),
                              7, engine::Vec2(120, 8.64f), kPermissionColour);
    leagueRowBuildersAddLabel(row.cell, GameHelpers::getLocalString("MEMBERS"), 8,
                              engine::Vec2(198, 23), kMembersColour);
    leagueRowBuildersAddLabel(row.cell, std::to_string(data.getMembers()), 8,
                              engine::Vec2(198, 8.64f), kMembersColour);
    // clanInfoCallback reads the clan id back from the tag.
    row.cell->setTag(static_cast<int>(data.getClanId()));
    row.cell->setTouchEnabled(true);
    row.cell->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            clanInfoCallback(sender, type);
        });
    PopupParts::growListRow(row.cell, _listView);
    _listView->pushBackCustomItem(row.cell);
    return true;
}

// Sets no tag, name or touch listener on the row, so unlike the player and clan rows it has no way
// out of the panel.
bool LeaguePanel::addChildToList(const TournamentLeaderboardListData& data) {
    RowParts row =
        makeRow(40, kLeagueRowBuildersScoreFrame, std::to_string(data.getScore()), 7, true);
    if (!row.cell) {
        return false;
    }
    const float middle = row.size.height / 2;
    leagueRowBuildersAddLabel(row.cell, std::to_string(data.getRank()), 12,
                              engine::Vec2(24, middle), engine::Color4B::WHITE,
                              engine::Size(26, row.size.height));
    // The box reaches 90 to either side of 133.53, from 43.53 to 223.53, so a name starts just
    // past the splitter at 40.
    leagueRowBuildersAddLabel(row.cell, data.getName(), 10, engine::Vec2(133.53f, middle),
                              engine::Color4B::WHITE, engine::Size(180, row.size.height));
    PopupParts::growListRow(row.cell, _listView);
    _listView->pushBackCustomItem(row.cell);
    return true;
}

// --- Leaving by a row -------------------------------------------------------------------------

void LeaguePanel::profileCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // The cast gives null for a null sender or one that is not a node, and both are ignored.
    // Acting on ENDED alone opens the profile once per tap rather than on the press and each move
    // as well.
    auto* row = dynamic_cast<engine::Node*>(sender);
    if (row && type == engine::ui::Widget::TouchEventType::ENDED) {
        ScreenOpeners::get().publicProfileSceneNew(this, static_cast<GameType>(kProfileGameType),
                                                   row->getTag(), row->getName());
    }
}

void LeaguePanel::clanInfoCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* row = dynamic_cast<engine::Node*>(sender);
    if (row && type == engine::ui::Widget::TouchEventType::ENDED) {
        // The tag is taken as a clan id, so this callback fits clan rows only; on a player row it
        // would ask for a clan by a player's id.
        fetchClanInfo(row->getTag());
    }
}

// --- League banner ----------------------------------------------------------------------------

bool LeaguePanel::setBannerDetails() {
    // The old banner goes first, so the method can be called again whenever the league changes.
    // The countdown label hangs below that banner and goes with it, so the pointer is cleared
    // before anything can fail; otherwise it could be left pointing at a removed label.
    _frame->removeChildByTag(kBannerTag);
    _countdownLabel = nullptr;
    const LeagueSystem* system = LeagueSystem::getInstance();
    const int league = system->getCurrentLeague();
    auto* banner = engine::Sprite::createWithSpriteFrameName(kBannerFrame);
    if (!banner) {
        return false;
    }
    banner->setPosition(engine::Vec2(_frameSize.width / 2, kBannerY));
    // The tag is what lets the next call find this banner and remove it.
    _frame->addChild(banner, 0, kBannerTag);
    // League 0 has a picture of its own name; league 3 gives "LEAGUE_Badge3.png".
    const std::string badge = league == 0
                                  ? std::string(kUnrankedBadgeFrame)
                                  : GameHelpers::formatLocalized("LEAGUE_Badge%d.png", league);
    if (!leagueRowBuildersAddSprite(banner, badge, engine::Vec2(26.51f, 23.63f), 0.5f)) {
        return false;
    }
    // Returns true with _countdownLabel still null, so code that writes the countdown has to test
    // the pointer even after a success.
    if (league < 0) {
        return true;
    }
    // The number goes into the key before the lookup: league 2 reads the text
    // "LEAGUE_GROUP_NAME_2". League 0 gets a name this way too.
    const std::string group = GameHelpers::getLocalString(
        GameHelpers::formatLocalized("LEAGUE_GROUP_NAME_%d", league).c_str());
    leagueRowBuildersAddLabel(banner, group, 11, engine::Vec2(48.98f, 34.88f),
                              engine::Color4B::WHITE, engine::Size::ZERO, engine::Vec2(0, 0.5f));
    // An unranked player gets the badge, the name and the clock but no reward line.
    if (league > 0) {
        // The comparison comes first, so in league 6 the picture is never asked for and its
        // absence cannot fail the banner.
        if (league <= kLastLeagueWithUp &&
            !leagueRowBuildersAddSprite(banner, kUpFrame, engine::Vec2(212.65f, 11.88f))) {
            return false;
        }
        // Anchored at its right edge: the text ends at 224.06 and grows to the left, away from the
        // clock centred at 275.19.
        leagueRowBuildersAddLabel(banner, GameHelpers::getLocalString("LP_LEAGUE_UNTIL_END"), 8.4f,
                                  engine::Vec2(224.06f, 35.47f), engine::Color4B::WHITE,
                                  engine::Size::ZERO, engine::Vec2(1, 0.5f));
        leagueRowBuildersAddLabel(banner, GameHelpers::getLocalString("LP_REWARD_2"), 10,
                                  engine::Vec2(96.03f, 11.49f), engine::Color4B::WHITE,
                                  engine::Size::ZERO, engine::Vec2(0, 0.5f));
        if (!leagueRowBuildersAddSprite(banner, "CA_Gold.png", engine::Vec2(230.62f, 10.92f),
                                        0.7f) ||
            !leagueRowBuildersAddSprite(banner, "CA_Gem.png", engine::Vec2(285.33f, 10.92f),
                                        0.7f)) {
            return false;
        }
        // A league without an entry in the reward table reads 0, so the banner then shows "0" and
        // not a blank.
        leagueRowBuildersAddLabel(banner, std::to_string(system->getUserLeagueRewardGold(league)),
                                  9, engine::Vec2(253.42f, 9.79f), engine::Color4B::WHITE);
        leagueRowBuildersAddLabel(banner, std::to_string(system->getUserLeagueRewardGem(league)), 9,
                                  engine::Vec2(304.07f, 9.79f), engine::Color4B::WHITE);
    }
    engine::Sprite* clock = leagueRowBuildersAddSprite(banner, kLeagueRowBuildersClockFrame,
                                                       engine::Vec2(275.19f, 37.31f));
    if (!clock) {
        return false;
    }
    // Starts empty and is kept in the member so the text can be set later. It is a child of the
    // clock, so it lives as long as this banner does.
    _countdownLabel =
        leagueRowBuildersAddLabel(clock, "", 8, engine::Vec2(32.25f, 8.35f), kCountdownColour);
    return _countdownLabel != nullptr;
}

// --- Reward badges and the clan event side bar ------------------------------------------------

int LeaguePanel::getCurrentRewardStanding(int rank) const {
    // The first entry that contains the rank wins, so the order of _rewards matters if ranges
    // overlap. Without a match the result is the number of entries, one past the last index: with
    // three rewards, 3 means no reward.
    for (size_t i = 0; i < _rewards.size(); ++i) {
        if (_rewards[i].containsRank(rank)) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(_rewards.size());
}

// Takes a rank but stores an index into _rewards. It has to run again when either the rank or the
// rewards change, since the side bar reads the stored index.
void LeaguePanel::setCurrentClanRewardStanding(int standing) {
    _rewardIndex = getCurrentRewardStanding(standing);
}

// The first three ranks have their own "R" badges, whatever the reward table says. From rank 4 on
// the badge follows the matching entry: a rank first matched by _rewards[2] gives
// "LB_eventBadge2.png".
std::string LeaguePanel::getRewardBadgeByRank(int rank) const {
    if (rank >= 1 && rank <= 3) {
        return GameHelpers::formatLocalized("LB_eventBadgeR%d.png", rank);
    }
    return badgeFrame(getCurrentRewardStanding(rank));
}

// Lists the badges below the clan's own, best first, to be shown as already passed. The vector is
// emptied at the start, so a clan without a reward gets an empty list and not the previous
// content.
void LeaguePanel::getClanPreviousRewardBadges(int standing, std::vector<std::string>& badges) {
    badges.clear();
    const int count = static_cast<int>(_rewards.size());
    // A lookup never gives more than the count, so a larger index was not worked out from the
    // present rewards and is looked up again.
    if (_rewardIndex > count) {
        setCurrentClanRewardStanding(standing);
        if (_rewardIndex > count) {
            return;
        }
    }
    // Equal to the count means the rank earned no reward, so there is nothing to list.
    if (_rewardIndex == count) {
        return;
    }
    // First place has passed the badges of second and third, second place that of third. Third
    // place has no "R" badge below it and goes straight to the numbered ones.
    if (standing == 2) {
        badges.emplace_back("LB_eventBadgeR3.png");
    } else if (standing == 1) {
        badges.emplace_back("LB_eventBadgeR2.png");
        badges.emplace_back("LB_eventBadgeR3.png");
    }
    // Starts one past the clan's own entry: index 2 adds badges 3 and 4. First place with index 0
    // gets R2 and R3 and then 1 to 4, six in all.
    for (int index = _rewardIndex + 1; index <= kLastBadge; ++index) {
        badges.push_back(badgeFrame(index));
    }
}

// Fills the side bar once: with no bar, or one that already has children, it returns false and
// changes nothing, so the bar has to be emptied before a refill. The badge follows the standing
// passed in while the amounts follow _rewardIndex, so setCurrentClanRewardStanding has to run
// first with the same standing.
bool LeaguePanel::setClanFlagDetails(int standing) {
    if (!_flagBar || !_flagBar->getChildren().empty()) {
        return false;
    }
    const engine::Size bar = _flagBar->getContentSize();
    engine::Sprite* badge = leagueRowBuildersAddSprite(_flagBar, getRewardBadgeByRank(standing),
                                                       engine::Vec2(58.06f, 210), 0.58f);
    if (!badge) {
        return false;
    }
    const int count = static_cast<int>(_rewards.size());
    // No reward for this rank: the badge moves down from y 210 to the card, and a leaderboard text
    // takes the place of the amounts and the passed badges. Leaving here also keeps the index
    // below within range.
    if (_rewardIndex >= count || _rewardIndex < 0) {
        engine::Sprite* card = leagueRowBuildersAddSprite(
            _flagBar, kCardFrame, engine::Vec2(51.82f, bar.height / 2 - 24));
        if (!card) {
            return false;
        }
        badge->setPosition(engine::Vec2(51.64f, 103.85f));
        const engine::Size cardSize = card->getContentSize();
        // Centred at a quarter of the card's height and half as tall as the card, the box covers
        // the card's lower half.
        leagueRowBuildersAddLabel(card, GameHelpers::getLocalString("CLAN_EVENT_LEADERBOARD"), 7.8f,
                                  engine::Vec2(cardSize.width / 2, cardSize.height / 4),
                                  engine::Color4B::WHITE,
                                  engine::Size(cardSize.width * 0.9f, cardSize.height / 2));
        return true;
    }
    const ClanReward& reward = _rewards[_rewardIndex];
    // One line per reward, from top to bottom: icon, icon scale, amount, text size and height in
    // the bar. A further reward needs just another entry, about 15 lower.
    const struct {
        const char* icon;
        float iconScale;
        int amount;
        float size;
        float y;
    } fields[] = {{"CA_Gem.png", 0.64f, reward.getGem(), 8, 174.42f},
                  {"CA_Gold.png", 0.64f, reward.getGold(), 8, 159.1f},
                  {"CA_ClanXp.png", 1, reward.getClanXp(), 9, 143.66f}};
    for (const auto& field : fields) {
        engine::Sprite* back =
            leagueRowBuildersAddSprite(_flagBar, kFieldFrame, engine::Vec2(52.29f, field.y));
        // Icon and amount are children of the field picture, so their positions are the same in
        // all the lines and only the field's y changes.
        if (!back || !leagueRowBuildersAddSprite(back, field.icon, engine::Vec2(4.37f, 6.79f),
                                                 field.iconScale)) {
            return false;
        }
        leagueRowBuildersAddLabel(back, std::to_string(field.amount), field.size,
                                  engine::Vec2(35.26f, 5.57f), engine::Color4B::WHITE);
    }
    engine::Sprite* card = leagueRowBuildersAddSprite(
        _flagBar, kCardFrame, engine::Vec2(bar.width / 2 + 6.4f, bar.height / 2 - 24));
    auto* list = engine::ui::ListView::create();
    if (!card || !list) {
        return false;
    }
    const engine::Size cardSize = card->getContentSize();
    list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    // The list takes 90% of the card and is offset by 5%: a card of 100 by 80 gives a list of 90
    // by 72 at (5, 4).
    list->setContentSize(cardSize * 0.9f);
    list->setPosition(engine::Vec2(cardSize.width * 0.05f, cardSize.height * 0.05f));
    card->addChild(list);
    std::vector<std::string> badges;
    getClanPreviousRewardBadges(standing, badges);
    // At 0.3 of the list's height three lines fit in view, and the rest are reached by scrolling;
    // six badges need 1.8 times the height.
    const engine::Size lineSize(list->getContentSize().width * 0.92f,
                                list->getContentSize().height * 0.3f);
    for (const std::string& frame : badges) {
        auto* line = engine::ui::Layout::create();
        if (!line) {
            return false;
        }
        line->setContentSize(lineSize);
        if (!leagueRowBuildersAddSprite(
                line, frame, engine::Vec2(lineSize.width * 0.3f, lineSize.height / 2), 0.3f) ||
            !leagueRowBuildersAddSprite(
                line, kPassedFrame, engine::Vec2(lineSize.width * 0.86f, lineSize.height / 2))) {
            return false;
        }
        list->pushBackCustomItem(line);
    }
    return true;
}

}  // namespace Galdora
