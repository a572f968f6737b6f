/*
 * Shows the result of a finished fight and, except after online fights, first writes the commit
 * reply into the wallet, rooster, chests and league. init checks the reply, notes the old level,
 * experience and chest count, applies the reply and only then builds the picture, so the
 * experience bar can run from the old values to the new. The layout reads what those earlier steps
 * stored, which fixes their order. On a rooster level-up, taps are held back until the bar's
 * animation has reached addLevelCallback. Taps then lead to a chest scene, the level-up popup or
 * out of the fight.
 */
#include "game/fight/ending/game_ending_popup.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/world/campaign/campaign_system.h"
#include "game/world/dungeons/dungeon_system.h"

namespace Galdora {

namespace {

constexpr const char* kWinFrame = "GE_WinScreen.png";
constexpr const char* kLoseFrame = "GE_LoseScreen.png";
constexpr const char* kWinLeafFrame = "GE_LeafWin.png";
constexpr const char* kLoseLeafFrame = "GE_LeafLose.png";
constexpr const char* kGameEndingGoldFrame = "CA_Gold.png";
constexpr const char* kChestFrame = "CA_Chest.png";
constexpr const char* kChestFullFrame = "CA_ChestUnAvailable.png";
constexpr const char* kGameEndingGemFrame = "CA_Gem.png";
constexpr const char* kGameEndingScoreFrame = "CA_Score.png";
constexpr const char* kClanScoreFrame = "CA_Clan_logo.png";
constexpr const char* kGameEndingTotemFrame = "GDCS_totem_result.png";
constexpr const char* kHpFrame = "CA_HpIcon.png";
constexpr const char* kGameEndingLiveOpsFrame = "GE_LiveOps.png";
constexpr const char* kXpBarFrame = "GE_XpBar.png";
constexpr const char* kXpBarCoverFrame = "GE_XpBarCover.png";
constexpr const char* kLevelFieldFrame = "GE_LevelField.png";
constexpr const char* kHeadBackFrame = "HUD_Profile_Ind_BG.png";
constexpr const char* kHeadRingFrame = "HUD_Profile_Ind_Ring.png";
constexpr const char* kGameEndingAddFriendFrame = "BUTTON_AddFriend.png";
constexpr const char* kFeatherFrame = "wing.png";

constexpr const char* kWinnerKey = "WINNER_UPPER";
constexpr const char* kLoserKey = "LOSER_UPPER";
constexpr const char* kTapKey = "TAP_TO_CONTINUE";
constexpr const char* kTotemTakenKey = "GD_CLAN_TOTEM_TAKEN";
constexpr const char* kTotemFoundKey = "GD_CLAN_TOTEM_FOUND";
constexpr const char* kRaidTapsKey = "RAID_TAP_COUNT";
constexpr const char* kRaidFailedKey = "RAID_YOU_FAILED_IN_FIGHT";
constexpr const char* kFriendRequestSentKey = "FRIEND_REQUEST_SENT";
constexpr const char* kAddFriendApi = "addFriend_request";

constexpr const char* kGameEndingWinSound = "NewUI/NU_WinSFX";
constexpr const char* kGameEndingLoseSound = "NewUI/NU_LoseSFX";
constexpr const char* kLevelUpSound = "UI/Upgrade";
constexpr const char* kRendererRecreatedEvent = "event_renderer_recreated";

const engine::Color4B kGameEndingBackdrop(0, 0, 0, 120);
const engine::Color3B kGameEndingOrange(250, 120, 8);
const engine::Color3B kObjectiveRed(255, 1, 1);
const engine::Color3B kBonusGreen(0, 200, 0);

const engine::Size kGameEndingRowSize(180, 24);
constexpr float kRowLeft = 10;
constexpr float kRowDropWin = 110.77f;
constexpr float kRowDropLose = 105.93f;
constexpr float kIconLabelGap = 4;
constexpr float kGameEndingRowFontSize = 12;
constexpr float kBannerFontSize = 22;
constexpr float kBannerRise = 62;
constexpr float kLoseBannerTilt = -4;
constexpr float kLeafRise = 84;
constexpr float kLiveOpsBadgeTilt = 45;
constexpr float kAddFriendRight = 120;
constexpr float kAddFriendScale = 0.8f;
// Distance of the tutorial marker from the right edge, and its height above the middle.
const engine::Vec2 kMarkerInset(30, 50);

const engine::Vec2 kHeadOffset(0, 22);
// The online fight: the two roosters' portraits, bars and the two leaves lie this far either
// side of the middle.
constexpr float kOnlineHeadSpread = 64;
constexpr float kOnlineXpSpread = 72;
constexpr float kOnlineLeafSpread = 90;
constexpr float kOnlineLeafScale = 0.8f;
const engine::Vec2 kOnlineXpScale(0.4f, 0.6f);
constexpr float kHeadBackScale = 1.33f;
constexpr float kHeadSkeletonScale = 0.6f;
const engine::Vec2 kGameEndingXpBarOffset(10, -42);
constexpr float kLevelFieldGap = 6;
constexpr float kGameEndingLevelFontSize = 11;
constexpr float kTapFontSize = 10;
constexpr float kTapRise = 12;
constexpr float kTapInset = 8;

constexpr float kXpRunSeconds = 0.5f;
constexpr float kXpDropSeconds = 0.05f;
constexpr float kGameEndingGrowSeconds = 0.3f;
constexpr float kGrowFrom = 0.1f;
constexpr float kGoldFadeSeconds = 0.3f;
constexpr float kGameEndingPulseSeconds = 0.5f;
constexpr float kGameEndingPulseScale = 1.2f;
constexpr float kLevelPulseSeconds = 0.1f;
constexpr int kFeatherCount = 12;
constexpr float kFeatherFallSeconds = 4;

// Offsets of the rewards row's icons from its centre, by icon count.
constexpr std::array<float, 1> kOneIcon = {0};
constexpr std::array<float, 2> kTwoIcons = {-40, 20};
constexpr std::array<float, 3> kThreeIcons = {-70, 0, 50};
// Replaces the first of the two offsets in clan fights, moving that icon 10 further left.
constexpr float kClanFirstOfTwo = -50;

// The rooster's place in the portrait ring, by race (1 to 4), and the turn of race 2.
constexpr std::array<engine::Vec2, 4> kHeadOffsets = {
    engine::Vec2(16.61f, -41), engine::Vec2(4.71f, -26.6f), engine::Vec2(1.31f, -26.98f),
    engine::Vec2(15.96f, -38.84f)};
constexpr float kRaceTwoTurn = 22.5f;

// Levels with their own analytics event.
constexpr std::array<int, 5> kTrackedLevels = {12, 16, 25, 40, 60};

// The analytics item type and id of a wallet change that is no win ("none").
constexpr EGAItemTypes kNoItemType = static_cast<EGAItemTypes>(22);
constexpr EGAItemId kNoItemId = static_cast<EGAItemId>(51);

// The chest a dungeon reward opens as when the dungeon names none.
constexpr int kDungeonDefaultChestType = 10;

// The share of a level's experience, 0 to 100.
float xpPercent(int xp, int level) {
    const int needed = RoosterSystem::getInstance()->getRoosterLevelXp(level);
    if (needed <= 0) {
        return 0;
    }
    // Experience 30 of 120 needed gives 25. Experience above the need, such as 150 of 120, is held
    // at 100, and a need of 0 or less returned 0 above, before the division.
    return std::clamp(static_cast<float>(xp) * 100.0f / static_cast<float>(needed), 0.0f, 100.0f);
}

// Tells whether the row gets the usual icons. A campaign fight without rewards shows its objective
// in that place instead. Raids also end in the default: their row stays empty until setRaidInfo
// fills it. Tournament fights never ask, as createRewardsRow handles them earlier.
bool rowShown(GameType gameType, bool hasRewards) {
    switch (gameType) {
        case GameType::Arena:
        case GameType::Online:
        case GameType::Clan:
            return true;
        case GameType::Campaign:
            return hasRewards;
        default:
            return false;
    }
}

}  // namespace

GameEndingPopup* GameEndingPopup::create(const rapidjson::Value& data, bool win, GameType gameType,
                                         const std::vector<RoosterData*>& onlineTeam) {
    return engine::createRef(new GameEndingPopup(), [&](GameEndingPopup* popup) {
        return popup->init(data, win, gameType, onlineTeam);
    });
}

bool GameEndingPopup::init(const rapidjson::Value& data, bool win, GameType gameType,
                           const std::vector<RoosterData*>& onlineTeam) {
    std::optional<FightEndingReply> reply = FightEndingReply::read(data, gameType);
    // A reply that does not read ends here, before any of the player's data has been touched.
    if (!reply || !LayerExtension::initWithColor(kGameEndingBackdrop)) {
        return false;
    }
    _reply = *reply;
    _win = win;
    _gameType = gameType;
    if (gameType == GameType::Online) {
        // Null entries are dropped here because createOnlineXpBars uses the team's roosters
        // without a check. An empty team falls back to the player's own rooster, which then stands
        // alone in the middle.
        for (RoosterData* rooster : onlineTeam) {
            if (rooster != nullptr) {
                _onlineTeam.push_back(rooster);
            }
        }
        if (_onlineTeam.empty() && endingRooster()) {
            _onlineTeam.push_back(endingRooster());
        }
    }
    // Taps need the reply long after init has returned, for the dungeon's cards and the level-up
    // popup, so the popup keeps a copy in its own allocator.
    _kept.CopyFrom(data, _kept.GetAllocator());
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    setPosition(engine::Director::getInstance()->getVisibleOrigin());

    if (gameType == GameType::Campaign) {
        AnalyticsWrapper::trackEvent("fight_campaign_end");
    } else if (gameType == GameType::Arena) {
        AnalyticsWrapper::trackEvent("fight_arena_end");
    }
    // Must be read before applyReply, which writes the new level and experience into this same
    // rooster. createXpBar starts its run from these old values.
    if (const RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData()) {
        _oldLevel = rooster->getLevel();
        _oldXp = rooster->getXp();
    }
    // Counted before applyReply adds a chest. Otherwise a chest that takes the last free slot
    // would be shown with the picture for full slots instead of as won.
    _slotsFullBefore =
        ChestSystem::getInstance()->getCurrentChestsCount() >= ChestSystem::kMaxChests;
    PopupParts::loadSheets(
        {"GameEndingPopup", "Friendlist", "Buttons", "CommonAssets", "TopBar", "Arsenal"});

    // An online reply is left unread, with every value 0. Applying it would set the player's score
    // and the rooster's level to 0.
    if (gameType != GameType::Online) {
        applyReply(data);
    }
    // Needs the _chestWon that applyReply sets, and has to be known before the background is
    // built, since the rewards row and the objective depend on it.
    _hasRewards = _reply.gemsWon != 0 || _reply.goldWon != 0 || _chestWon;
    createEndingBackground();

    // In the tutorial the popup stands at full size from the start; otherwise it grows from a
    // tenth of its size.
    if (!UserSystem::getInstance()->getIsTutorial()) {
        setScale(kGrowFrom);
        runAction(engine::ScaleTo::create(kGameEndingGrowSeconds, 1));
    }
    // Only direct children are searched, so a rooster's skeleton must stay a child of the popup
    // itself, as setRoosterHead adds it. The listener is registered with the popup as its node,
    // and the captured this depends on that tie.
    auto* listener = engine::EventListenerCustom::create(kRendererRecreatedEvent, [this](auto*) {
        for (engine::Node* node : getChildren()) {
            if (auto* skeleton = dynamic_cast<RoosterSkeleton*>(node)) {
                skeleton->resetGLShader(false, false);
            }
        }
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Runs once, from init. Some systems read the raw data themselves, while others are given the
// checked values in _reply. The rooster can be null, and its parts are then skipped while the rest
// is still applied.
void GameEndingPopup::applyReply(const rapidjson::Value& data) {
    UserSystem* user = UserSystem::getInstance();
    const bool arenaWin = _win && _gameType == GameType::Arena;
    const bool campaignWin = _win && _gameType == GameType::Campaign;
    // Only a win in the arena or the campaign is labelled as a reward; defeats and the other modes
    // carry the two "none" values.
    const EGAItemTypes itemType = arenaWin || campaignWin ? EGAItemTypes::reward : kNoItemType;
    const EGAItemId itemId = arenaWin      ? EGAItemId::arenaWin
                             : campaignWin ? EGAItemId::campaignWin
                                           : kNoItemId;
    // Reported below, with the level-up gems taken out.
    user->updateWallet(data, itemType, itemId, false);
    try {
        ServiceHooks::get().initLeague(data);
    } catch (const std::invalid_argument&) {
        // The league reads its own members; a malformed league part leaves the league as it was.
    }
    user->setPlayerLevelInfo(data);
    RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData();
    if (rooster) {
        rooster->updateRoosterStats(data);
    }
    // The crown is optional in the reply. Without it the old number stays, where a default of 0
    // would wipe it.
    if (_reply.crown) {
        user->crowns = *_reply.crown;
    }
    // Makes the first permitted tap open the level-up popup instead of leaving.
    _levelUpPending = _reply.roosterLevelUp;

    if (_reply.hasChest) {
        // The member is certain to be there and to read as a chest, because hasChest is set only
        // after a trial parse.
        ChestSystem::getInstance()->addNewChest(data["chests"]);
        _chestWon = true;
    }
    ServiceHooks::get().checkChestInventoryFull();

    if (_reply.piggyBankGems > 0) {
        ScreenOpeners::get().piggyBankPresentation(this, _reply.piggyBankGems);
    }
    if (_reply.piggyBankLevelUpGems > 0) {
        PiggyBankManager::getInstance()->setPendingLevelUpGems(_reply.piggyBankLevelUpGems);
    }

    // Joined with the old value, so a level-up still waiting from an earlier fight is not lost
    // when this one brings none.
    user->levelUpPending = user->levelUpPending || _reply.playerLevelUp;
    user->score = _reply.score;
    if (rooster) {
        rooster->setXp(_reply.roosterXp);
        rooster->setLevel(_reply.roosterLevel);
        rooster->setTrainingData(data);
    }

    auto* analytics = GameAnalyticsHelper::getInstance();
    int levelUpGems = 0;
    // Gems from a player level-up are part of gemsWon but get an event of their own. With 12 gems
    // won and 10 of them for the level-up, 10 are reported here and 2 as the win's reward, so none
    // is counted twice.
    if (_reply.playerLevelUp) {
        levelUpGems = user->levelUpGemReward;
        analytics->addResourceEvent(levelUpGems, 0, EGAItemTypes::gemREWARD, EGAItemId::userLevelUp,
                                    0);
    }
    if (arenaWin || campaignWin) {
        analytics->addResourceEvent(
            OutsideNumber::clamp<int>(OutsideNumber::subtract(_reply.gemsWon, levelUpGems)),
            _reply.goldWon, EGAItemTypes::reward, itemId, 0);
    }

    CampaignSystem* campaign = CampaignSystem::getInstance();
    // Only a change of level moves the marker. With level 14 current, a reply naming 15 sets the
    // flag, while one naming 14 again or naming none leaves it as it was.
    if (_gameType == GameType::Campaign && _reply.nextLevel &&
        *_reply.nextLevel != campaign->getCurrentLevelId()) {
        campaign->advancePending = true;
    }
    PiggyBankManager::getInstance()->countFight();
    ServiceHooks::get().updateTopBar();
    // The fight can leave the scheduler slowed or stopped, as the rage tutorial does with a scale
    // of 0. The popup's own growth, bar and label animations need normal time.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1);
}

// Without its background picture the popup builds nothing more, and _rewardsRow stays unset, which
// setRaidInfo checks for. The rewards row must come before the objective and the add-friend
// button, because both take their position from it.
void GameEndingPopup::createEndingBackground() {
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    auto* background = engine::Sprite::createWithSpriteFrameName(_win ? kWinFrame : kLoseFrame);
    if (!background) {
        return;
    }
    _background = background;
    background->setPosition(centre);
    addChild(background);
    setContentNode(background);

    if (gdLabel* banner = gdLabel::createByKey(_win ? kWinnerKey : kLoserKey, kBannerFontSize,
                                               LabelStyle::FirstOutlineShadow)) {
        banner->setPosition(centre + engine::Vec2(0, kBannerRise));
        if (!_win) {
            banner->setRotation(kLoseBannerTilt);
        }
        addChild(banner, 2);
    }
    const bool online = _gameType == GameType::Online;
    // Online fights show two smaller leaves, 90 to either side of the middle; other fights show
    // one in the middle.
    const std::vector<float> leafOffsets =
        online ? std::vector<float>{-kOnlineLeafSpread, kOnlineLeafSpread} : std::vector<float>{0};
    for (float offset : leafOffsets) {
        if (auto* leaf =
                engine::Sprite::createWithSpriteFrameName(_win ? kWinLeafFrame : kLoseLeafFrame)) {
            leaf->setPosition(centre + engine::Vec2(offset, kLeafRise));
            if (online) {
                leaf->setScale(kOnlineLeafScale);
            }
            addChild(leaf, 1);
        }
    }

    createRewardsRow();
    if (_gameType == GameType::Campaign && !_hasRewards) {
        showObjective();
    }
    if (!_win) {
        addFeatherSnow();
    }
    if (online) {
        createOnlineXpBars();
    } else {
        createXpBar();
    }
    // Under the background, clear of the rewards row.
    if (gdLabel* tap = gdLabel::createByKey(kTapKey, kTapFontSize, LabelStyle::FirstOutline)) {
        tap->setAnchorPoint(engine::Vec2(1, 0.5f));
        tap->setPosition(engine::Vec2(getContentSize().width - kTapInset, kTapRise));
        addChild(tap, 2);
    }
    if (online) {
        // Two roosters stand 64 to the left and right in team order, and a single one stands in
        // the middle. A third or later entry is not drawn.
        const float spread = _onlineTeam.size() > 1 ? kOnlineHeadSpread : 0;
        for (size_t i = 0; i < _onlineTeam.size() && i < 2; ++i) {
            setRoosterHead(centre + kHeadOffset + engine::Vec2(i == 0 ? -spread : spread, 0),
                           _onlineTeam[i]);
        }
    } else {
        setRoosterHead(centre + kHeadOffset, endingRooster());
    }

    // An empty node that gives the tutorial's chest step a place to point at. tutorialCallback
    // finds it by name.
    if (auto* marker = engine::Node::create()) {
        marker->setName(kTutorialMarkerName);
        marker->setPosition(
            engine::Vec2(getContentSize().width - kMarkerInset.x, centre.y + kMarkerInset.y));
        addChild(marker);
    }
    if (_gameType == GameType::Arena) {
        createAddFriendButton();
    }
}

void GameEndingPopup::createRewardsRow() {
    auto* row = engine::Node::create();
    row->setName(kRewardsRowName);
    row->setContentSize(kGameEndingRowSize);
    row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    // The row is centred slightly left of the middle. In a visible area of 480 by 320, a win puts
    // it at (230, 49.23) and a defeat at (230, 54.07).
    row->setPosition(centre - engine::Vec2(kRowLeft, _win ? kRowDropWin : kRowDropLose));
    addChild(row, 3);
    // Stored before the early returns, since the row is needed even without icons: the objective,
    // the add-friend button and the raid text all rely on it.
    _rewardsRow = row;

    if (_gameType == GameType::Tournament) {
        addRewardIcon(kHpFrame, kThirdIconName, std::to_string(_reply.remainingHp));
        placeRewardIcons();
        return;
    }
    if (!rowShown(_gameType, _hasRewards)) {
        return;
    }

    // Gold, or the clan totem in its place.
    engine::Node* first = nullptr;
    if (_gameType == GameType::Clan) {
        first = addRewardIcon(
            kGameEndingTotemFrame, kGoldIconName,
            _reply.hasTotem ? GameHelpers::getLocalString(_win ? kTotemTakenKey : kTotemFoundKey)
                            : std::string());
    } else {
        // The level-up gold is taken out of the amount shown: 150 won with 50 of it for the
        // level-up shows 100. The 64-bit type leaves room for the bonus added below.
        int64_t gold = OutsideNumber::subtract(_reply.goldWon, _reply.levelUpGold);
        const LiveOpsBaseData* bonus =
            LiveOpsSystem::getInstance()->getLiveOpsData(LiveOpsType::ArenaGoldBonus);
        const bool bonusShown = _gameType == GameType::Arena && bonus && bonus->enabled;
        if (bonusShown) {
            // A bonus of 20 percent on 100 adds 20, so the row shows 120 in green with a "+20%"
            // badge. This changes only the figure on screen; the wallet was updated earlier, from
            // the reply.
            gold = OutsideNumber::add(gold, OutsideNumber::clampDouble<int64_t>(
                                                static_cast<double>(gold) * bonus->value / 100.0));
        }
        first = addRewardIcon(kGameEndingGoldFrame, kGoldIconName, std::to_string(gold));
        if (first && bonusShown) {
            // An icon made with an empty text has no "amount" child, so the label has to be looked
            // up and checked.
            if (auto* label = dynamic_cast<gdLabel*>(first->getChildByName("amount"))) {
                label->setColor(kBonusGreen);
            }
            if (auto* badge = engine::Sprite::createWithSpriteFrameName(kGameEndingLiveOpsFrame)) {
                badge->setRotation(kLiveOpsBadgeTilt);
                badge->setPosition(
                    engine::Vec2(first->getContentSize().width, first->getContentSize().height));
                if (gdLabel* percent = gdLabel::create("+" + std::to_string(bonus->value) + "%", 8,
                                                       LabelStyle::FirstOutline)) {
                    percent->setPosition(engine::Vec2(badge->getContentSize().width / 2,
                                                      badge->getContentSize().height / 2));
                    badge->addChild(percent);
                }
                first->addChild(badge, 1);
            }
        }
    }
    if (first) {
        if (auto* amount = first->getChildByName("amount")) {
            // Hidden at once, so the amount is not seen at full strength before the fade starts.
            amount->setOpacity(0);
            amount->runAction(engine::FadeIn::create(kGoldFadeSeconds));
        }
    }

    // If the slots were full before the fight, the full picture appears without a number, whether
    // or not a chest came with the reply. With room left, a won chest shows "1".
    if (_chestWon || _slotsFullBefore) {
        addRewardIcon(_slotsFullBefore ? kChestFullFrame : kChestFrame, kChestIconName,
                      _slotsFullBefore ? std::string() : "1");
    }

    switch (_gameType) {
        case GameType::Clan:
            addRewardIcon(kClanScoreFrame, kThirdIconName, std::to_string(_reply.clanScore));
            break;
        case GameType::Campaign:
            addRewardIcon(kGameEndingGemFrame, kThirdIconName, std::to_string(_reply.gemsWon));
            break;
        default:
            // Serves arena and online fights. For the latter the score is 0, as is the gold above,
            // because their reply is not read.
            addRewardIcon(kGameEndingScoreFrame, kThirdIconName, std::to_string(_reply.shownScore));
            break;
    }
    // A clan fight without a totem drops the totem icon, but only if another icon remains, so the
    // row does not end up empty. It leaves the list before it leaves the row, so placeRewardIcons
    // neither counts nor moves it.
    if (_gameType == GameType::Clan && !_reply.hasTotem && first && _rewardIcons.size() >= 2) {
        _rewardIcons.erase(std::find(_rewardIcons.begin(), _rewardIcons.end(), first));
        first->removeFromParent();
    }
    placeRewardIcons();
}

// Needs _rewardsRow to be set. A missing picture returns null and adds nothing to _rewardIcons, so
// the later placing goes by the icons that really exist. An empty text gives an icon without a
// label.
engine::Node* GameEndingPopup::addRewardIcon(const char* frame, const char* name,
                                             const std::string& text) {
    auto* icon = engine::Sprite::createWithSpriteFrameName(frame);
    if (!icon) {
        return nullptr;
    }
    icon->setName(name);
    if (!text.empty()) {
        if (gdLabel* amount =
                gdLabel::create(text, kGameEndingRowFontSize, LabelStyle::FirstOutlineShadow)) {
            amount->setName("amount");
            amount->setAnchorPoint(engine::Vec2(0, 0.5f));
            amount->setPosition(engine::Vec2(icon->getContentSize().width + kIconLabelGap,
                                             icon->getContentSize().height / 2));
            icon->addChild(amount);
        }
    }
    _rewardsRow->addChild(icon);
    _rewardIcons.push_back(icon);
    return icon;
}

// Spreads the icons in the order they were added, by their number. Measured inside the row, whose
// middle is at 90, one icon lies at 90, two at 50 and 110 (40 and 110 in clan fights), and three
// at 20, 90 and 140. With none or more than three, nothing is moved.
void GameEndingPopup::placeRewardIcons() {
    std::vector<float> offsets;
    switch (_rewardIcons.size()) {
        case 1:
            offsets.assign(kOneIcon.begin(), kOneIcon.end());
            break;
        case 2:
            offsets.assign(kTwoIcons.begin(), kTwoIcons.end());
            if (_gameType == GameType::Clan) {
                offsets[0] = kClanFirstOfTwo;
            }
            break;
        case 3:
            offsets.assign(kThreeIcons.begin(), kThreeIcons.end());
            break;
        default:
            return;
    }
    const engine::Vec2 middle(kGameEndingRowSize.width / 2, kGameEndingRowSize.height / 2);
    for (size_t i = 0; i < offsets.size(); ++i) {
        _rewardIcons[i]->setPosition(middle + engine::Vec2(offsets[i], 0));
    }
}

void GameEndingPopup::showObjective() {
    const CampaignBaseData* level = CampaignSystem::getInstance()->getCurrentLevelData();
    if (!level) {
        return;
    }
    const std::string text = level->getObjectiveString();
    if (gdLabel* objective =
            gdLabel::create(text, kGameEndingRowFontSize, LabelStyle::FirstOutline)) {
        objective->setName(kObjectiveName);
        objective->setColor(kObjectiveRed);
        // Takes the place of the rewards row, which is empty in this case, and pulses there with a
        // period of one second.
        objective->setPosition(_rewardsRow->getPosition());
        objective->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(kGameEndingPulseSeconds, kGameEndingPulseScale),
            engine::ScaleTo::create(kGameEndingPulseSeconds, 1))));
        addChild(objective, 3);
    }
}

engine::ui::LoadingBar* GameEndingPopup::addXpBar(const engine::Vec2& position, int level,
                                                  float percent, const engine::Vec2& scale) {
    auto* bar = engine::ui::LoadingBar::create(kXpBarFrame, engine::ui::TextureResType::PLIST);
    auto* cover = engine::Sprite::createWithSpriteFrameName(kXpBarCoverFrame);
    // Both pictures must exist before anything is added, so a failure leaves no bar without its
    // cover.
    if (!bar || !cover) {
        return nullptr;
    }
    bar->setName(kXpBarName);
    bar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
    bar->setPosition(position);
    bar->setScale(scale.x, scale.y);
    bar->setPercent(percent);
    addChild(bar, 3);
    cover->setPosition(position);
    cover->setScale(scale.x, scale.y);
    addChild(cover, 4);
    _xpBars.push_back(bar);

    if (auto* field = engine::Sprite::createWithSpriteFrameName(kLevelFieldFrame)) {
        // Puts the level field to the left of the scaled bar. For a bar 200 wide at scale 0.4 and
        // a field 30 wide, the field's centre lies 40 + 6 + 15 = 61 to the left of the bar's
        // centre.
        field->setPosition(position -
                           engine::Vec2(bar->getContentSize().width * scale.x / 2 + kLevelFieldGap +
                                            field->getContentSize().width / 2,
                                        0));
        addChild(field, 5);
        if (gdLabel* label = gdLabel::create(std::to_string(level), kGameEndingLevelFontSize,
                                             LabelStyle::FirstOutline)) {
            label->setName(kLevelLabelName);
            label->setColor(kGameEndingOrange);
            label->setPosition(engine::Vec2(field->getContentSize().width / 2,
                                            field->getContentSize().height / 2));
            field->addChild(label);
            // The first bar's label is the one addLevelCallback rewrites; labels of further bars
            // do not replace it.
            if (!_levelLabel) {
                _levelLabel = label;
            }
        }
    }
    return bar;
}

// Runs the bar from the old share to the one in the reply. Without a level-up that is a single
// move: from 25 to 60 in half a second. With one, the bar fills to 100, drops to 0, calls
// addLevelCallback and then climbs to the new share. It passes the full mark once, however many
// levels were gained.
void GameEndingPopup::createXpBar() {
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    const float from = xpPercent(_oldXp, _oldLevel);
    engine::ui::LoadingBar* bar =
        addXpBar(centre + kGameEndingXpBarOffset, _oldLevel, from, engine::Vec2(1, 1));
    if (!bar) {
        return;
    }
    _xpBar = bar;
    const float to = xpPercent(_reply.roosterXp, _reply.roosterLevel);
    if (!_reply.roosterLevelUp) {
        bar->runAction(engine::ProgressFromTo::create(kXpRunSeconds, from, to));
        return;
    }
    // Set only now that the bar exists, because the bar's own sequence is what lifts the block
    // again, after about 0.55 seconds. Blocking before the null check above could leave the player
    // unable to tap on.
    _tapAllowed = false;
    bar->runAction(
        engine::Sequence::create(engine::ProgressFromTo::create(kXpRunSeconds, from, 100),
                                 engine::ProgressFromTo::create(kXpDropSeconds, 100, 0),
                                 engine::CallFunc::create([this] { addLevelCallback(); }),
                                 engine::ProgressFromTo::create(kXpRunSeconds, 0, to)));
}

void GameEndingPopup::createOnlineXpBars() {
    // The online commit reply carries no experience: each bar stands at its rooster's own.
    const engine::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    // Two bars are moved 72 to either side, a lone bar stays in the middle, following the same
    // rule as the portraits.
    const float spread = _onlineTeam.size() > 1 ? kOnlineXpSpread : 0;
    for (size_t i = 0; i < _onlineTeam.size() && i < 2; ++i) {
        const RoosterData* rooster = _onlineTeam[i];
        engine::ui::LoadingBar* bar = addXpBar(
            centre + kGameEndingXpBarOffset + engine::Vec2(i == 0 ? -spread : spread, 0),
            rooster->getLevel(), xpPercent(rooster->getXp(), rooster->getLevel()), kOnlineXpScale);
        if (!_xpBar) {
            _xpBar = bar;
        }
    }
}

// Called from the bar's sequence at the moment it stands empty. applyReply has already stored the
// new level in the rooster; the reply's level is used only if there is no rooster.
void GameEndingPopup::addLevelCallback() {
    SoundManager::playSound(kLevelUpSound);
    const RoosterData* rooster = endingRooster();
    const int level = rooster ? rooster->getLevel() : _reply.roosterLevel;
    if (_levelLabel) {
        _levelLabel->setString(std::to_string(level));
        _levelLabel->runAction(engine::Sequence::create(
            engine::ScaleTo::create(kLevelPulseSeconds, kGameEndingPulseScale),
            engine::ScaleTo::create(kLevelPulseSeconds, 1)));
    }
    AnalyticsWrapper::trackEvent("levelup");
    // Reaching level 16 sends both "levelup" and "levelup_16", while level 17 sends only the
    // first.
    if (std::find(kTrackedLevels.begin(), kTrackedLevels.end(), level) != kTrackedLevels.end()) {
        AnalyticsWrapper::trackEvent("levelup_" + std::to_string(level));
    }
    _tapAllowed = true;
}

RoosterData* GameEndingPopup::endingRooster() const {
    RoosterSystem* roosters = RoosterSystem::getInstance();
    if (_gameType == GameType::Dungeon) {
        return roosters->getPlayerRoosterData();
    }
    return roosters->getCurrentRoosterData();
}

// Draws the portrait's back and ring even when there is no rooster; only the skeleton is then left
// out.
void GameEndingPopup::setRoosterHead(const engine::Vec2& position, RoosterData* rooster) {
    auto* back = engine::Sprite::createWithSpriteFrameName(kHeadBackFrame);
    auto* ring = engine::Sprite::createWithSpriteFrameName(kHeadRingFrame);
    if (!back || !ring) {
        return;
    }
    back->setScale(kHeadBackScale);
    back->setPosition(position);
    addChild(back, 1);
    ring->setPosition(
        engine::Vec2(back->getContentSize().width / 2, back->getContentSize().height / 2));
    // As a child of the back, the ring takes on its scale of 1.33 and is placed in the back's own
    // coordinates.
    back->addChild(ring, 2);
    RoosterSkeleton::setEndGameCenter(position);

    RoosterSkeleton* skeleton = rooster ? RoosterSkeleton::create(rooster) : nullptr;
    if (!skeleton) {
        return;
    }
    // Keeps the index into kHeadOffsets between 0 and 3: race 0 is treated as 1, and race 7 as 4.
    const int race = std::clamp(rooster->getRace(), 1, 4);
    skeleton->setScale(kHeadSkeletonScale);
    skeleton->setDirection(RoosterDirection::PlayerSide);
    skeleton->setPosition(position + kHeadOffsets[static_cast<size_t>(race - 1)]);
    if (race == 2) {
        skeleton->setRotation(kRaceTwoTurn);
    }
    // Shares order 1 with the back and is added after it, so it is drawn on top.
    addChild(skeleton, 1);
}

void GameEndingPopup::createAddFriendButton() {
    auto* button = engine::ui::Button::create(kGameEndingAddFriendFrame, {}, {},
                                              engine::ui::TextureResType::PLIST);
    if (!button) {
        return;
    }
    button->setName(kAddFriendName);
    button->setScale(kAddFriendScale);
    button->setPosition(_rewardsRow->getPosition() + engine::Vec2(kAddFriendRight, 0));
    button->addTouchEventListener(PopupParts::onTouchEnded([this] {
        // The opponent is looked up at the tap, not when the button is built; without one, no
        // request goes out.
        if (const RoosterData* opponent = RoosterSystem::getInstance()->getOpponentRoosterData()) {
            sendAddFriend(opponent->getId());
        }
    }));
    addChild(button, 5);
}

// Lets twelve feathers fall without end, evenly spread over the width: at 480 wide they hang at
// 20, 60, 100 and so on. Their starting heights repeat in groups of four, from the top down to
// five eighths of the height, so they do not fall in one line.
void GameEndingPopup::addFeatherSnow() {
    const engine::Size size = getContentSize();
    for (int i = 0; i < kFeatherCount; ++i) {
        auto* feather = engine::Sprite::createWithSpriteFrameName(kFeatherFrame);
        if (!feather) {
            return;
        }
        const float x = size.width * (static_cast<float>(i) + 0.5f) / kFeatherCount;
        const float startY = size.height * (1.0f - static_cast<float>(i % 4) / 8.0f);
        feather->setPosition(engine::Vec2(x, startY));
        // A feather falls to the bottom, jumps to the top and falls back to its start, always at
        // the same speed. At height 320, one starting at 280 takes 3.5 seconds down and 0.5
        // seconds for the last 40, so each feather's round lasts 4 seconds.
        feather->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(kFeatherFallSeconds * startY / size.height, engine::Vec2(x, 0)),
            engine::Place::create(engine::Vec2(x, size.height)),
            engine::MoveTo::create(kFeatherFallSeconds * (1 - startY / size.height),
                                   engine::Vec2(x, startY)))));
        addChild(feather, 6);
    }
}

