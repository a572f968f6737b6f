/*
 * Shows a raid's ranking beside a panel about its boss, and lets the player enter the raid or
 * collect the prize. The reply is parsed first; init then compares it with the live event's
 * remaining time and builds either the running or the after-raid panel, a choice that also decides
 * what the action button does. While the raid runs, update and the live-ops event both watch the
 * clock, and the first to see it end asks for a fresh board. That reply does not change this
 * popup: it builds a new one, which replaces it.
 */
#include "game/world/raid/raid_leader_board_popup.h"

#include <algorithm>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/user_system.h"
#include "game/shop/live_ops_system.h"
#include "game/world/map/top_bar.h"
#include "game/world/raid/raid_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;
using engine::Vec2;

const char* const kRaidLeaderBoardSheets[] = {"SettingsScene", "CommonAssets",    "SharedPopup",
                                              "Buttons",       "GameEndingPopup", "Raid"};
const char* const kRaidLeaderBoardBackgroundFrame = "RD_Background.png";
const char* const kCloseFrame = "CloseBigIcon.png";
const char* const kRaidLeaderBoardHeaderFrame = "RD_Leaderboard_White.png";
const char* const kRowFrame = "RD_Leaderboard_Gray.png";
const char* const kOwnRowFrame = "RD_Leaderboard_Green.png";
const char* const kBossFrame = "RD_Boss.png";
const char* const kBossBeatenFrame = "RD_Boss_Lose.png";
const char* const kBarFrame = "RD_Boss_Bar.png";
const char* const kBarFrontFrame = "RD_Boss_Bar_Front.png";
const char* const kRaidLeaderBoardFightFrame = "BUTTON_N1.png";
const char* const kPrizeFrame = "RD_BTN_Prize.png";
const char* const kBoardLoadError = "ERROR loading Raid leaderBoard";

constexpr uint8_t kBackdropAlpha = 190;
// How far the panel sits below the centre of the visible area.
constexpr float kPanelDrop = 9;
constexpr float kPanelScale = 0.9f;
constexpr float kCloseScale = 0.88f;
// This and the positions below are in the background's unscaled coordinates, because the parts are
// its children and shrink with it. Change them against the art's full size, not the size on
// screen.
const Vec2 kClosePosition(360.5f, 235.5f);
const Vec2 kListTop(310, 180);
const Vec2 kHeaderPosition(264, 180);
const Vec2 kPinnedRowPosition(264.5f, 90.5f);
const Vec2 kBossBottom(171, 124);
constexpr float kBossNameGap = 5;
const Vec2 kBarPosition(171, 106);
// Lifts the damage bar above the background's other children, which are added without an order of
// their own.
constexpr int kBarZOrder = 10;
const Vec2 kFightPosition(310, 71);
const Vec2 kParticipatedPosition(308, 71);
const Vec2 kPrizePosition(313, 71);
// The number of rows the board's area holds, the pinned row included: four list rows, or three and
// the pinned one.
constexpr int kVisibleRows = 4;
// The share of the row's width where the name starts and the damage ends, and the rank's inset.
constexpr float kNameShare = 0.15f;
// With a row 200 wide, the name starts at 30 and the damage ends at 198.
constexpr float kDamageShare = 0.99f;
constexpr float kRankInset = 1;

constexpr float kSize9 = 9;
constexpr float kSize10 = 10;
constexpr float kSize11 = 11;
constexpr float kSize12 = 12;
constexpr float kSize14 = 14;

constexpr engine::Color3B kOwnGreen(34, 198, 23);
constexpr engine::Color3B kReachedGreen(23, 153, 33);
constexpr engine::Color3B kBlack(0, 0, 0);
constexpr engine::Color3B kWhite(255, 255, 255);
constexpr engine::Color3B kRaidLeaderBoardRed(255, 0, 0);
const Vec2 kLeftMiddle(0, 0.5f);
const Vec2 kCentre(0.5f, 0.5f);
const Vec2 kRightMiddle(1, 0.5f);

}  // namespace

// --- The reply -------------------------------------------------------------------------------

