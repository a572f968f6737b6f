/*
 * Runs the leaderboards popup: three left tabs (league, clan, tournament), one or two boards under
 * each, and one shared list. A tab change ends in updateList, which empties the list and sends the
 * board's request; the reply is parsed into a queue, and update moves its rows into the list one
 * by one. _ready is false while a request that holds the panel is out, and changeTab does nothing
 * until the reply or failure sets it. A one-second timer drives the league countdown and the clan
 * event clock. The clan event board also slides the body aside for a flag bar.
 */
#include "game/social/league_panel.h"

#include <rapidjson/document.h>

#include "engine/actions/action_ease.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/legacy_clans/clan_system.h"
#include "game/roosters/rooster_system.h"
#include "game/social/league_info_panel.h"
#include "game/social/league_system.h"

namespace Galdora {

namespace {

constexpr const char* kLeagueLightFrame = "SP_Light.png";
// Indexed by left tab, as kLeftTabs is: league, clan, tournament.
constexpr const char* kPairFrames[3] = {"SP_League.png", "SP_Clan.png", "SP_Tournament.png"};
constexpr const char* kLeagueTitleFrame = "Title_Header.png";
constexpr const char* kLeagueTabFrame = "Tabs.png";
constexpr const char* kFlagBarFrame = "Flag_SideBar.png";
constexpr const char* kInfoFrame = "LEAGUE_InfoButton.png";
constexpr const char* kClockFrame = "Clock-Ba.png";
constexpr float kLightZ = 61;
constexpr float kPairX = 27.85f;
constexpr float kPairY = 5.49f;
constexpr float kGrowSeconds = 0.2f;
constexpr float kSlideSeconds = 0.4f;
constexpr int kTabBackgroundTag = 78;
constexpr int kTabLabelTag = 79;
// Above the z orders 0 and 1 of the resting tabs, so the selected one is drawn over its neighbour.
constexpr int kSelectedTabZ = 3;
const engine::Vec2 kTabLabelOffset(-6, -2);
const engine::Color3B kTabTint(140, 140, 140);
constexpr float kFlagBarBelowCentre = 31.5f;
// Offset and inset work as a pair around the frame's centre. With the banner, the list runs from
// 8.5 above the frame's bottom to 110.5 below its top; the tall list runs from 9 above the bottom
// to 57 below the top. The 53.5 between the two tops is the banner's room, so change a pair
// together.
const engine::Vec2 kListOffset(13.61f, -51);
const engine::Vec2 kListOffsetTall(13.61f, -24);
constexpr float kListInset = 119;
constexpr float kListInsetTall = 66;
const engine::Vec2 kInfoPosition(317.96f, 169.64f);
const engine::Vec2 kClockPosition(263.57f, 168.52f);
const engine::Color4B kClockColour(60, 40, 10, 255);
constexpr int kHintStep = 36;
constexpr int kHintPosition = 2;
// One below kLightZ, so the light and the title stay drawn over the info card.
constexpr int kInfoZ = 60;
constexpr float kClanBoardShift = 30;
constexpr int kOneDay = 86400;
constexpr int kSlideActionTag = 0x1ea6;
// Children that older screens put on the panel and its parent while they load.
constexpr int kParentLoadingTag = 100;
constexpr int kLeagueLoadingTag = 101;
constexpr int kRoostersLoadingTag = 104;
constexpr const char* kRoostersApi = "user_roostersibling";

// What one left tab shows: the config switch that allows it, the texts of its top tabs, its title
// and the board it opens on.
struct LeftTabLayout {
    int switchNumber;
    const char* labels[2];
    const char* title;
    LeagueTab first;
};
// The index of an entry is the left tab's value. The tournament has a single board: changeLeftTab
// skips its null label, and changeTab hides the second top tab.
constexpr LeftTabLayout kLeftTabs[3] = {
    {LeaguePanel::kLeagueSwitch, {"MY_LEAGUE", "TOP_USERS"}, "LEAGUE", TabMyLeague},
    {LeaguePanel::kClanSwitch, {"CLAN_EVENTS", "TOP_CLANS"}, "CLAN_UPPER", TabClanEvents},
    {LeaguePanel::kTournamentSwitch,
     {"TOP_USERS", nullptr},
     "TOURNAMENT_UPPER",
     TabTournamentTopUsers},
};

// Indexed by LeagueTab, so the order must follow that enum. tabCallback relies on the same order
// when it adds 2 for the clan boards.
constexpr const char* kTabEvents[5] = {"ui_my_league", "ui_top_roosters", "ui_clan_events",
                                       "ui_top_clans", "ui_top_users_tournament"};

bool switchOn(int number) {
    return GameConfigs::getInstance()->getConfig(number).asBool();
}

// The token is copied into the document's own allocator, so the body does not depend on the stored
// token staying as it is.
rapidjson::Document tokenBody() {
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember(
        "token",
        rapidjson::Value(UserSystem::getInstance()->accessToken.c_str(), body.GetAllocator()),
        body.GetAllocator());
    return body;
}

// The "Data" array of an older endpoint's reply, or null.
const rapidjson::Value* dataArray(const rapidjson::Value& reply, const char* member = nullptr) {
    // With a member name the array is sought one level down: "Board" means Data.Board. A missing
    // step, or a value that is not an array, gives null, and the callers then read no rows.
    const rapidjson::Value* data = ParserHelper::findMember(reply, "Data");
    if (data && member) {
        data = ParserHelper::findMember(*data, member);
    }
    return data && data->IsArray() ? data : nullptr;
}

}  // namespace

LeaguePanel* LeaguePanel::create(LeagueLeftTab leftTab) {
    return engine::createRef(new LeaguePanel(),
                             [&](LeaguePanel* panel) { return panel->init(leftTab); });
}

bool LeaguePanel::init(LeagueLeftTab leftTab) {
    // The range test comes first because the last test indexes kLeftTabs with leftTab.
    if (leftTab < LeftTabLeague || leftTab > LeftTabTournament || !switchOn(kPanelSwitch) ||
        !switchOn(kLeftTabs[leftTab].switchNumber)) {
        return false;
    }
    if (!PopupPanel::init(POPUP_TYPE_LEAGUE, false, false)) {
        return false;
    }
    setPosEnable(true, 10, 2);
    // Sheets come before the builders, which create their sprites by frame name.
    PopupParts::loadSheets({"MainMenuPopup", "LeaguePanel", "CommonAssets", "SharedPopup"});
    if (!buildLight() || !buildTabs() || !buildFlagBar()) {
        return false;
    }
    _listView = engine::ui::ListView::create();
    if (!_listView) {
        return false;
    }
    _listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _listView->setScrollBarEnabled(false);
    _listView->setBounceEnabled(true);
    _listView->setTouchEnabled(true);
    _listView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _frame->addChild(_listView);

    // changeTab uses the info button, the clock, both top tabs and the list without null tests, so
    // the last of them must exist before the first board is opened.
    if (!buildClanClock()) {
        return false;
    }
    // The league left tab opens on my league; the others on their own first board, so that
    // the tournament screen's button shows the tournament board.
    _leftTab = LeftTabLeague;
    // changeTab ignores a change to the current tab. Top roosters is a board that no left tab
    // opens on, so the first change below goes through whichever left tab was asked for.
    _currentTab = TabTopRoosters;
    // changeLeftTab would find the league tab already set and return without loading, so this
    // branch takes the two steps itself.
    if (leftTab == LeftTabLeague) {
        changeTab(TabMyLeague);
        showBannerPair(LeftTabLeague);
    } else {
        changeLeftTab(leftTab);
    }

    // One timer serves both clocks; oneSecondUpdate decides which of them has to move.
    schedule([this](float) { oneSecondUpdate(); }, 1.0f, kTimerKey);
    ScreenOpeners::get().hintButton(this, this, kHintStep, kHintPosition);
    scheduleUpdate();
    return true;
}

// Hangs the three picture pairs, still hidden, and the title header on the light sprite, so they
// share its place. showBannerPair later shows one pair.
bool LeaguePanel::buildLight() {
    _light = engine::Sprite::createWithSpriteFrameName(kLeagueLightFrame);
    auto* header = engine::Sprite::createWithSpriteFrameName(kLeagueTitleFrame);
    if (!_light || !header) {
        return false;
    }
    _light->setPosition(engine::Vec2(_frameSize.width / 2, _frameSize.height));
    _frame->addChild(_light, kLightZ);
    const float width = _light->getContentSize().width;
    for (int pair = 0; pair < 3; ++pair) {
        for (int side = 0; side < 2; ++side) {
            auto* image = engine::Sprite::createWithSpriteFrameName(kPairFrames[pair]);
            if (!image) {
                return false;
            }
            // The left image is mirrored, and both stand equally far from their own edge: on a
            // light 200 wide, at x 27.85 and 172.15.
            image->setFlippedX(side == 0);
            image->setPosition(engine::Vec2(side == 0 ? kPairX : width - kPairX, kPairY));
            image->setVisible(false);
            _light->addChild(image);
            _bannerPairs[pair][side] = image;
        }
    }
    const engine::Size light = _light->getContentSize();
    header->setPosition(engine::Vec2(light.width / 2, light.height));
    _light->addChild(header);
    _title = gdLabel::createByKey("LEAGUE", 10, LabelStyle::FirstPlain);
    if (!_title) {
        return false;
    }
    _title->setTextColor(engine::Color4B::WHITE);
    const engine::Size headerSize = header->getContentSize();
    _title->setPosition(engine::Vec2(headerSize.width / 2, headerSize.height / 2));
    header->addChild(_title);
    return true;
}

// Makes the two top tabs once, with the league's texts. changeLeftTab rewrites the texts later,
// and the tabs themselves stay.
bool LeaguePanel::buildTabs() {
    for (int i = 0; i < 2; ++i) {
        auto* tab = engine::ui::Layout::create();
        auto* background = engine::Sprite::createWithSpriteFrameName(kLeagueTabFrame);
        gdLabel* label = gdLabel::createByKey(kLeftTabs[0].labels[i], 8, LabelStyle::FirstPlain);
        if (!tab || !background || !label) {
            return false;
        }
        const engine::Size size = background->getContentSize();
        tab->setContentSize(size);
        tab->setAnchorPoint(engine::Vec2(0.5f, 0));
        // tabCallback works out the board from this tag.
        tab->setTag(i);
        tab->setTouchEnabled(true);
        tab->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                tabCallback(sender, type);
            });
        background->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        tab->addChild(background, 0, kTabBackgroundTag);
        label->setPosition(engine::Vec2(size.width / 2, size.height / 2) + kTabLabelOffset);
        tab->addChild(label, 1, kTabLabelTag);
        // The tabs meet at the frame's centre. In a frame 400 wide with tabs 120 wide they stand
        // at x 140 and 260, covering 80 to 200 and 200 to 320.
        tab->setPosition(engine::Vec2(_frameSize.width / 2 + (i == 0 ? -1 : 1) * size.width / 2,
                                      _frameSize.height - getLineYOffset()));
        _frame->addChild(tab, i);
        _topTabs[i] = tab;
    }
    return true;
}

