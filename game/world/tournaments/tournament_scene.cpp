/*
 * Shows the tournament list, a details panel for the selected tournament and a header clock whose
 * hour also picks the animated background. A list reply goes through readList, which rebuilds
 * _tournaments, settles _selectedId and has fillListView create the slots; updatePanel then draws
 * the selection and starts its countdown. Tapping a slot only changes _selectedId and redraws the
 * panel. The clock and the countdown are scheduled callbacks that are cleared together, so code
 * that restarts one has to restore the clock as well. A successful registration updates the local
 * currency and schedules device notifications.
 */
#include "game/world/tournaments/tournament_scene.h"

#include <ctime>

#include "engine/runtime/clock.h"
#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/currency.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/outside_number.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/local_notification.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/world/map/top_bar.h"
#include "game/world/tutorial/tutorial_panel.h"

namespace Galdora {

namespace {

using engine::Vec2;
using engine::ui::TextureResType;
using TouchType = engine::ui::Widget::TouchEventType;

const char* const kSheets[] = {"TournamentScene", "CommonAssets", "SharedPopup", "TopBar",
                               "MainMenu"};
const char* const kLeaderboardFrame = "TOUR_LeaderboardButton.png";
const char* const kTreasuryFrame = "MMS_TreasuryButton.png";
const char* const kBadgeFrame = "PS_NotificationCountSlot.png";
const char* const kHeaderFrame = "TOUR_Header.png";
const char* const kDayIconFrame = "TOUR_DayIcon.png";
const char* const kNightIconFrame = "TOUR_NightIcon.png";
const char* const kListFrame = "9SliceMainCadr.png";
const char* const kPanelFrame = "SP_Container.png";
const char* const kTournamentTitlePlateFrame = "TOUR_DetailTitleField.png";
const char* const kGemFrame = "CA_Gem.png";
const char* const kGoldFrame = "CA_Gold.png";
const char* const kPlayFrame = "TOUR_PlayButton.png";
const char* const kTimeBoxFrame = "SHARED_TimeContainer.png";
const char* const kSlotEnabledFrame = "TOUR_SlotEnabled.png";
const char* const kSlotDisabledFrame = "TOUR_SlotDisabled.png";
const char* const kButtonKeyPrefix = "TOUR_BUTTON_";
const char* const kJoinEventPrefix = "tournament_join_type_";

const engine::Size kListFrameSize(145, 140);
const engine::Size kListSize(140, 123);
const engine::Size kSlotSize(150, 35);
const engine::Size kPanelSize(270, 60);
const Vec2 kBadgeOffset(7.79f, 29.15f);
constexpr float kCornerButtonScale = 0.8f;
constexpr float kHeaderDrop = 45;
constexpr float kSlotTextSize = 9;
constexpr float kBadgeTextSize = 8;
constexpr float kPanelTextSize = 9;
constexpr float kCornerTextSize = 8;
constexpr float kSelectedSlotScale = 0.95f;
constexpr float kOtherSlotScale = 1.05f;
constexpr float kSmallIconScale = 0.5f;
constexpr float kPlayGemOffset = 30;
constexpr int kTutorialZOrder = 1000;
constexpr int kTutorialLastArgument = 2;
constexpr int kClanEventRewards = 1;
constexpr int kClanWarRewards = 3;
constexpr int kTournamentRewards = 2;
constexpr int kLastAnalyticsType = 5;

std::string localized(const std::string& key) {
    return GameOptions::getInstance()->getLocalizedString(key);
}

// The state the panel shows: the states without the player show as their joined twins.
int shownState(TournamentState state) {
    // Used only to choose the play button's text. Whether the button can be pressed is decided in
    // updatePanel from the real state, so a RegistrationOver tournament carries the RunningJoined
    // text on a disabled button.
    switch (state) {
        case TournamentState::RegistrationOver:
            return static_cast<int>(TournamentState::RunningJoined);
        case TournamentState::FinishedWithout:
            return static_cast<int>(TournamentState::FinishedJoined);
        default:
            return static_cast<int>(state);
    }
}

engine::ui::Widget::TouchCallback onReleased(std::function<void()> action) {
    return PopupParts::onTouchEnded(std::move(action));
}

gdLabel* addLabel(engine::Node* parent, const std::string& text, float size, const Vec2& at,
                  const engine::Vec2& anchor = engine::Vec2(0.5f, 0.5f)) {
    gdLabel* label = gdLabel::create(text, size, LabelStyle::FirstPlain);
    if (label && parent) {
        label->setAnchorPoint(anchor);
        label->setPosition(at);
        parent->addChild(label);
    }
    return label;
}

engine::Sprite* addIcon(engine::Node* parent, const char* frame, const Vec2& at) {
    auto* icon = engine::Sprite::createWithSpriteFrameName(frame);
    if (icon && parent) {
        icon->setScale(kSmallIconScale);
        icon->setPosition(at);
        parent->addChild(icon);
    }
    return icon;
}

// Schedules a notification titled with the game's name at an epoch time.
void notifyAt(int64_t due, int64_t now, const char* textKey, const char* name) {
    // The notification service is given a delay, not a point in time, so due has to lie after now.
    // Both callers check that first.
    LocalNotification::getInstance()->setNotif(localized("GALDORA"), localized(textKey), due - now,
                                               name);
}

}  // namespace

// Building

engine::Scene* TournamentScene::createScene(engine::Node* owner) {
    TournamentScene* screen = create(owner);
    if (!screen) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    if (scene) {
        scene->addChild(screen);
    }
    return scene;
}

TournamentScene* TournamentScene::create(engine::Node* owner) {
    return engine::createRef(new TournamentScene(),
                             [owner](TournamentScene* s) { return s->init(owner); });
}

int TournamentScene::dayPhase(int hour) {
    // Any hour is folded into 0 to 23 before the ranges are tested. The extra + 24 is needed
    // because % keeps the sign in C++: for -1 the steps give -1, then 23, then 23, which is phase
    // 4.
    const int h = ((hour % 24) + 24) % 24;
    if (h >= 4 && h <= 12) {
        return 1;
    }
    if (h >= 13 && h <= 17) {
        return 2;
    }
    if (h >= 18 && h <= 20) {
        return 3;
    }
    // What is left is 21 to 23 and 0 to 3. This is the one phase that updateDayAndNight treats as
    // night.
    return 4;
}

bool TournamentScene::init(engine::Node* owner) {
    if (!LayerExtension::init()) {
        return false;
    }
    _owner = owner;
    setOpenAnimation(false);
    setCloseAnimation(false);
    // The sheets are loaded before the layout is built, because the sprites and buttons below are
    // looked up by frame name.
    for (const char* sheet : kSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    // Both builders must succeed before anything else runs: the clock update writes to the header
    // label and icons, and updateNotifications writes to the badge.
    if (!buildLayout() || !buildPanel()) {
        return false;
    }
    schedule([this](float) { oneSecondUpdate(); }, 1, kOneSecondKey);
    // Called directly so that the clock and background are filled in now and not a second later.
    oneSecondUpdate();

    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // The key contains the player's id, so each player on the same device gets the tutorial once.
    const std::string flag = kTutorialFlagPrefix + UserSystem::getInstance()->playerIdText;
    if (!store->getBoolForKey(flag, false)) {
        if (TutorialPanel* panel = TutorialPanel::getInstance()) {
            panel->closeTutorialPanel();
            panel->init(kTutorialKey, nullptr, /*closeOnTap=*/true, /*nodeTakesTouch=*/false,
                        kTutorialLastArgument);
            panel->setPosition(Vec2::ZERO);
            // The tutorial panel is a shared instance and may already hang in a node tree, so it
            // is attached here only when it has no parent.
            if (!panel->getParent()) {
                addChild(panel, kTutorialZOrder);
            }
        }
        store->setBoolForKey(flag, true);
    }
    updateNotifications();
    return true;
}

bool TournamentScene::buildLayout() {
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();

    _background = engine::Node::create();
    auto* leaderboard =
        engine::ui::Button::create(kLeaderboardFrame, "", "", TextureResType::PLIST);
    auto* treasury = engine::ui::Button::create(kTreasuryFrame, "", "", TextureResType::PLIST);
    auto* badge = engine::Sprite::createWithSpriteFrameName(kBadgeFrame);
    auto* header = engine::Sprite::createWithSpriteFrameName(kHeaderFrame);
    _dayIcon = engine::Sprite::createWithSpriteFrameName(kDayIconFrame);
    _nightIcon = engine::Sprite::createWithSpriteFrameName(kNightIconFrame);
    auto* listFrame = engine::Scale9Sprite::createWithSpriteFrameName(kListFrame);
    _list = engine::ui::ListView::create();
    // Everything the layout needs is tested before the first addChild, so a failed build leaves no
    // half-filled screen.
    if (!_background || !leaderboard || !treasury || !badge || !header || !_dayIcon ||
        !_nightIcon || !listFrame || !_list) {
        return false;
    }
    _background->setContentSize(visible);
    _background->setPosition(origin);
    addChild(_background);

    const Vec2 topRight = origin + Vec2(visible.width, visible.height);
    leaderboard->setScale(kCornerButtonScale);
    // getContentSize ignores the scale, so the drawn size is worked out by hand. Half of it, taken
    // off the top right corner, makes the button's edges meet the screen's edges.
    const engine::Size leaderSize = leaderboard->getContentSize() * kCornerButtonScale;
    leaderboard->setPosition(topRight - Vec2(leaderSize.width / 2, leaderSize.height / 2));
    leaderboard->addTouchEventListener(onReleased([this] { leaderboardCallback(); }));
    if (gdLabel* label =
            PopupParts::addCentredLabel(leaderboard, localized("LEADERBOARD"), kCornerTextSize)) {
        label->setTextColor(engine::Color4B::WHITE);
    }
    addChild(leaderboard);

    treasury->setScale(kCornerButtonScale);
    const engine::Size treasurySize = treasury->getContentSize();
    // Stacked directly below the leaderboard button: the distance between the centres is half the
    // drawn height of each, with the scale applied to the treasury height here.
    treasury->setPosition(
        leaderboard->getPosition() -
        Vec2(0, leaderSize.height / 2 + treasurySize.height * kCornerButtonScale / 2));
    treasury->addTouchEventListener(onReleased([this] { rewardsCallback(); }));
    addLabel(treasury, localized("TREASURY"), kCornerTextSize, Vec2(treasurySize.width / 2, 0));
    badge->setPosition(kBadgeOffset);
    treasury->addChild(badge);
    _badge = badge;
    const engine::Size badgeSize = badge->getContentSize();
    _badgeLabel =
        addLabel(badge, "0", kBadgeTextSize, Vec2(badgeSize.width / 2, badgeSize.height / 2));
    addChild(treasury);

    header->setPosition(origin + Vec2(visible.width / 2, visible.height - kHeaderDrop));
    addChild(header);
    const engine::Size headerSize = header->getContentSize();
    const Vec2 headerCentre(headerSize.width / 2, headerSize.height / 2);
    _clockLabel = addLabel(header, "00:00", kPanelTextSize, headerCentre);
    // Both icons share one spot, a quarter of the header's width left of the middle.
    // updateDayAndNight shows one and hides the other.
    _dayIcon->setPosition(headerCentre - Vec2(headerSize.width / 4, 0));
    _nightIcon->setPosition(_dayIcon->getPosition());
    header->addChild(_dayIcon);
    header->addChild(_nightIcon);

    listFrame->setContentSize(kListFrameSize);
    // The frame's middle is half its own width, 72.5, left of the screen's middle, so its right
    // edge meets the centre line and the right half stays free.
    listFrame->setPosition(origin +
                           Vec2(visible.width / 2 - kListFrameSize.width / 2, visible.height / 2));
    addChild(listFrame);
    _list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _list->setContentSize(kListSize);
    _list->setClippingEnabled(true);
    _list->setBounceEnabled(true);
    _list->setScrollBarEnabled(false);
    _list->setItemsMargin(0);
    _list->setAnchorPoint(Vec2(0.5f, 0.5f));
    _list->setPosition(Vec2(kListFrameSize.width / 2, kListFrameSize.height / 2));
    listFrame->addChild(_list);
    return true;
}

bool TournamentScene::buildPanel() {
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();

    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName(kPanelFrame);
    auto* plate = engine::Sprite::createWithSpriteFrameName(kTournamentTitlePlateFrame);
    _playButton = engine::ui::Button::create(kPlayFrame, "", "", TextureResType::PLIST);
    auto* timeBox = engine::Sprite::createWithSpriteFrameName(kTimeBoxFrame);
    if (!panel || !plate || !_playButton || !timeBox) {
        return false;
    }
    panel->setContentSize(kPanelSize);
    panel->setPosition(origin + Vec2(visible.width / 2, kPanelSize.height / 2));
    // Hidden until readList receives a list with entries, because the labels hold only
    // placeholders until updatePanel fills them.
    panel->setVisible(false);
    addChild(panel);
    _panel = panel;

    plate->setPosition(Vec2(kPanelSize.width / 2, kPanelSize.height));
    panel->addChild(plate);
    const engine::Size plateSize = plate->getContentSize();
    if (gdLabel* title = addLabel(plate, localized("TOURNAMENT_DETAIL_TITLE"), kPanelTextSize,
                                  Vec2(plateSize.width / 2, plateSize.height / 2))) {
        title->setTextColor(engine::Color4B::BLACK);
    }

    // Anchored at the middle of the left edge, so texts start at a fixed x and grow to the right
    // whatever their length. The rows are heights inside the 60-high panel, counted from its
    // bottom.
    const Vec2 left(0, 0.5f);
    constexpr float kRowX = 10;
    // Clear of the longest title ("MEMBERS" in Persian).
    constexpr float kValueX = 80;
    const float rows[] = {45, 30, 15};
    addLabel(panel, localized("MEMBERS"), kPanelTextSize, Vec2(kRowX, rows[0]), left);
    addLabel(panel, localized("JOIN_COST"), kPanelTextSize, Vec2(kRowX, rows[1]), left);
    addLabel(panel, localized("WIN_REWARD"), kPanelTextSize, Vec2(kRowX, rows[2]), left);
    _membersLabel = addLabel(panel, "0", kPanelTextSize, Vec2(kValueX, rows[0]), left);
    addIcon(panel, kGemFrame, Vec2(kValueX + 5, rows[1]));
    _joinCostLabel = addLabel(panel, "0", kPanelTextSize, Vec2(kValueX + 12, rows[1]), left);
    addIcon(panel, kGemFrame, Vec2(kValueX + 5, rows[2]));
    _gemRewardLabel = addLabel(panel, "0", kPanelTextSize, Vec2(kValueX + 12, rows[2]), left);
    addIcon(panel, kGoldFrame, Vec2(kValueX + 45, rows[2]));
    _goldRewardLabel = addLabel(panel, "0", kPanelTextSize, Vec2(kValueX + 52, rows[2]), left);

    const engine::Size playSize = _playButton->getContentSize();
    _playButton->setPosition(
        Vec2(kPanelSize.width - playSize.width / 2 - 10, kPanelSize.height / 2 + 8));
    _playButton->addTouchEventListener(onReleased([this] { slotCallback(); }));
    panel->addChild(_playButton);
    _playLabel = PopupParts::addCentredLabel(_playButton, "", kPanelTextSize);

    // The box hangs directly below the play button: half of each height separates their centres.
    timeBox->setPosition(_playButton->getPosition() -
                         Vec2(0, playSize.height / 2 + timeBox->getContentSize().height / 2));
    panel->addChild(timeBox);
    _timeBox = timeBox;
    const engine::Size boxSize = timeBox->getContentSize();
    _timeLabel = addLabel(timeBox, "", kPanelTextSize, Vec2(boxSize.width / 2, boxSize.height / 2));
    if (_timeLabel) {
        _timeLabel->setTextColor(engine::Color4B::BLACK);
    }
    // updatePanel and updateCountdown write to these labels without testing them, so the panel
    // counts as built only when all of them exist. The captions and icons are decoration and may
    // be missing.
    return _membersLabel && _joinCostLabel && _gemRewardLabel && _goldRewardLabel && _playLabel &&
           _timeLabel;
}

// Clock and day phase

void TournamentScene::oneSecondUpdate() {
    // The device's time, as every clock of the game reads it (tests can fix it).
    const std::time_t now = static_cast<std::time_t>(engine::Clock::nowSeconds());
    std::tm local{};
    // The clock and the day phase follow the device's time zone, while the countdown below uses
    // the time from UserSystem.
    localtime_r(&now, &local);
    updateDayAndNight(local.tm_hour, local.tm_min);
}

void TournamentScene::updateDayAndNight(int hour, int minute) {
    const int phase = dayPhase(hour);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%.2d:%.2d", ((hour % 24) + 24) % 24, minute);
    _clockLabel->setString(clock);
    // This runs every second, but the skeleton is reloaded only when the phase changes. The clock
    // text has already been written, so the early return does not hold it back.
    if (phase == _dayPhase) {
        return;
    }
    _dayPhase = phase;
    const bool night = phase == 4;
    _nightIcon->setVisible(night);
    _dayIcon->setVisible(!night);
    // The pointer is cleared along with the removal, because creating the next skeleton may fail
    // and a later phase change would otherwise remove a node that is gone.
    if (_backgroundAnimation) {
        _backgroundAnimation->removeFromParent();
        _backgroundAnimation = nullptr;
    }
    // The folder is named after the phase number, so 9 o'clock loads
    // TournamentBackground/1/skeleton and 22 o'clock loads TournamentBackground/4/skeleton.
    const std::string folder = "TournamentBackground/" + std::to_string(phase) + "/skeleton";
    auto* director = engine::Director::getInstance();
    _backgroundAnimation = engine::SkeletonAnimation::createWithJsonFile(
        folder + ".json", folder + ".atlas", 1 / director->getContentScaleFactor());
    if (_backgroundAnimation) {
        const engine::Size visible = director->getVisibleSize();
        // The position has no visible origin added because the parent _background already sits
        // there.
        _backgroundAnimation->setPosition(Vec2(visible.width / 2, visible.height / 2));
        _backgroundAnimation->setAnimation(0, "animation", true);
        _background->addChild(_backgroundAnimation, -1);
    }
}

void TournamentScene::updateNotifications() {
    const NotificationSystem* counts = NotificationSystem::getInstance();
    // The badge sums the clan event, clan war and tournament counts. For example, 1, 0 and 2 show
    // "3". A total of zero hides the badge together with its label, so the text can be left as it
    // was.
    const int sum = counts->getClanNotificationCount(kClanEventRewards) +
                    counts->getClanNotificationCount(kClanWarRewards) +
                    counts->getGeneralNotificationCount(kTournamentRewards);
    _badge->setVisible(sum > 0);
    if (sum > 0) {
        _badgeLabel->setString(std::to_string(sum));
    }
}

// The list and the panel

const TournamentData* TournamentScene::selected() const {
    // The result points into _tournaments, so it must not be kept across readList, which clears
    // that container. It is null while nothing is selected or when the selected id is no longer
    // listed.
    const auto found = _tournaments.find(_selectedId);
    return found == _tournaments.end() ? nullptr : &found->second;
}

void TournamentScene::restartTimers() {
    // Clearing all callbacks drops any countdown left from the previous selection, but it also
    // drops the clock, which is why the clock is scheduled again at once.
    unscheduleAllCallbacks();
    schedule([this](float) { oneSecondUpdate(); }, 1, kOneSecondKey);
}

void TournamentScene::fillListView() {
    restartTimers();
    // _slots holds plain pointers to buttons inside the list items, so it has to be emptied
    // together with the list; updatePanel would otherwise touch removed buttons.
    _list->removeAllItems();
    _slots.clear();
    for (const auto& [id, tournament] : _tournaments) {
        auto* cell = engine::ui::Layout::create();
        auto* button = engine::ui::Button::create(kSlotEnabledFrame, "", "", TextureResType::PLIST);
        if (!cell || !button) {
            continue;
        }
        cell->setContentSize(kSlotSize);
        // The tag carries the tournament id, and updatePanel compares it with _selectedId to find
        // the chosen slot.
        button->setTag(id);
        button->setPosition(Vec2(kSlotSize.width / 2, kSlotSize.height / 2));
        // The id is copied into the callback under its own name, since a structured binding cannot
        // be captured directly before C++20. The callback keeps only the id, so it does not depend
        // on the container entry staying in place.
        button->addTouchEventListener(onReleased([this, id = id] { tournamentCallback(id); }));
        const engine::Size size = button->getContentSize();
        addLabel(button, tournament.title, kSlotTextSize, Vec2(size.width / 2, size.height / 2));
        cell->addChild(button);
        _list->pushBackCustomItem(cell);
        _slots.push_back(button);
        updatePanel();
    }
}

int64_t TournamentScene::countdownTarget() const {
    const TournamentData* tournament = selected();
    if (!tournament) {
        return 0;
    }
    // Each state counts down to the moment that ends it: times[1] while registration is open,
    // times[2], the start, once registered, and times[3] while the tournament runs. A result of 0
    // means there is nothing to count, and updateCountdown then hides the time box.
    switch (tournament->state) {
        case TournamentState::RegistrationOpen:
            return tournament->times[1];
        case TournamentState::Registered:
            return tournament->times[2];
        case TournamentState::RunningJoined:
        case TournamentState::RegistrationOver:
            return tournament->times[3];
        default:
            return 0;
    }
}

void TournamentScene::updatePanel() {
    restartTimers();
    const TournamentData* tournament = selected();
    if (!tournament) {
        return;
    }
    // All slots are restyled on each call, which also resets the one chosen before. The chosen
    // slot gets the enabled frame at 0.95 scale and the others the disabled frame at 1.05, so the
    // selection looks slightly pressed in.
    for (engine::ui::Button* slot : _slots) {
        const bool chosen = slot->getTag() == _selectedId;
        slot->setScale(chosen ? kSelectedSlotScale : kOtherSlotScale);
        slot->loadTextureNormal(chosen ? kSlotEnabledFrame : kSlotDisabledFrame,
                                TextureResType::PLIST);
    }
    _membersLabel->setString(std::to_string(tournament->memberCount));
    _joinCostLabel->setString(std::to_string(tournament->joinCost));
    _gemRewardLabel->setString(std::to_string(tournament->gemReward));
    _goldRewardLabel->setString(std::to_string(tournament->goldReward));
    _playLabel->setString(
        localized(kButtonKeyPrefix + std::to_string(shownState(tournament->state))));

    const TournamentState state = tournament->state;
    if (state == TournamentState::RegistrationOpen) {
        // The panel is redrawn many times with the same button, so the gem is looked up by name
        // first. This keeps a second one from being added while registration is open, and lets the
        // branch below remove it once another state is shown.
        if (!_playButton->getChildByName(kGemIconName)) {
            if (auto* gem = engine::Sprite::createWithSpriteFrameName(kGemFrame)) {
                const engine::Size size = _playButton->getContentSize();
                gem->setName(kGemIconName);
                gem->setPosition(Vec2(size.width / 2 + kPlayGemOffset, size.height / 2));
                _playButton->addChild(gem);
            }
        }
    } else if (engine::Node* gem = _playButton->getChildByName(kGemIconName)) {
        gem->removeFromParent();
    }
    // The touch flag is set along with the look, because setBright alone changes only the
    // appearance.
    const bool playable = state == TournamentState::RegistrationOpen ||
                          state == TournamentState::RunningJoined ||
                          state == TournamentState::FinishedJoined;
    _playButton->setBright(playable);
    _playButton->setTouchEnabled(playable);

    updateCountdown();
    // The key includes the selected id, and restartTimers above has already removed the countdown
    // of the earlier selection, so only one countdown runs at a time.
    schedule([this](float) { updateCountdown(); }, 1,
             kCountdownKeyPrefix + std::to_string(_selectedId));
}

void TournamentScene::updateCountdown() {
    const int64_t target = countdownTarget();
    if (target == 0) {
        _timeBox->setVisible(false);
        return;
    }
    const int64_t left = OutsideNumber::subtract(target, UserSystem::getInstance()->getNowTime());
    if (left > 0) {
        _timeBox->setVisible(true);
        _timeLabel->setString(GameHelpers::GetTimeFormattedShort(left));
        return;
    }
    unscheduleAllCallbacks();
}

void TournamentScene::tournamentCallback(int tournamentId) {
    _selectedId = tournamentId;
    updatePanel();
}

void TournamentScene::slotCallback() {
    const TournamentData* tournament = selected();
    if (tournament && (tournament->state == TournamentState::RunningJoined ||
                       tournament->state == TournamentState::FinishedJoined)) {
        // The bracket is handed a copy, because the selected entry lives in _tournaments and
        // disappears when the next list reply is read.
        ScreenOpeners::get().tournamentBracket(this, TournamentData(*tournament));
    }
}

void TournamentScene::rewardsCallback() {
    ScreenOpeners::get().treasuryPanel(this, kTreasuryTournamentTab);
}

void TournamentScene::leaderboardCallback() {
    ScreenOpeners::get().leaguePanel(this, kLeagueTournamentTab);
}

// Replies

void TournamentScene::readList(const rapidjson::Value& data) {
    _tournaments.clear();
    _panel->setVisible(!data.Empty());
    // Keeps the ids in the order of the reply, which walking _tournaments need not give. The
    // selection below depends on that order.
    std::vector<int> order;
    for (const rapidjson::Value& entry : data.GetArray()) {
        TournamentData tournament;
        // An entry that is not an object, or that TournamentData refuses, is dropped without
        // affecting the others.
        if (!entry.IsObject() || !tournament.init(entry)) {
            continue;
        }
        order.push_back(tournament.id);
        _tournaments[tournament.id] = tournament;
    }
    // An earlier selection survives a refresh as long as its id is still listed. Otherwise it is
    // reset to -1, which lets the loop below choose again.
    if (!selected()) {
        _selectedId = -1;
    }
    int lastId = -1;
    for (int id : order) {
        const TournamentState state = _tournaments[id].state;
        // A running tournament the player has joined beats any other choice, and the last such one
        // wins. An open one is taken only while nothing is selected. Starting from -1 with 4 open,
        // 7 running and joined, and 9 open, the loop picks 4, replaces it with 7 and leaves 9
        // alone.
        if (state == TournamentState::RunningJoined) {
            _selectedId = id;
        } else if (_selectedId == -1 && state == TournamentState::RegistrationOpen) {
            _selectedId = id;
        }
        lastId = id;
    }
    // With neither kind in the list, the last valid entry is shown. An empty list keeps -1, so
    // selected() returns null.
    if (_selectedId == -1) {
        _selectedId = lastId;
    }
    fillListView();
}

void TournamentScene::onRegistered() {
    const TournamentData* tournament = selected();
    if (!tournament) {
        return;
    }
    // The join cost is taken off the local balance before the top bar is refreshed, so the bar
    // shows the reduced amount.
    UserSystem::getInstance()->decreaseCurrency(tournament->joinCost, Currency::Gem);
    if (TopBar::hasInstance()) {
        TopBar::getInstance()->updateGemAndGold();
    }
    // The type becomes part of the event name, so only 0 to 5 are reported and no other value can
    // create a new event.
    if (tournament->type >= 0 && tournament->type <= kLastAnalyticsType) {
        AnalyticsWrapper::trackEvent(kJoinEventPrefix + std::to_string(tournament->type));
    }
    const int64_t now = UserSystem::getInstance()->getNowTime();
    const int64_t start = tournament->times[2];
    // The reminder is set only when its moment is still ahead. With now at 1000 and start at 5000,
    // a lead below 4000 gives a positive delay, while a lead of 4000 or more schedules nothing.
    if (OutsideNumber::subtract(start, now) > kStartNotificationLead) {
        notifyAt(start - kStartNotificationLead, now, "TOUR_START_NOTIF", kStartNotification);
    }
}

void TournamentScene::sendRequestSuccedded(const std::string& apiName,
                                           const rapidjson::Value& reply) {
    const rapidjson::Value* data = tournamentReplyData(reply);
    if (apiName == kListRequest) {
        if (data && data->IsArray()) {
            readList(*data);
        }
    } else if (apiName == kRegisterRequest) {
        onRegistered();
        // The cost and the start reminder are handled above whatever the reply's data holds. Only
        // the round reminders need the data object.
        if (data && data->IsObject() && selected()) {
            const int64_t now = UserSystem::getInstance()->getNowTime();
            const struct {
                const char* member;
                const char* textKey;
                const char* name;
            } rounds[] = {
                {"RoundStartNotifications", "TOUR_ROUND_START_NOTIF", kRoundStartNotification},
                {"RoundEndNotifications", "TOUR_ROUND_END_NOTIF", kRoundEndNotification},
            };
            for (const auto& round : rounds) {
                const auto member = data->FindMember(round.member);
                if (member == data->MemberEnd() || !member->value.IsArray()) {
                    continue;
                }
                for (const rapidjson::Value& time : member->value.GetArray()) {
                    // Times already past, and values that are not 64-bit integers, are skipped one
                    // by one, so the remaining rounds still get their reminders.
                    if (time.IsInt64() && time.GetInt64() > now) {
                        // Each round gets a name of its own so every one can be cancelled.
                        notifyAt(
                            time.GetInt64(), now, round.textKey,
                            (std::string(round.name) + std::to_string(time.GetInt64())).c_str());
                    }
                }
            }
        }
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void TournamentScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                        const rapidjson::Value& reply) {
    if (apiName == kListRequest) {
        // Without a list there is nothing valid to show, so the panel is hidden until a later
        // reply brings entries.
        _panel->setVisible(false);
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

// Lifecycle

void TournamentScene::onEnter() {
    LayerExtension::onEnter();
    // The music playing before is stopped and the tournament track started on every entry,
    // including a return from another screen; popThis switches to the menu track on the way out.
    SoundManager::stopMusic();
    SoundManager::playMusic(kMusic);
    ScreenOpeners::get().topBar(this, true, false, true);
    updateNotifications();
}

void TournamentScene::refreshPopup() {
    LayerExtension::refreshPopup();
    ScreenOpeners::get().topBar(this, true, true, true);
    updateNotifications();
}

void TournamentScene::popThis() {
    SoundManager::stopMusic();
    SoundManager::playMusic(kMenuMusic);
    LayerExtension::popThis();
}

}  // namespace Galdora