bool RaidLeaderBoardData::init(const Json& data) {
    *this = RaidLeaderBoardData();
    // Without a board array the reply is refused, and the fields stay at the defaults just
    // restored.
    if (!data.IsObject() || !data.HasMember("boards") || !data["boards"].IsArray()) {
        return false;
    }
    playerDamage = ParserHelper::tryGetValueByKey<long long>(data, "playerDamage", 0);
    playerStatus = ParserHelper::tryGetValueByKey<int>(data, "playerStatus", 0);
    // -1 stands for no chest: the claim's reply opens nothing then, and the prize button needs a
    // value above 0.
    playerChest = ParserHelper::tryGetValueByKey<int>(data, "playerChest", -1);
    totalDamage = ParserHelper::tryGetValueByKey<long long>(data, "totalDamage", 0);
    // The default of 1 keeps the damage share defined when the reply has no maximum; with no total
    // either, the bar shows 0 percent.
    maxDamage = ParserHelper::tryGetValueByKey<long long>(data, "maxDamage", 1);
    totalPlayer = ParserHelper::tryGetValueByKey<long long>(data, "totalPlayer", 100);
    name = ParserHelper::tryGetValueByKey<std::string>(data, "name", "");
    int rank = 0;
    for (const Json& item : data["boards"].GetArray()) {
        // Counted before the entry is checked, so a skipped entry still uses up its rank. Three
        // items with a broken second one give two rows, ranked 1 and 3. boards and ranks grow
        // together and must keep the same length, as buildLeaderBoard reads both by one index.
        ++rank;
        if (!item.IsObject()) {
            continue;
        }
        boards.push_back({ParserHelper::tryGetValueByKey<long long>(item, "playerId", 0),
                          ParserHelper::tryGetValueByKey<std::string>(item, "playerName", ""),
                          ParserHelper::tryGetValueByKey<long long>(item, "damage", 0)});
        ranks.push_back(rank);
    }
    return true;
}

// --- Building --------------------------------------------------------------------------------

RaidLeaderBoardPopup* RaidLeaderBoardPopup::create(const Json& data, LayerExtension* parent,
                                                   bool openAnimation) {
    return engine::createRef(new RaidLeaderBoardPopup(), [&](RaidLeaderBoardPopup* p) {
        return p->init(data, parent, openAnimation);
    });
}

bool RaidLeaderBoardPopup::init(const Json& data, LayerExtension* parent, bool openAnimation) {
    _parent = parent;
    // The data is read before the layer is set up, so a bad reply fails before anything is built.
    if (!_data.init(data) || !LayerExtension::init()) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    setColor(kBlack);
    setOpacity(kBackdropAlpha);
    setOpenAnimation(openAnimation);
    setCloseOnOutsideTouch(true);
    // The sheets must be loaded before the first sprite is made, since the art below is looked up
    // by frame name.
    for (const char* sheet : kRaidLeaderBoardSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }

    _background = engine::Sprite::createWithSpriteFrameName(kRaidLeaderBoardBackgroundFrame);
    if (!_background) {
        return false;
    }
    // The open animation scales the content node to 1, so the scaled background sits in a
    // holder of its scaled size.
    auto* panel = engine::Node::create();
    if (!panel) {
        return false;
    }
    const engine::Size art = _background->getContentSize();
    // Art of 400 by 300 gives a holder of 360 by 270, with the background centred in it at (180,
    // 135).
    panel->setContentSize(engine::Size(art.width * kPanelScale, art.height * kPanelScale));
    panel->setAnchorPoint(kCentre);
    panel->setPosition(director->getVisibleOrigin() +
                       Vec2(view.width / 2, view.height / 2 - kPanelDrop));
    _background->setPosition(art.width * kPanelScale / 2, art.height * kPanelScale / 2);
    panel->addChild(_background);
    addChild(panel);
    setContentNode(panel);

    LiveOpsSystem* liveOps = LiveOpsSystem::getInstance();
    // Three cases follow from this and the time. Event data with time left gives the running panel
    // and a countdown. Event data with no time left gives the after-raid panel. No event data
    // gives the running panel without a refresh, as there is no end to wait for.
    const bool raidLiveOp = liveOps->getLiveOpsData(LiveOpsType::Raid) != nullptr;
    const int64_t remaining = liveOps->getEventRemainedTime(LiveOpsType::Raid);
    _remaining = static_cast<double>(remaining);
    _afterRaid = raidLiveOp && remaining <= 0;
    // Only a popup that saw the raid running asks again when its time runs out.
    _refreshSent = !raidLiveOp || remaining <= 0;

    auto* close =
        engine::ui::Button::create(kCloseFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!close) {
        return false;
    }
    close->setPosition(kClosePosition);
    close->setTag(kCloseTag);
    close->setScale(kCloseScale);
    close->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType t) {
        buttonTouchCallback(sender, t);
    });
    _background->addChild(close);

    // Both builders depend on what was set above: the background they add to, the remaining time
    // and the parsed data. The board comes first, so the panel's parts are added after it.
    if (!buildLeaderBoard() || !(_afterRaid ? buildAfterRaidPanel() : buildRunningPanel())) {
        return false;
    }
    _background->setScale(kPanelScale);
    return true;
}