// The bar waits closed at the right edge, a little below mid-height, until readClanScore opens it.
bool LeaguePanel::buildFlagBar() {
    _flagBar = engine::Sprite::createWithSpriteFrameName(kFlagBarFrame);
    if (!_flagBar) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size size = _flagBar->getContentSize();
    _flagLayout = LayoutPanel::create(
        0, size, engine::Vec2(visible.width, visible.height / 2 - kFlagBarBelowCentre), nullptr,
        nullptr, POPUP_CLOSE_RIGHT, kSlideSeconds, false, 0);
    if (!_flagLayout) {
        return false;
    }
    _flagBar->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    _flagLayout->addChildToLayout(_flagBar);
    _flagLayout->setName(kFlagBarName);
    addChild(_flagLayout);
    return true;
}

// The button and the clock start hidden. readClanScore shows the first, and a clan event reply
// with time left shows the second.
bool LeaguePanel::buildClanClock() {
    _infoButton = engine::ui::Button::create(kInfoFrame, "", "", engine::ui::TextureResType::PLIST);
    _clanClock = engine::Sprite::createWithSpriteFrameName(kClockFrame);
    _clanClockLabel = gdLabel::create("0", 7, LabelStyle::FirstPlain);
    gdLabel* caption = gdLabel::createByKey("REMAINING_TIME_CLAN_EVENT", 8, LabelStyle::FirstPlain);
    if (!_infoButton || !_clanClock || !_clanClockLabel || !caption) {
        return false;
    }
    _infoButton->setPosition(kInfoPosition);
    _infoButton->setTag(kClanInfoButtonTag);
    _infoButton->setVisible(false);
    _infoButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            infoButtonCallback(sender, type);
        });
    _frame->addChild(_infoButton);

    const engine::Size clock = _clanClock->getContentSize();
    _clanClock->setPosition(kClockPosition);
    _clanClock->setVisible(false);
    _clanClockLabel->setTextColor(kClockColour);
    _clanClockLabel->setPosition(engine::Vec2(clock.width / 2, clock.height / 2));
    _clanClock->addChild(_clanClockLabel);
    caption->setPosition(engine::Vec2(clock.width / 2, clock.height + 6));
    _clanClock->addChild(caption);
    _frame->addChild(_clanClock);
    return true;
}