// To be called after init, which builds the row. For other fights there is nothing to do and the
// answer is true. False means that the row or the label could not be made.
bool GameEndingPopup::setRaidInfo(bool success, int tapCount) {
    if (_gameType != GameType::Raid) {
        return true;
    }
    if (!_rewardsRow) {
        return false;
    }
    gdLabel* label = nullptr;
    if (success) {
        label = gdLabel::create(
            GameHelpers::formatLocalized(GameHelpers::getLocalString(kRaidTapsKey), tapCount),
            kGameEndingRowFontSize, LabelStyle::FirstOutlineShadow);
    } else if ((label = gdLabel::createByKey(kRaidFailedKey, kGameEndingRowFontSize,
                                             LabelStyle::FirstOutlineShadow))) {
        label->setColor(engine::Color3B::RED);
    }
    if (!label) {
        return false;
    }
    // The extra 10 cancels the row's own shift to the left, so the text stands in the middle of
    // the screen.
    label->setPosition(
        engine::Vec2(kGameEndingRowSize.width / 2 + 10, kGameEndingRowSize.height / 2));
    _rewardsRow->addChild(label);
    return true;
}

void GameEndingPopup::sendAddFriend(int64_t id) {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("FriendId", id, body.GetAllocator());
    sendRequest(kAddFriendApi, body, true);
}