// Makes the rows first, because the player's own row decides whether one is pinned, and that in
// turn decides how tall the list is. A row, list or header that cannot be made fails the whole
// popup.
bool RaidLeaderBoardPopup::buildLeaderBoard() {
    const int64_t self = UserSystem::getInstance()->playerId;
    for (size_t i = 0; i < _data.boards.size(); ++i) {
        const RaidLeaderBoardData::Entry& entry = _data.boards[i];
        const bool own = entry.playerId == self;
        Row row = createRow(std::to_string(_data.ranks[i]),
                            entry.playerName.empty() ? GameHelpers::getLocalString("RAID_UNKNOWN")
                                                     : entry.playerName,
                            entry.damage, own);
        if (!row.layout) {
            return false;
        }
        _rows.push_back(row);
    }
    const auto ownRow =
        std::find_if(_rows.begin(), _rows.end(), [](const Row& r) { return r.own; });
    std::string pinnedRank;
    if (ownRow != _rows.end()) {
        const int rank = _data.ranks[static_cast<size_t>(ownRow - _rows.begin())];
        // Ranks 1 to 3 are in sight without scrolling even in the shortened list, so they need no
        // pin. Rank 4 is pinned: the list drops to three rows and the player's row stands beneath
        // it.
        if (rank >= kVisibleRows) {
            pinnedRank = std::to_string(rank);
        }
    } else if (_data.playerStatus == kStatusMayClaim) {
        // The player may claim but is not among the rows sent, so his rank is unknown and a dash
        // takes its place.
        pinnedRank = "-";
    }
    if (!pinnedRank.empty()) {
        // Must be settled before the list's height is computed from it further down.
        _visibleRows = kVisibleRows - 1;
        // Uses the player's own name and playerDamage from the reply, because there may be no
        // board entry to copy them from.
        _pinned = createRow(pinnedRank, UserSystem::getInstance()->name, _data.playerDamage, true);
        if (!_pinned.layout) {
            return false;
        }
        // At the layout's own bottom-left anchor: the row stands on the fight button.
        _pinned.layout->setPosition(kPinnedRowPosition);
        _background->addChild(_pinned.layout);
    }

    // Serves as a measure for the list and is never added to the screen.
    auto* rowArt = engine::Sprite::createWithSpriteFrameName(kRowFrame);
    _list = engine::ui::ListView::create();
    if (!rowArt || !_list) {
        return false;
    }
    const engine::Size rowSize = rowArt->getContentSize();
    _list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _list->setAnchorPoint(Vec2(0.5f, 1));
    _list->setPosition(kListTop);
    // Clipped, so that a long board does not run over the pinned row and the button below.
    _list->setClippingEnabled(true);
    _list->setItemsMargin(0);
    _list->setScrollBarEnabled(false);
    _list->setBounceEnabled(true);
    _list->setGravity(engine::ui::ListView::Gravity::CENTER_HORIZONTAL);
    // Rows 30 high give a list of 120, or 90 with a pinned row; the rest is reached by scrolling.
    _list->setContentSize(engine::Size(rowSize.width, rowSize.height * _visibleRows));
    {
        // One layout for the whole board, however many rows it has.
        const engine::ui::ListView::LayoutBatch batch(_list);
        for (const Row& row : _rows) {
            _list->pushBackCustomItem(row.layout);
        }
    }
    _background->addChild(_list);

    auto* header = engine::Sprite::createWithSpriteFrameName(kRaidLeaderBoardHeaderFrame);
    if (!header) {
        return false;
    }
    header->setPosition(kHeaderPosition);
    // The title may be missing without harm, while the header art is required.
    if (auto* title =
            gdLabel::createByKey("RAID_LEADER_BOARD", kSize11, LabelStyle::FirstOutline)) {
        const engine::Size size = header->getContentSize();
        title->setPosition(size.width / 2, size.height / 2);
        header->addChild(title);
    }
    _background->addChild(header);
    return true;
}