// Looked up by tag on each call instead of being stored, so the result may be null and callers
// must test it.
engine::Node* LeaguePanel::getBanner() const {
    return _frame->getChildByTag(kBannerTag);
}

// --- Tabs -------------------------------------------------------------------------------------

void LeaguePanel::tabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // A sender that is not a node becomes null in the cast and is ignored.
    auto* tab = dynamic_cast<engine::Node*>(sender);
    if (!tab || type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    // The tournament's one visible tab has tag 0, which the sum below would turn into my league.
    if (_leftTab == LeftTabTournament) {
        changeTab(TabTournamentTopUsers);
    } else {
        // The league boards are 0 and 1, the clan boards 2 and 3: the right top tab (tag 1) under
        // the clan tab gives 3, top clans.
        changeTab(static_cast<LeagueTab>(tab->getTag() + (_leftTab == LeftTabClan ? 2 : 0)));
    }
}

void LeaguePanel::leftTabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    const auto leftTab = static_cast<LeagueLeftTab>(button->getTag());
    // The tag is a plain number cast to the enum, so its range is tested before changeLeftTab
    // indexes kLeftTabs with it. When the left tab is already open, changeLeftTab just returns
    // true, and the call below takes the league and clan tabs to their second board.
    if (leftTab >= LeftTabLeague && leftTab <= LeftTabTournament && changeLeftTab(leftTab)) {
        changeTab(leftTab == LeftTabClan         ? TabTopClans
                  : leftTab == LeftTabTournament ? TabTournamentTopUsers
                                                 : TabTopRoosters);
    }
}