void GameEndingPopup::sendRequestSuccedded(const std::string& apiName,
                                           const rapidjson::Value& reply) {
    // Replies arrive here by request name. The base class gets every one of them, including the
    // friend request handled above it.
    if (apiName == kAddFriendApi) {
        RequestHooks::get().showMessage(GameHelpers::getLocalString(kFriendRequestSentKey));
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void GameEndingPopup::onEnter() {
    LayerExtension::onEnter();
    SoundManager::stopMusic();
    SoundManager::playSound(_win ? kGameEndingWinSound : kGameEndingLoseSound);
    if (UserSystem::getInstance()->getIsTutorial()) {
        // The step before is closed first, then the callback is set, and only then does the
        // rewards step start, so the new step cannot close without tutorialCallback hearing of it.
        // The callback holds a counted reference to the popup.
        ScreenOpeners::get().closeTutorialNow();
        ServiceHooks& hooks = ServiceHooks::get();
        engine::RefPtr<GameEndingPopup> self(this);
        hooks.setTutorialCloseCallback([self](int step, const std::vector<engine::Node*>& nodes) {
            self->tutorialCallback(step, nodes);
        });
        hooks.startTutorialStep(kTutorialRewardsStep, this, {_rewardsRow});
    }
}

void GameEndingPopup::onExit() {
    if (UserSystem::getInstance()->getIsTutorial()) {
        // Replaces the callback from onEnter with an empty one, and so gives up its reference to
        // the popup.
        ServiceHooks::get().setTutorialCloseCallback({});
    }
    LayerExtension::onExit();
}

// Links the two tutorial steps: closing the rewards step starts the chest step at the marker, and
// onTouchBegan then acts on that step. Other steps are ignored.
void GameEndingPopup::tutorialCallback(int step, const std::vector<engine::Node*>&) {
    if (step == kTutorialRewardsStep) {
        AnalyticsWrapper::trackEvent("tutorial_4");
        ServiceHooks::get().startTutorialStep(kTutorialChestStep, this,
                                              {getChildByName(kTutorialMarkerName)});
    }
}

// The order of the checks decides where a tap leads: the tutorial's chest step, then a dungeon's
// cards, and only after those the block during the level-up run, the level-up popup and the way
// out. Every path returns true, so the popup claims the touch even when it does nothing with it.
bool GameEndingPopup::onTouchBegan(engine::Touch*, engine::Event*) {
    const ScreenOpeners& openers = ScreenOpeners::get();
    auto* director = engine::Director::getInstance();
    if (UserSystem::getInstance()->tutorialStep == kTutorialChestStep) {
        openers.closeTutorialNow();
        // In place of the fight scene.
        director->popScene();
        openers.chestScene();
        return true;
    }
    if (_gameType == GameType::Dungeon && !UserSystem::getInstance()->getIsTutorial() &&
        ParserHelper::memberValid(_kept, "cards")) {
        const Chest reward = DungeonSystem::getInstance()->getCurrentDungeoneData().chestReward;
        int chestType = static_cast<int>(reward.type);
        int chestId = reward.id;
        // Type 0 means the dungeon names no chest. A reward of type 0 with id 7 opens as type 10
        // with id 0, while type 3 with id 7 is passed on unchanged.
        if (chestType == 0) {
            chestType = kDungeonDefaultChestType;
            chestId = 0;
        }
        director->popScene();
        openers.chestOpeningScene(_kept, chestType, chestId);
        return true;
    }
    if (!_tapAllowed) {
        return true;
    }
    if (_levelUpPending) {
        // Cleared before the popup opens, so the level-up is shown once and the next tap leaves
        // the fight.
        _levelUpPending = false;
        openers.roosterLevelupPopup(this, _kept);
        return true;
    }
    popThis();
    return true;
}

void GameEndingPopup::popThis() {
    // Checked here as well as in onTouchBegan, so a direct call cannot cut the level-up run short
    // either.
    if (!_tapAllowed) {
        return;
    }
    engine::Director::getInstance()->popScene();
}

}  // namespace Galdora