// Builds one row for both the list and the pinned place. On failure the returned row has a null
// layout, which is what callers must test before using it.
RaidLeaderBoardPopup::Row RaidLeaderBoardPopup::createRow(const std::string& rank,
                                                          const std::string& name, int64_t damage,
                                                          bool own) const {
    Row row;
    auto* art = engine::Sprite::createWithSpriteFrameName(own ? kOwnRowFrame : kRowFrame);
    auto* layout = engine::ui::Layout::create();
    if (!art || !layout) {
        return row;
    }
    const engine::Size size = art->getContentSize();
    layout->setContentSize(size);
    layout->setBackGroundImage(own ? kOwnRowFrame : kRowFrame);
    art->setPosition(size.width / 2, size.height / 2);
    layout->addChild(art);
    // Places a label on the row's middle line and returns null when it cannot be made, so the
    // row's label pointers may be null even when its layout is not.
    const auto place = [&](const std::string& text, float x, const Vec2& anchor) {
        gdLabel* label = gdLabel::create(text, kSize10, LabelStyle::FirstOutline);
        if (label) {
            label->setAnchorPoint(anchor);
            label->setPosition(x, size.height / 2);
            if (own) {
                label->setColor(kOwnGreen);
            }
            layout->addChild(label);
        }
        return label;
    };
    row.rank = place(rank, kRankInset, kLeftMiddle);
    row.name = place(name, size.width * kNameShare, kLeftMiddle);
    // Anchored at its right edge, so longer numbers grow to the left and the column stays aligned.
    row.damage = place(std::to_string(damage), size.width * kDamageShare, kRightMiddle);
    row.own = own;
    // Set last: a filled layout tells the caller that the row is complete.
    row.layout = layout;
    return row;
}

bool RaidLeaderBoardPopup::loadBossInfo(const char* frame) {
    auto* boss = engine::Sprite::createWithSpriteFrameName(frame);
    if (!boss) {
        return false;
    }
    boss->setAnchorPoint(Vec2(0.5f, 0));
    boss->setPosition(kBossBottom);
    _background->addChild(boss);
    // Anchored at its top, the name hangs from (171, 119), 5 below the boss's feet, and longer
    // text spreads evenly to both sides.
    addPanelLabel(_data.name, kSize9, kBossBottom - Vec2(0, kBossNameGap), kBlack, Vec2(0.5f, 1));
    return true;
}

gdLabel* RaidLeaderBoardPopup::addPanelLabel(const std::string& text, float size,
                                             const Vec2& position, const engine::Color3B& color,
                                             const Vec2& anchor) {
    // The colour also picks the style: black text is plain, and other colours get the outlined
    // one. Changing a label's colour can therefore change its outline too.
    const LabelStyle style = color == kBlack ? LabelStyle::FirstPlain : LabelStyle::FirstOutline;
    gdLabel* label = gdLabel::create(text, size, style);
    if (label) {
        label->setAnchorPoint(anchor);
        label->setPosition(position);
        label->setColor(color);
        _background->addChild(label);
        // Recorded for getPanelTexts. Row labels, the header's title and the button's caption do
        // not pass through here and are not listed there.
        _panelLabels.push_back(label);
    }
    return label;
}

// Returns the panel's texts in the order they were added, without the spaces around them. For "
// 50/100" the first and last other characters are at 1 and 6, so six characters from 1 give
// "50/100". A text of spaces alone becomes an empty string, which keeps the entries matched to the
// labels.
std::vector<std::string> RaidLeaderBoardPopup::getPanelTexts() const {
    std::vector<std::string> texts;
    for (const gdLabel* label : _panelLabels) {
        std::string text = label->getString();
        const auto first = text.find_first_not_of(' ');
        const auto last = text.find_last_not_of(' ');
        texts.push_back(first == std::string::npos ? "" : text.substr(first, last - first + 1));
    }
    return texts;
}