// Opens a board: sends its request, marks its top tab, sizes the list for it and hides what
// belonged to the old board. A call for the current board, or one made while _ready is false, does
// nothing.
void LeaguePanel::changeTab(LeagueTab tab) {
    if (tab == _currentTab || !_ready) {
        return;
    }
    _infoButton->setVisible(false);
    updateList(tab);
    _clanClock->setVisible(false);
    // The second boards of the league and clan tabs sit under the right top tab, the other three
    // under the left one.
    const int selected = tab == TabTopRoosters || tab == TabTopClans ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
        _topTabs[i]->setLocalZOrder(i == selected ? kSelectedTabZ : i);
        const engine::Color3B colour = i == selected ? engine::Color3B::WHITE : kTabTint;
        for (int tag : {kTabBackgroundTag, kTabLabelTag}) {
            if (engine::Node* part = _topTabs[i]->getChildByTag(tag)) {
                part->setColor(colour);
            }
        }
    }
    // The shorter list leaves room for the league banner, which belongs to my league alone.
    const bool withBanner = _leftTab == LeftTabLeague && tab == TabMyLeague;
    const engine::Size list(_frameSize.width,
                            _frameSize.height - (withBanner ? kListInset : kListInsetTall));
    _listView->setContentSize(list);
    _listView->setPosition(engine::Vec2(_frameSize.width / 2, _frameSize.height / 2) +
                           (withBanner ? kListOffset : kListOffsetTall));
    _topTabs[1]->setVisible(_leftTab != LeftTabTournament);
    // The old banner stays in the frame, hidden, until readLeague or a failed league request shows
    // one again.
    if (engine::Node* banner = getBanner()) {
        banner->setVisible(false);
    }
    _currentTab = tab;
}

// True means the left tab may be used, also when it was open already. False means its switch is
// off and nothing has changed.
bool LeaguePanel::changeLeftTab(LeagueLeftTab leftTab) {
    if (!switchOn(kLeftTabs[leftTab].switchNumber)) {
        return false;
    }
    if (leftTab == _leftTab) {
        return true;
    }
    _flagBar->removeAllChildren();
    // Set before changeTab, which reads _leftTab to size the list and to hide the second top tab.
    _leftTab = leftTab;
    const LeftTabLayout& layout = kLeftTabs[leftTab];
    for (int i = 0; i < 2; ++i) {
        auto* label = dynamic_cast<gdLabel*>(_topTabs[i]->getChildByTag(kTabLabelTag));
        if (layout.labels[i] && label) {
            label->setString(GameHelpers::getLocalString(layout.labels[i]));
        }
    }
    _title->setString(GameHelpers::getLocalString(layout.title));
    changeTab(layout.first);
    showBannerPair(leftTab);
    return true;
}

// Shows the pair of the given left tab and hides the other two. The shown images grow from a tenth
// of their size to full size in 0.2 s.
void LeaguePanel::showBannerPair(LeagueLeftTab leftTab) {
    for (int pair = 0; pair < 3; ++pair) {
        for (engine::Sprite* image : _bannerPairs[pair]) {
            image->setVisible(pair == leftTab);
            if (pair == leftTab) {
                image->setScale(0.1f);
                image->runAction(engine::ScaleTo::create(kGrowSeconds, 1));
            }
        }
    }
}