bool RaidLeaderBoardPopup::buildRunningPanel() {
    if (!loadBossInfo(kBossFrame)) {
        return false;
    }
    _damageBar = engine::ui::LoadingBar::create(kBarFrame, engine::ui::TextureResType::PLIST);
    if (!_damageBar) {
        return false;
    }
    _damageBar->setPosition(kBarPosition);
    // The share in doubles: any two 64-bit damages give their whole percent, truncated.
    const int percent = _data.maxDamage < 1 ? 0
                                            : OutsideNumber::clampDouble<int>(
                                                  static_cast<double>(_data.totalDamage) * 100.0 /
                                                      static_cast<double>(_data.maxDamage),
                                                  0, 100);
    // 250 of 1000 fills 25 percent, 999 of 1000 still 99, and 1500 of 1000 is held at 100. A
    // maximum below 1 leaves the bar empty instead of dividing by it.
    _damageBar->setPercent(static_cast<float>(percent));
    if (auto* front = engine::Sprite::createWithSpriteFrameName(kBarFrontFrame)) {
        const engine::Size size = _damageBar->getContentSize();
        front->setPosition(size.width / 2, size.height / 2);
        _damageBar->addChild(front);
    }
    _background->addChild(_damageBar, kBarZOrder);

    // Captions and values centred on their places, in two columns either side of the boss.
    addPanelLabel(GameHelpers::getLocalString("RAID_RAMAINING_DAMAGE"), kSize9, Vec2(130, 92),
                  kBlack, kCentre);
    // Compares the damages themselves, not the rounded percent, so 999 of 1000 is not yet green.
    // The after-raid panel uses the same limit to tell a win from a loss.
    const bool reached = _data.totalDamage >= _data.maxDamage;
    _damageCount = addPanelLabel(
        " " + std::to_string(_data.totalDamage) + "/" + std::to_string(_data.maxDamage), kSize9,
        Vec2(225, 92), reached ? kReachedGreen : kBlack, kCentre);
    addPanelLabel(GameHelpers::getLocalString("RAID_PARTICIPANTS"), kSize9, Vec2(130, 78), kBlack,
                  kCentre);
    addPanelLabel(std::to_string(_data.totalPlayer), kSize9, Vec2(225, 78), kBlack, kCentre);
    addPanelLabel(GameHelpers::getLocalString("RAID_TIME_TO_END"), kSize12, Vec2(130, 63), kBlack,
                  kCentre);
    // The label is made even when there is no time to show, so that a later live-ops event can
    // fill it in.
    _timeLabel = addPanelLabel(
        _remaining > 0 ? GameHelpers::GetTimeFormattedShort(static_cast<int64_t>(_remaining)) : "",
        kSize12, Vec2(220, 62), kBlack, kCentre);

    // A player who has not taken part gets the fight button; for the others a red note stands in
    // almost the same place.
    if (_data.playerStatus < kStatusTookPart) {
        _actionButton = createActionButton(kRaidLeaderBoardFightFrame, kFightPosition);
        if (!_actionButton) {
            return false;
        }
        if ((_actionLabel =
                 gdLabel::createByKey("DN_IN_BTN_TEXT", kSize10, LabelStyle::FirstPlain))) {
            _actionLabel->setColor(kBlack);
        }
    } else {
        addPanelLabel(GameHelpers::getLocalString("RAID_PARTICIPATED"), kSize10,
                      kParticipatedPosition, kRaidLeaderBoardRed, kCentre);
    }
    // The caption is centred here only when both parts exist; a button whose caption could not be
    // made still works.
    if (_actionButton && _actionLabel) {
        const engine::Size size = _actionButton->getContentSize();
        _actionLabel->setPosition(size.width / 2, size.height / 2);
        _actionButton->addChild(_actionLabel);
    }
    return true;
}