// Empties the list and the three row queues before asking for new data, because update would
// otherwise go on adding rows of the old board under the new tab.
void LeaguePanel::updateList(LeagueTab tab) {
    PopupParts::loadSheets({"Inbox"});
    _listView->removeAllItems();
    _userRows.clear();
    _clanRows.clear();
    _tournamentRows.clear();
    _rowTimer = 0;
    AnalyticsWrapper::trackEvent(kTabEvents[tab]);
    switch (tab) {
        case TabMyLeague:
            fetchMyLeague();
            break;
        case TabTopRoosters:
            fetchLeaderboard();
            break;
        case TabClanEvents:
            fetchClanLeaderboardScore();
            break;
        case TabTopClans:
            fetchClanLeaderboard(true);
            break;
        case TabTournamentTopUsers:
            fetchTopUsersLeaderboard();
            break;
    }
}

// Reloads the board on show. changeTab refuses the current tab, so _currentTab is first set to a
// different one: on top clans it becomes my league, on my league it becomes top roosters, and then
// the change runs in full.
void LeaguePanel::refreshData() {
    if (_leftTab == LeftTabTournament) {
        // The tournament is entered again from a pretended clan tab, so its texts, title and
        // picture pair are set anew along with the list.
        _currentTab = TabMyLeague;
        _leftTab = LeftTabClan;
        changeLeftTab(LeftTabTournament);
        return;
    }
    const LeagueTab tab = _currentTab;
    _currentTab = tab == TabMyLeague ? TabTopRoosters : TabMyLeague;
    changeTab(tab);
}

void LeaguePanel::setLeftTabsVisible(bool visible) {
    for (engine::ui::Button* button : _leftTabButtons) {
        // A slot without a button is null and is skipped.
        if (button) {
            button->setVisible(visible);
        }
    }
}

void LeaguePanel::closeFlagLayout() {
    _flagLayout->closeThis(true);
}

// Moves the body to a point offset units left of the screen's centre; 0 brings it back. On a
// screen 480 wide an offset of 30 ends at x 210. The height stays as it is.
void LeaguePanel::slideBody(float offset) {
    engine::Node* body = getContentNode();
    const float centre = engine::Director::getInstance()->getVisibleSize().width / 2;
    // Only the slide is replaced: the body's open animation keeps running.
    body->stopActionByTag(kSlideActionTag);
    engine::Action* slide = engine::EaseBounceOut::create(
        engine::MoveTo::create(kSlideSeconds, engine::Vec2(centre - offset, body->getPositionY())));
    slide->setTag(kSlideActionTag);
    body->runAction(slide);
}

// --- Requests ---------------------------------------------------------------------------------

bool LeaguePanel::sendBoardRequest(const char* apiName, bool withToken, bool needsRooster) {
    // The common gate of the board requests: nothing is sent while another request holds the
    // panel, or when the board needs a rooster and none is current.
    if (!_ready || (needsRooster && !RoosterSystem::getInstance()->getCurrentRoosterData())) {
        return false;
    }
    // The tournament and clan event requests leave the tabs usable while they are out. The names
    // are turned into std::string because comparing two char pointers would compare addresses, not
    // text.
    const bool holdsPanel =
        std::string(apiName) != kTournamentApi && std::string(apiName) != kClanEventApi;
    bool sent = false;
    // The body depends on the endpoint: an object with the token, an empty object for the two
    // plain clan lists, and a null document for the rest.
    if (withToken) {
        sent = trySendRequest(apiName, tokenBody(), true);
    } else if (std::string(apiName) == kClanTopApi || std::string(apiName) == kClanFightApi) {
        sent = trySendRequest(apiName, rapidjson::Document(rapidjson::kObjectType), true);
    } else {
        sent = trySendRequest(apiName, rapidjson::Document(rapidjson::kNullType), true);
    }
    // _ready drops only when a request was sent. A reply or a failure is what sets it again, so
    // clearing it for an unsent request would leave the tabs locked.
    if (sent && holdsPanel) {
        _ready = false;
        stopCountdown();
    }
    return sent;
}

void LeaguePanel::fetchMyLeague() {
    sendBoardRequest(kLeagueApi, false, true);
}

void LeaguePanel::fetchLeaderboard() {
    sendBoardRequest(kCrownApi, false, true);
}

void LeaguePanel::fetchClanLeaderboardScore() {
    sendBoardRequest(kClanScoreApi, true, false);
}

void LeaguePanel::fetchClanLeaderboard(bool topClans) {
    sendBoardRequest(topClans ? kClanTopApi : kClanFightApi, false, false);
}

void LeaguePanel::fetchTopUsersLeaderboard() {
    sendBoardRequest(kTournamentApi, true, false);
}

bool LeaguePanel::sendClanEventRequest() {
    const int64_t clanId = ClanSystem::getInstance()->clanId;
    // A clan id below 1 counts as no clan, and then there is no event time to ask for. _ready is
    // tested here but not cleared, so tabs can be changed while this request is out.
    if (!_ready || clanId < 1) {
        return false;
    }
    rapidjson::Document body = tokenBody();
    body.AddMember("clanId", rapidjson::Value(static_cast<int64_t>(clanId)), body.GetAllocator());
    return trySendRequest(kClanEventApi, body, true);
}

void LeaguePanel::fetchClanInfo(int64_t clanId) {
    if (!_ready) {
        return;
    }
    // The id is passed beside the body, as "/42" for clan 42, and the body stays an empty object.
    // The panel is held until the reply comes.
    if (trySendRequest(kClanInfoApi, rapidjson::Document(rapidjson::kObjectType), true,
                       "/" + std::to_string(clanId))) {
        _ready = false;
        stopCountdown();
    }
}

// --- Replies ----------------------------------------------------------------------------------

void LeaguePanel::showEmptyIf(bool empty) {
    if (empty) {
        setEmptyLayoutToListView(_listView, false);
    }
}

// Undoes what readClanScore did to the layout: the body returns to the centre and the flag bar
// closes. It runs for a crown reply and for a crown failure, so neither leaves the body shifted.
void LeaguePanel::restoreAfterCrowns() {
    if (getParent()) {
        getParent()->removeChildByTag(kParentLoadingTag);
    }
    slideBody(0);
    closeFlagLayout();
}

// Sorts a reply by endpoint, fills the queue or part it belongs to, then sets _ready and passes
// the reply to the base class. The row queues are tested for emptiness here, right after parsing,
// because update drains them afterwards.
void LeaguePanel::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    if (apiName == kCrownApi) {
        const rapidjson::Value* data = ParserHelper::findMember(reply, "data");
        const rapidjson::Value* records =
            data ? ParserHelper::findMember(*data, "records") : nullptr;
        // The null test on records guards the size call. A reply without records gives no rows and
        // leads to the empty layout.
        for (unsigned i = 0; records && i < ParserHelper::getArraySize(*records); ++i) {
            _userRows.emplace_back((*records)[i], static_cast<int>(i) + 1);
        }
        showEmptyIf(_userRows.empty());
        restoreAfterCrowns();
    } else if (apiName == kLeagueApi) {
        readLeague(reply);
    } else if (apiName == kClanTopApi) {
        const rapidjson::Value* data = dataArray(reply);
        for (unsigned i = 0; data && i < data->Size(); ++i) {
            _clanRows.emplace_back().init(static_cast<int>(i) + 1, (*data)[i]);
        }
        showEmptyIf(_clanRows.empty());
        slideBody(0);
        closeFlagLayout();
    } else if (apiName == kClanScoreApi) {
        readClanScore(reply);
        // sendClanEventRequest refuses to run while _ready is false, so the flag is set before it.
        // The early return keeps the shared ending from passing this reply to the base class a
        // second time.
        _ready = true;
        PopupPanel::sendRequestSuccedded(apiName, reply);
        sendClanEventRequest();
        return;
    } else if (apiName == kTournamentApi) {
        const rapidjson::Value* board = dataArray(reply, "Leaderboard");
        for (unsigned i = 0; board && i < board->Size(); ++i) {
            TournamentLeaderboardListData row;
            // A refused element still uses up its place: if the third of four has no "Name", the
            // rows carry the ranks 1, 2 and 4.
            if (row.init(static_cast<int>(i) + 1, (*board)[i])) {
                _tournamentRows.push_back(row);
            }
        }
        showEmptyIf(_tournamentRows.empty());
    } else if (apiName == kClanEventApi) {
        const rapidjson::Value* data = ParserHelper::findMember(reply, "Data");
        const auto seconds =
            data ? ParserHelper::tryGetValueByKey<int>(*data, "RemainingTime") : std::nullopt;
        // Without a positive time the clock stays hidden, as changeTab left it.
        if (seconds && *seconds > 0) {
            _clanEventSeconds = *seconds;
            _clanClock->setVisible(true);
            _clanClockLabel->setString(GameHelpers::GetTimeFormattedShort(_clanEventSeconds));
        }
    } else if (apiName == kClanInfoApi && ParserHelper::findMember(reply, "Data")) {
        ClanDetails details;
        details.create(reply, -1);
        ScreenOpeners::get().clanInfoPanel(this, details);
    }
    _ready = true;
    PopupPanel::sendRequestSuccedded(apiName, reply);
}