// Builds the outcome of a finished raid. The button is always there, and its caption tells why it
// can or cannot be pressed, so the key picked below also decides whether it is enabled.
bool RaidLeaderBoardPopup::buildAfterRaidPanel() {
    _actionButton = createActionButton(kPrizeFrame, kPrizePosition);
    if (!_actionButton) {
        return false;
    }
    const char* buttonKey = "RAID_PRIZE_DISABLE";
    // The raid is lost while the total is below the maximum; an equal total counts as a win. After
    // a loss the button keeps its disabled caption whatever the player's status.
    if (_data.totalDamage < _data.maxDamage) {
        if (!loadBossInfo(kBossFrame)) {
            return false;
        }
        addPanelLabel(GameHelpers::getLocalString("RAID_BOSS_TOOK_OVER_CITY"), kSize14,
                      Vec2(171, 90), kBlack, kCentre);
        addPanelLabel(GameHelpers::getLocalString("RAID_YOU_FAILED"), kSize12, Vec2(171, 61),
                      kRaidLeaderBoardRed, kCentre);
    } else {
        if (!loadBossInfo(kBossBeatenFrame)) {
            return false;
        }
        addPanelLabel(GameHelpers::getLocalString("RAID_BOSS_ELIMINATED"), kSize12, Vec2(171, 102),
                      kRaidLeaderBoardRed, kCentre);
        addPanelLabel(GameHelpers::getLocalString("RAID_BY"), kSize9, Vec2(171, 82), kBlack,
                      kCentre);
        addPanelLabel(GameHelpers::formatLocalized(
                          GameHelpers::getLocalString("RAID_ROOSTER_NUMBER"), _data.totalPlayer),
                      kSize12, Vec2(171, 62), kBlack, kCentre);
        if (_data.playerStatus == kStatusMayClaim) {
            // With the right to claim, chest 3 offers the prize, while 0 or -1 shows it as already
            // collected. A win without that right keeps the disabled caption.
            buttonKey = _data.playerChest > 0 ? "RAID_COLLECT_YOUR_PRIZE" : "RAID_PRIZE_COLLECTED";
        }
    }
    // The texts are compared, not the pointers, so this key must stay spelled exactly as in the
    // choice above or the button would never be enabled.
    const bool claimable = std::string(buttonKey) == "RAID_COLLECT_YOUR_PRIZE";
    _actionButton->setEnabled(claimable);
    if ((_actionLabel = gdLabel::createByKey(buttonKey, kSize10, LabelStyle::FirstOutline))) {
        const engine::Size size = _actionButton->getContentSize();
        _actionLabel->setPosition(size.width / 2, size.height / 2);
        _actionButton->addChild(_actionLabel);
    }
    return true;
}

// Makes the single action button for either panel. The tag is the same in both, and
// buttonTouchCallback tells the two uses apart by _afterRaid. Returns null on failure, which
// callers treat as a failed build.
engine::ui::Button* RaidLeaderBoardPopup::createActionButton(const char* frame,
                                                             const Vec2& position) {
    auto* button = engine::ui::Button::create(frame, "", "", engine::ui::TextureResType::PLIST);
    if (button) {
        button->setPosition(position);
        button->setTag(kActionTag);
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType t) {
                buttonTouchCallback(sender, t);
            });
        _background->addChild(button);
    }
    return button;
}

// --- Buttons ---------------------------------------------------------------------------------

void RaidLeaderBoardPopup::buttonTouchCallback(engine::Ref* sender,
                                               engine::ui::Widget::TouchEventType type) {
    // Acts on a completed touch, so a press that is still held or was cancelled does nothing.
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // The cast holds because this callback is attached to buttons alone, and those are nodes.
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag == kCloseTag) {
        popThis();
        return;
    }
    if (tag != kActionTag) {
        return;
    }
    if (_afterRaid) {
        rapidjson::Document body(rapidjson::kObjectType);
        body.AddMember("raidId", RaidSystem::getRaidID(), body.GetAllocator());
        // The popup stays open while the claim is on its way; the reply opens the chest and closes
        // it.
        sendRequest(kClaimRequest, body, true);
        return;
    }
    if (_data.playerStatus == kStatusTookPart || _data.playerStatus == kStatusMayClaim) {
        popThis();
        return;
    }
    ScreenOpeners::get().raidScene();
    pop();
}

// --- The raid's time -------------------------------------------------------------------------