// Fills the my league board: league data, crowns, rows, banner and countdown. A reply without data
// stops early, so its banner gets no info button and no countdown starts.
void LeaguePanel::readLeague(const rapidjson::Value& reply) {
    const rapidjson::Value* data = ParserHelper::findMember(reply, "data");
    if (!data || !data->IsObject()) {
        // No league yet ("data": null): the unranked banner.
        setBannerDetails();
        if (engine::Node* banner = getBanner()) {
            banner->setVisible(true);
        }
        return;
    }
    LeagueSystem::getInstance()->init(*data);
    // Stored only when the reply carries it, so a missing "crown" keeps the last known count.
    if (const auto crowns = ParserHelper::tryGetValueByKey<int>(*data, "crown")) {
        UserSystem::getInstance()->crowns = *crowns;
    }
    const rapidjson::Value* records = ParserHelper::findMember(*data, "records");
    for (unsigned i = 0; records && i < ParserHelper::getArraySize(*records); ++i) {
        _userRows.emplace_back((*records)[i], static_cast<int>(i) + 1);
    }
    showEmptyIf(_userRows.empty());
    setBannerDetails();
    if (const auto deadline = ParserHelper::tryGetValueByKey<long long>(*data, "deadline")) {
        _deadline = *deadline;
        // A deadline already past must not start the countdown: the next tick would call
        // refreshData, and a reply with the same deadline would start it again, one request after
        // another.
        if (_deadline >= UserSystem::getInstance()->getNowTime()) {
            _countdownRunning = true;
            // Called directly so that the countdown text is right at once and not a second late.
            oneSecondUpdate();
        }
    }
    engine::Node* banner = getBanner();
    if (!banner) {
        return;
    }
    banner->setVisible(true);
    auto* info = engine::ui::Button::create(kInfoFrame, "", "", engine::ui::TextureResType::PLIST);
    if (info) {
        info->setPosition(engine::Vec2(12, 9.64f));
        info->setTag(kBannerInfoTag);
        info->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                infoButtonCallback(sender, type);
            });
        banner->addChild(info);
    }
}

// Reads the rewards and the clan rows, finds the player's own clan, and fills the flag bar before
// sliding it into view with the body moved aside.
void LeaguePanel::readClanScore(const rapidjson::Value& reply) {
    _rewards.clear();
    if (const rapidjson::Value* rewards = dataArray(reply, "Reward")) {
        for (const rapidjson::Value& reward : rewards->GetArray()) {
            _rewards.emplace_back(reward);
        }
    }
    showEmptyIf(_rewards.empty());
    _infoButton->setVisible(true);
    _clanStanding = kNoStanding;
    const int64_t ownClan = ClanSystem::getInstance()->clanId;
    if (const rapidjson::Value* board = dataArray(reply, "Board")) {
        for (unsigned i = 0; i < board->Size(); ++i) {
            ClanListData& row = _clanRows.emplace_back();
            row.init(static_cast<int>(i) + 1, (*board)[i]);
            // The standing is the row's position, so a clan in the fourth element gets 4. Without
            // a match kNoStanding remains and is what both calls below receive.
            if (row.getClanId() == ownClan) {
                _clanStanding = static_cast<int>(i) + 1;
            }
        }
    }
    showEmptyIf(_clanRows.empty());
    setCurrentClanRewardStanding(_clanStanding);
    setClanFlagDetails(_clanStanding);
    _flagLayout->openThis(true);
    slideBody(kClanBoardShift);
}

// Clears up after a failed request and sets _ready, without which one lost reply would leave the
// tabs locked.
void LeaguePanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                    const rapidjson::Value& reply) {
    if (apiName == kCrownApi) {
        restoreAfterCrowns();
    } else if (apiName == kLeagueApi) {
        // An unranked player can also arrive as a failure with this message, and then gets the
        // banner that a reply without data gives.
        const rapidjson::Value* msg = ParserHelper::findMember(reply, "msg");
        if (msg && msg->IsString() && std::string(msg->GetString()) == kUnranked) {
            setBannerDetails();
        }
        if (engine::Node* banner = getBanner()) {
            banner->setVisible(true);
        }
        removeChildByTag(kLeagueLoadingTag);
    } else if (apiName == kRoostersApi) {
        removeChildByTag(kRoostersLoadingTag);
    }
    _ready = true;
    PopupPanel::sendRequestFailed(apiName, cause, reply);
}

// --- Timers -----------------------------------------------------------------------------------

void LeaguePanel::oneSecondUpdate() {
    if (_countdownRunning) {
        const int64_t remaining = _deadline - UserSystem::getInstance()->getNowTime();
        // 0 s left is still shown; the refresh comes with the first negative value. The flag is
        // cleared before refreshData so that the next tick does not ask again while the reply is
        // on its way.
        if (remaining < 0) {
            _countdownRunning = false;
            refreshData();
        } else if (_countdownLabel) {
            // Exactly 86400 s is shown as a time, 86401 s as days.
            _countdownLabel->setString(remaining <= kOneDay
                                           ? GameHelpers::GetTimeFormattedShort(remaining)
                                           : GameHelpers::getFutureDaysString(remaining));
        }
    }
    if (_currentTab == TabClanEvents && _clanClock && _clanClockLabel) {
        // Counts down while the clan event board is open. From a value of 2 the clock shows 1,
        // then 0, and the tick after that hides it.
        if (_clanEventSeconds < 1) {
            _clanClock->setVisible(false);
        } else {
            --_clanEventSeconds;
            _clanClockLabel->setString(GameHelpers::GetTimeFormattedShort(_clanEventSeconds));
        }
    }
}