void RaidLeaderBoardPopup::onLiveOpsEvent(engine::EventCustom* event) {
    const auto* liveOps = dynamic_cast<const LiveOpsEvent*>(event);
    if (!liveOps || liveOps->type != LiveOpsType::Raid) {
        return;
    }
    // The time is asked from LiveOpsSystem and replaces the local countdown, which only sums frame
    // times and could drift. The visible text changes here too; update counts without touching the
    // label.
    const int64_t remaining = LiveOpsSystem::getInstance()->getEventRemainedTime(LiveOpsType::Raid);
    if (remaining > 0) {
        _remaining = static_cast<double>(remaining);
        if (_timeLabel) {
            _timeLabel->setString(GameHelpers::GetTimeFormattedShort(remaining));
        }
        return;
    }
    raidTimeOver();
}

void RaidLeaderBoardPopup::update(float dt) {
    LayerExtension::update(dt);
    // Once the refresh is sent, or was never due, the clock has nothing left to trigger.
    if (_refreshSent) {
        return;
    }
    _remaining -= dt;
    if (_remaining <= 0) {
        raidTimeOver();
    }
}

// Reached from both the frame countdown and the live-ops event, possibly in turn for the same
// ending. The flag is set before the request goes out, so a second call sends nothing.
void RaidLeaderBoardPopup::raidTimeOver() {
    if (_refreshSent) {
        return;
    }
    _refreshSent = true;
    if (_actionButton) {
        // With the raid over, the fight button must not lead into it while the new board is
        // loading.
        _actionButton->setVisible(false);
    }
    // The raid that just ended: the live event keeps its id after its end.
    rapidjson::Document body(rapidjson::kObjectType);
    // The body stays empty, since the raid is named in the path: id 42 gives "/42".
    sendRequest(kBoardRequest, body, true, "/" + std::to_string(RaidSystem::getRaidID()));
}

// --- Requests --------------------------------------------------------------------------------

void RaidLeaderBoardPopup::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    const bool hasData = reply.IsObject() && reply.HasMember("data") && !reply["data"].IsNull();
    LayerExtension::sendRequestSuccedded(apiName, reply);
    // A reply without data still reaches the base, but neither opens a new popup nor closes this
    // one.
    if (!hasData) {
        return;
    }
    const Json& data = reply["data"];
    if (apiName == kBoardRequest) {
        // Prefers the screen the top bar belongs to now and falls back to the one this popup was
        // given.
        LayerExtension* screen =
            TopBar::hasInstance() && TopBar::getInstance()->getParentLayerExtension()
                ? TopBar::getInstance()->getParentLayerExtension()
                : _parent;
        // Built without the open animation, so the replacement appears in place. Its init reads
        // the event's time again and picks the panel that fits.
        if (auto* popup = create(data, _parent, false); popup && screen) {
            screen->pushPopup(popup);
        }
        // Runs even if the new popup could not be made, so an outdated board does not stay on
        // screen.
        pop();
    } else if (apiName == kClaimRequest && _data.playerChest != -1) {
        // The chest's number comes from the board reply kept in _data, while its contents come
        // from the claim's reply.
        ScreenOpeners::get().chestOpeningScene(data, _data.playerChest, -1);
        pop();
    }
}

// A failed board request adds its own message; a failed claim gets just the base's handling. Both
// close the popup.
void RaidLeaderBoardPopup::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                             const Json& reply) {
    if (apiName == kBoardRequest) {
        CoreHooks::get().showError(kBoardLoadError);
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    popThis();
}

// --- Entering and leaving --------------------------------------------------------------------

void RaidLeaderBoardPopup::onEnter() {
    LayerExtension::onEnter();
    // The check keeps a repeated entry from registering a second listener, which would handle the
    // same event twice.
    if (!_liveOpsListener) {
        _liveOpsListener = engine::EventListenerCustom::create(
            LiveOpsEvent::kName, [this](engine::EventCustom* event) { onLiveOpsEvent(event); });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_liveOpsListener.get(), this);
    }
}

void RaidLeaderBoardPopup::onExit() {
    // The listener's callback holds a plain pointer to this popup, so it is removed on leaving.
    // Clearing the field lets the next onEnter register a new one.
    if (_liveOpsListener) {
        getEventDispatcher()->removeEventListener(_liveOpsListener.get());
        _liveOpsListener = nullptr;
    }
    LayerExtension::onExit();
}

}  // namespace Galdora