void LeaguePanel::update(float dt) {
    PopupPanel::update(dt);
    // One row every second frame, from the left tab's queue.
    if (_rowTimer > 0) {
        // The left tab picks the queue: my league and top roosters share _userRows, and the two
        // clan boards share _clanRows. A long board therefore fills over many frames instead of in
        // one.
        if (_leftTab == LeftTabLeague && !_userRows.empty()) {
            addChildToList(_userRows.front());
            // front gives a reference into the queue, so the row is popped after it has been used.
            _userRows.pop_front();
            _rowTimer = 0;
        } else if (_leftTab == LeftTabClan && !_clanRows.empty()) {
            addChildToList(_clanRows.front());
            _clanRows.pop_front();
            _rowTimer = 0;
        } else if (_leftTab == LeftTabTournament && !_tournamentRows.empty()) {
            addChildToList(_tournamentRows.front());
            _tournamentRows.pop_front();
            _rowTimer = 0;
        }
    }
    _rowTimer += dt;
}

// --- Closing and touches ----------------------------------------------------------------------

void LeaguePanel::popThis() {
    // A second close does nothing, even while the flag bar of the first is still sliding out.
    if (!_canPop) {
        return;
    }
    _canPop = false;
    if (_flagLayout->getPopupStatus() == POPUP_STATUS_OPEN) {
        // An open flag bar leaves first, and the popup closes when that is done. The callback
        // names PopupPanel::popThis because this class's own version would stop at the cleared
        // _canPop.
        _flagLayout->closeThisCallFunc(true,
                                       engine::CallFunc::create([this] { PopupPanel::popThis(); }));
        return;
    }
    PopupPanel::popThis();
}

void LeaguePanel::closeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

bool LeaguePanel::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // My league and clan events make their own test for a touch outside, in which the flag bar
    // counts as inside. The other boards leave the touch to the base class.
    if (_currentTab != TabMyLeague && _currentTab != TabClanEvents) {
        return PopupPanel::onTouchBegan(touch, event);
    }
    const engine::Vec2 point = touch->getLocation();
    engine::Node* body = getContentNode();
    // A bounding box is given in the coordinates of the node's parent. The body is measured in
    // this panel's space and the bar in that of its own parent, so the point is converted
    // separately for each.
    const bool inBody = body->getBoundingBox().containsPoint(convertToNodeSpace(point));
    const bool inBar =
        _flagBar->getBoundingBox().containsPoint(_flagBar->getParent()->convertToNodeSpace(point));
    if (!inBody && !inBar) {
        popThis();
    }
    // The touch is claimed whether or not it closed the panel.
    return true;
}

void LeaguePanel::infoButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Opens the explanation card for a button tagged kBannerInfoTag and ignores others. The left
    // tabs are hidden last, so if the card cannot be built the panel stays as it was.
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || type != engine::ui::Widget::TouchEventType::ENDED ||
        button->getTag() != kBannerInfoTag) {
        return;
    }
    LeagueInfoPanel* info = LeagueInfoPanel::createLeagueInfo(this);
    if (!info) {
        return;
    }
    // The card covers the screen; it sits in the body so that it moves with it.
    info->setPosition(_frame->convertToNodeSpace(engine::Vec2::ZERO));
    _frame->addChild(info, kInfoZ);
    setLeftTabsVisible(false);
}

// Called by the card's close button: removes the card, shows the left tabs again and then closes
// the panel as its own close button would.
void LeaguePanel::closeFromLeagueInfo() {
    for (engine::Node* child : _frame->getChildren()) {
        if (dynamic_cast<LeagueInfoPanel*>(child)) {
            child->removeFromParent();
            // Removing a child changes the list being walked, so the loop must end here.
            break;
        }
    }
    setLeftTabsVisible(true);
    // closeCallback ignores its sender, so null will do.
    closeCallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
}

void LeaguePanel::onEnter() {
    PopupPanel::onEnter();
    SoundManager::playSound(kEnterSound);
}

void LeaguePanel::onExit() {
    // The timer and the per-frame update work on this panel's nodes, so they end when it leaves
    // the stage.
    unscheduleAllCallbacks();
    PopupPanel::onExit();
}

}  // namespace Galdora
