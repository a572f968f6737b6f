/*
 * Runs the clan home screen: a house with the player's rooster, sliding panels around it, the chat
 * inherited from LayerExGlobalChat and, when opened, the war screen. _details is the screen's own
 * record of the clan; init seeds it from ClanSystem, joinClan and leaveClan write the clan id to
 * both, and server replies refill it. Most changes follow one loop: a button or socket event sends
 * a request, the reply updates _details, and updateMyClanDetails redraws the header, score bar and
 * war button. _ready is lowered while a request of this screen is under way and raised by both
 * reply handlers.
 */
#include "game/legacy_clans/clan.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/particle_system.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/socket_connection.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_parts.h"
#include "game/legacy_clans/clan_create_panel.h"
#include "game/legacy_clans/clan_flag.h"
#include "game/legacy_clans/clan_info_panel.h"
#include "game/legacy_clans/clan_join_panel.h"
#include "game/legacy_clans/clan_system.h"
#include "game/legacy_clans/clan_war.h"
#include "game/roosters/drawing/house_skeleton.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"

namespace Galdora {

namespace {

using TouchType = engine::ui::Widget::TouchEventType;
using Vec2 = engine::Vec2;
using Role = ClanDetails::RoosterRole;
using JoinState = ClanDetails::RoosterJoinState;

constexpr float kClanSlideSeconds = 0.4f;
constexpr float kClanCloseOffset = 4;
const engine::Size kWarPanelSize(100, 72);
const engine::Size kHeaderPanelSize(208, 75);
constexpr float kWarButtonRise = 26;
constexpr float kHeaderRise = 10;
constexpr float kSnowDrop = 8;
constexpr float kHouseStep = 0.1f;
// The background joins the house at the default order 0, so 10 keeps the rooster in front of it
// however late the background is created.
constexpr int kRoosterZOrder = 10;
// Measured in x from the panel's inner edge, so the left panel subtracts it from its width: on a
// picture 200 wide the buttons sit at 135.98 on the left and 64.02 on the right.
const Vec2 kSideButtonInset(64.02f, 31.28f);
const engine::Color4B kSideLabelColour(217, 116, 218, 255);
constexpr float kLeagueScale = 0.8f;
const Vec2 kClanBadgePosition(7.79f, 36.15f);
const Vec2 kClanFlagPosition(103.69f, 22.27f);
constexpr float kClanFlagScale = 0.64f;
constexpr int kClanFlagWidth = 22;
const Vec2 kScoreBarOffset(38, 12);
constexpr float kScoreLabelX = 44;
constexpr float kSpinnerTurnSeconds = 1;
constexpr float kClanFlashScale = 4;
// Shared by two parents: on the screen it lifts the flash over children of lower order, and on the
// rooster's anchor it puts the horn particles in front of the skeleton.
constexpr int kFlashZOrder = 120;
constexpr float kClanFlashSeconds = 0.4f;
constexpr const char* kFirstPageParticles = "particles/clan_particle_texture_first_page.plist";
constexpr const char* kFireParticles = "particles/clan_particle_texture_fire.plist";
constexpr const char* kHornParticles = "particles/clan_particle_texture_horn.plist";
constexpr const char* kStartWarSound = "NewUI/NU_StartWar";

// Decides what the screen offers: the start button and the box for leaving the war queue are shown
// to these two roles only.
bool clanIsLeader(Role role) {
    return role == Role::Leader || role == Role::CoLeader;
}

engine::CallFunc* clanCall(std::function<void()> function) {
    return engine::CallFunc::create(std::move(function));
}

}  // namespace

engine::Scene* Clan::createScene(const Vec2& roosterPosition) {
    Clan* clan = create(roosterPosition);
    return clan ? createSceneWith(clan) : nullptr;
}

Clan* Clan::create(const Vec2& roosterPosition) {
    return engine::createRef(new Clan(),
                             [&](Clan* clan) { return clan->init(roosterPosition); });
}

// _details must have its clan id before anything is built, because hasClan decides which panels
// are made and setClanButtons what the side buttons do. The war and header panels are built here
// only for a player with a clan; joinClan makes them for one who joins from this screen.
bool Clan::init(const Vec2& roosterPosition) {
    if (!GameConfigs::getInstance()->getConfig(kSwitchConfig).asBool()) {
        return false;
    }
    const ClanSystem* system = ClanSystem::getInstance();
    _details.clanId = system->clanId;
    _details.userStats = system->joinState;
    PopupParts::loadSheets({"Clan2", "Pvp", "Buttons", "SharedPopup"});
    // The chat is built as the town map's, with the map's tabs.
    if (!LayerExGlobalChat::init(true)) {
        return false;
    }
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    setPosEnable(true, 10, 2);
    if (!buildHouse(roosterPosition)) {
        return false;
    }
    if (hasClan() && (!buildWarPanel(10) || !buildHeaderPanel())) {
        return false;
    }
    if (!buildSidePanels() || !buildLeaguePanel()) {
        return false;
    }
    setClanButtons();
    // Hidden until updateMyClanDetails knows the war status and slides the panel in. A player
    // without a clan has no war panel at this point, hence the test.
    if (_warPanel) {
        _warPanel->setVisible(false);
    }
    _leftPanel->openThis(false);
    // The first fetch leaves from the right panel's callback, not from init itself.
    _rightPanel->openThisCallFunc(false, clanCall([this] { fetchMyClan(); }));
    showTutorial();
    // No chat at all when both chats are switched off: the home stands without it.
    createGlobalChat();
    return true;
}

// Both 0 and the -1 written by leaveClan mean no clan. A pending applicant also has an id of 1 or
// more, so code that needs a real member has to look at userStats as well.
bool Clan::hasClan() const {
    return _details.clanId >= 1;
}

// --- Building ---------------------------------------------------------------------------------

bool Clan::buildHouse(const Vec2& roosterPosition) {
    // The snow skin is cosmetic: its switch being off is no refusal worth an error.
    const bool snow = GameConfigs::getInstance()->getConfigQuietly(kSnowConfig).asBool();
    _house = HouseSkeleton::create(snow);
    if (!_house) {
        return false;
    }
    const engine::Size visible = getContentSize();
    // Undoes the director's content scale: with a factor of 2 the house is drawn at 0.5, and
    // everything hung on it, background and rooster included, shrinks with it.
    _house->setScale(1 / engine::Director::getInstance()->getContentScaleFactor());
    // The house's node is centred on its content, so it sits at the visible centre.
    _house->setPosition(Vec2(visible.width / 2, visible.height / 2 - (snow ? kSnowDrop : 0)));
    _house->update(kHouseStep);
    addChild(_house);
    if (const RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData()) {
        _house->setAnimation(0, HouseSkeleton::introAnimation(rooster->getRace()), false);
        // Moves the intro forward by kIntroSkip at once, so that its opening moments are not
        // shown.
        _house->update(HouseSkeleton::kIntroSkip);
        // The anchor exists only if there was a current rooster at build time; without it
        // setRooster and the horn particles do nothing.
        _roosterAnchor = engine::Node::create();
        if (!_roosterAnchor) {
            return false;
        }
        _roosterAnchor->setPosition(roosterPosition);
        _house->addChild(_roosterAnchor, kRoosterZOrder);
        setRooster();
    }
    return true;
}

// The label size is 10 when the screen opens with a clan and 12 when joinClan builds the panel
// later. A false result makes the caller give up: init refuses the screen and joinClan reports
// failure.
bool Clan::buildWarPanel(float labelSize) {
    const engine::Size visible = getContentSize();
    _warPanel =
        LayoutPanel::create(kWarPanel, kWarPanelSize, Vec2(visible.width / 2, visible.height / 2),
                            {}, {}, POPUP_CLOSE_BOTTOM, kClanSlideSeconds, false, kClanCloseOffset);
    _warButton = engine::ui::Button::create(kWarFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!_warPanel || !_warButton) {
        return false;
    }
    _warPanel->setName(kPanelNames[kWarPanel]);
    addChild(_warPanel);
    _warButton->setPosition(Vec2(kWarPanelSize.width / 2,
                                 _warButton->getContentSize().height / 2 + kWarButtonRise));
    _warButton->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { warButtonCallback(sender, type); });
    _warPanel->addChildToLayout(_warButton);
    _warLabel =
        PopupParts::addCentredLabel(_warButton, GameHelpers::getLocalString("WAR"), labelSize);
    return _warLabel != nullptr;
}

// Called by init, and by joinClan and updateMyClanDetails only while _headerPanel is null, so a
// standing header is not built a second time.
bool Clan::buildHeaderPanel() {
    const engine::Size visible = getContentSize();
    _headerPanel = LayoutPanel::create(kHeaderPanel, kHeaderPanelSize,
                                       Vec2(visible.width / 2, visible.height / 2), {}, {},
                                       POPUP_CLOSE_TOP, kClanSlideSeconds, false, kClanCloseOffset);
    _header = engine::Sprite::createWithSpriteFrameName(kHeaderFrame);
    if (!_headerPanel || !_header) {
        return false;
    }
    _headerPanel->setName(kPanelNames[kHeaderPanel]);
    addChild(_headerPanel);
    _header->setPosition(Vec2(kHeaderPanelSize.width / 2,
                              _header->getContentSize().height / 2 + kHeaderRise));
    _headerPanel->addChildToLayout(_header);
    return true;
}

bool Clan::buildSidePanels() {
    // One pass per side builds the mirrored pair from the same picture. The members are assigned
    // at the end of a pass, so a failure leaves that side's members unset and init ends with
    // false.
    for (const bool left : {true, false}) {
        auto* picture = engine::Sprite::createWithSpriteFrameName(kSideFrame);
        auto* button = engine::ui::Button::create(kSideButtonFrame, "", "",
                                                  engine::ui::TextureResType::PLIST);
        gdLabel* label = gdLabel::create("", 10, LabelStyle::FirstOutline);
        if (!picture || !button || !label) {
            return false;
        }
        const engine::Size size = picture->getContentSize();
        LayoutPanel* panel = LayoutPanel::create(left ? kLeftPanel : kRightPanel, size,
                                                 Vec2(size.width / 2, size.height / 2), {}, {},
                                                 left ? POPUP_CLOSE_LEFT : POPUP_CLOSE_RIGHT,
                                                 kClanSlideSeconds, false, kClanCloseOffset);
        if (!panel) {
            return false;
        }
        panel->setName(kPanelNames[left ? kLeftPanel : kRightPanel]);
        addChild(panel);
        picture->setFlippedX(left);
        picture->setPosition(Vec2(size.width / 2, size.height / 2));
        panel->addChildToLayout(picture);
        button->setZoomScale(0);
        button->setPosition(Vec2(left ? size.width - kSideButtonInset.x : kSideButtonInset.x,
                                 kSideButtonInset.y));
        // Both buttons share this callback, which tells them apart by tag. Tags and captions come
        // from setClanButtons; until it has run the labels are empty.
        button->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { clanButtonsCallback(sender, type); });
        panel->addChildToLayout(button);
        label->setTextColor(kSideLabelColour);
        label->setPosition(Vec2(button->getContentSize().width / 2,
                                button->getContentSize().height / 2));
        button->addChild(label);
        (left ? _leftPanel : _rightPanel) = panel;
        (left ? _leftButton : _rightButton) = button;
        (left ? _leftLabel : _rightLabel) = label;
    }
    return true;
}

bool Clan::buildLeaguePanel() {
    auto* picture = engine::Sprite::createWithSpriteFrameName(kSideFrame);
    auto* league =
        engine::ui::Button::create(kLeagueFrame, "", "", engine::ui::TextureResType::PLIST);
    auto* quest =
        engine::ui::Button::create(kQuestFrame, "", "", engine::ui::TextureResType::PLIST);
    auto* badge = engine::Sprite::createWithSpriteFrameName(kBadgeFrame);
    if (!picture || !league || !quest || !badge) {
        return false;
    }
    const engine::Size size = picture->getContentSize();
    // Used to centre the panel in the height left over the side panel. With a visible height of
    // 320 and a picture 100 high, above is 220 and the centre lies at 100 + 110 = 210.
    const float above = getContentSize().height - size.height;
    _leaguePanel =
        LayoutPanel::create(kLeaguePanel, size, Vec2(size.width / 2, size.height + above / 2), {},
                            {}, POPUP_CLOSE_RIGHT, kClanSlideSeconds, false, kClanCloseOffset);
    if (!_leaguePanel) {
        return false;
    }
    _leaguePanel->setName(kPanelNames[kLeaguePanel]);
    addChild(_leaguePanel);
    const float buttonHeight = league->getContentSize().height * kLeagueScale;
    league->setScale(kLeagueScale);
    // The two buttons stand half the league button's drawn height above and below the middle: 50
    // high at scale 0.8 is 40, so 20 each way. The quest button is placed by the same height, not
    // by its own.
    league->setPosition(Vec2(size.width / 2, size.height / 2 + buttonHeight / 2));
    league->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { leagueButtonCallback(sender, type); });
    PopupParts::addCentredLabel(league, GameHelpers::getLocalString("LEADERBOARD"), 10);
    _leaguePanel->addChildToLayout(league);
    quest->setScale(kLeagueScale);
    quest->setPosition(Vec2(size.width / 2, size.height / 2 - buttonHeight / 2));
    PopupParts::addCentredLabel(quest, GameHelpers::getLocalString("QUEST"), 10);
    badge->setPosition(kClanBadgePosition);
    quest->addChild(badge);
    _leaguePanel->addChildToLayout(quest);
    // A pending applicant has a clan id but is not yet a member, so the panel stays shut here just
    // as it does for a player without a clan.
    if (hasClan() && _details.userStats != JoinState::Pending) {
        _leaguePanel->openThis(false);
    }
    return true;
}

void Clan::showTutorial() {
    // The player id is part of the key, so two accounts on one device each get the hint once. The
    // flag is stored as soon as the panel has been asked for, not when the player is done with it.
    const std::string key = kTutorialKey + UserSystem::getInstance()->playerIdText;
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    if (store->getBoolForKey(key, false)) {
        return;
    }
    ScreenOpeners::get().tutorialPanelWithOption(this, "TUT_CLAN_FIRST", 3);
    store->setBoolForKey(key, true);
}

// Runs while the house is built and again on each onEnter, so a rooster changed elsewhere shows up
// on return. The old skeleton has to leave the anchor first, or two would stand on the same spot.
void Clan::setRooster() {
    RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData();
    if (!rooster || !_roosterAnchor) {
        return;
    }
    if (_rooster) {
        _rooster->removeFromParent();
        _rooster = nullptr;
    }
    _rooster = RoosterSkeleton::create(rooster);
    if (_rooster) {
        _rooster->setPosition(Vec2::ZERO);
        _rooster->setDirection(RoosterDirection::PlayerSide);
        _rooster->toggleStandAnimation(false, false, engine::Color3B::WHITE, 1, false);
        // The idle loop is left out on the first entry. onEnter lowers _firstEntry only after its
        // own call of this method, so the loop starts from the second entry on.
        if (!_firstEntry) {
            _rooster->setAnimation(0, RoosterSkeleton::kIdleAnimation, true);
        }
        _roosterAnchor->addChild(_rooster);
    }
    if (_clanWar) {
        _clanWar->updateClanDetails();
    }
}

// A tag without a case of its own gets the league panel, not just kLeaguePanel. The war and header
// panels can be null for a player who has no clan.
LayoutPanel* Clan::getPanel(PanelTag tag) const {
    switch (tag) {
        case kWarPanel:
            return _warPanel;
        case kHeaderPanel:
            return _headerPanel;
        case kLeftPanel:
            return _leftPanel;
        case kRightPanel:
            return _rightPanel;
        default:
            return _leaguePanel;
    }
}

// --- Buttons ----------------------------------------------------------------------------------

void Clan::setClanButtons() {
    // Tag and caption change in pairs because clanButtonsCallback acts on the tag alone. This has
    // to run after _details.clanId changes, or a player who has just left would still be offered
    // the clan's info.
    const bool clan = hasClan();
    _leftButton->setTag(clan ? kSearch : kJoin);
    _leftLabel->setStringByKey(clan ? "SEARCH_CLAN" : "JOIN_CLAN");
    _rightButton->setTag(clan ? kInfo : kCreate);
    _rightLabel->setStringByKey(clan ? "CLAN_INFO" : "CREATE_CLAN");
}

void Clan::clanButtonsCallback(engine::Ref* sender, TouchType type) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (type != TouchType::ENDED || !button) {
        return;
    }
    switch (button->getTag()) {
        case kJoin:
        case kSearch:
            // Joining and searching share one panel; the flag is true only when the button was set
            // up for a player without a clan.
            pushPopup(ClanJoinPanel::create(this, button->getTag() == kJoin));
            break;
        case kCreate:
            pushPopup(ClanCreatePanel::create(this, nullptr, nullptr));
            break;
        case kInfo:
            // The press is dropped while a request is under way, since its reply may replace the
            // _details the panel is built from. The last argument lets the panel have this screen
            // redrawn.
            if (_ready) {
                if (ClanInfoPanel* panel = ClanInfoPanel::create(
                        this, _details, false, true, _details.userRole,
                        [this] { updateMyClanDetails(); })) {
                    pushPopup(panel);
                }
            }
            break;
        default:
            break;
    }
}

void Clan::leagueButtonCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) {
        // The clan tab of the leaderboards.
        ScreenOpeners::get().leaguePanel(this, 1);
    }
}

// --- The player's clan ------------------------------------------------------------------------

void Clan::fetchMyClan() {
    // Without a clan nothing is requested and the background changes at once; with one, the change
    // waits for sendRequestSuccedded.
    if (!hasClan()) {
        changeBackgroundWithFlash(ClanBackgroundType::NoClan);
        return;
    }
    fetchClanDesc(_details.clanId);
}

void Clan::fetchClanDesc(int64_t clanId) {
    // A fetch during another request is dropped, not queued. Code that must get through needs
    // _ready raised beforehand.
    if (!_ready) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    // Another clan's record is asked from kInfoApi, and its reply is left to the base class. The
    // player's own clan goes there too while the application is pending, but with _ownClanInfo
    // raised so that the reply is stored. A member asks kMyClanApi, with both the player and the
    // clan id in the path.
    if (clanId != _details.clanId) {
        sendRequest(kInfoApi, body, true, "/" + std::to_string(clanId));
    } else if (_details.userStats == JoinState::Pending) {
        _ownClanInfo = true;
        sendRequest(kInfoApi, body, true, "/" + std::to_string(clanId));
    } else {
        sendRequest(kMyClanApi, body, false,
                    "/" + UserSystem::getInstance()->playerIdText + "/" + std::to_string(clanId));
    }
    _ready = false;
}

void Clan::updateMyClanDetails() {
    if (!hasClan()) {
        return;
    }
    const bool pending = _details.userStats == JoinState::Pending;
    // An applicant gets no header, flag or chat update here. If no header was ever built, the
    // method also stops before the score bar, which hangs on the header panel.
    if (!pending) {
        if (!_headerPanel && !buildHeaderPanel()) {
            return;
        }
        PopupParts::loadSheets({"Clan"});
        updateGlobalChat();
        // The flag itself goes into the panel's layout, not under _header. The empty node named
        // "flag" added to _header is the marker this test finds; without it each redraw would add
        // another flag.
        if (!_header->getChildByName("flag")) {
            if (ClanFlag* flag = ClanFlag::create()) {
                flag->setName("flag");
                flag->setPosition(kClanFlagPosition);
                flag->updatePresentation(_details.icon, _details.xpBar[0], kClanFlagWidth);
                flag->setScale(kClanFlagScale);
                _headerPanel->addChildToLayout(flag);
                _header->addChild(engine::Node::create(), 0, "flag");
            }
        }
        if (_headerPanel->getPopupStatus() != POPUP_STATUS_OPEN) {
            _headerPanel->openThis(false);
        }
        // The open clan header and the top bar's XP bar take turns: the bar is hidden while the
        // header is open and shown again when the header closes.
        setXpBarVisible(false);
    }
    if (!_header) {
        return;
    }

    const auto& xp = _details.xpBar;
    // The formula takes points, lower bound and upper bound from indexes 1, 2 and 3. With 150, 100
    // and 300 the share is 50 * 100 / 200 = 25. Equal bounds count as full, which also avoids a
    // division by zero.
    const float percent =
        xp[2] == xp[3] ? 100
                       : static_cast<float>(xp[1] - xp[2]) * 100 / static_cast<float>(xp[3] - xp[2]);
    // The bar and its label are made on the first redraw that finds no bar; later redraws only set
    // their values.
    if (!_scoreBar) {
        auto* fill = engine::Sprite::createWithSpriteFrameName("CLAN_Fill_bar1.png");
        auto* glass = engine::Sprite::createWithSpriteFrameName("CLAN_Glass_bar1.png");
        _scoreBar = fill ? engine::ui::ProgressTimer::create(fill) : nullptr;
        _scoreLabel = gdLabel::create("", 8, LabelStyle::FirstPlain);
        if (_scoreBar && _scoreLabel) {
            _scoreBar->setType(engine::ui::ProgressTimer::Type::BAR);
            // A midpoint at the left with change along x alone makes the bar grow from left to
            // right. The left-centre anchor below makes its position the bar's left end: (104 +
            // 38, 37.5 + 12) = (142, 49.5).
            _scoreBar->setMidpoint(Vec2(0, 0));
            _scoreBar->setBarChangeRate(Vec2(1, 0));
            _scoreBar->setAnchorPoint(Vec2(0, 0.5f));
            _scoreBar->setPosition(Vec2(kHeaderPanelSize.width / 2, kHeaderPanelSize.height / 2) +
                                   kScoreBarOffset);
            _headerPanel->addChildToLayout(_scoreBar);
            if (glass) {
                glass->setPosition(Vec2(_scoreBar->getContentSize().width / 2,
                                        _scoreBar->getContentSize().height / 2));
                _scoreBar->addChild(glass);
            }
            _scoreLabel->setTextColor(engine::Color4B::WHITE);
            _scoreLabel->setPosition(
                Vec2(kScoreLabelX, kHeaderPanelSize.height / 2 + kScoreBarOffset.y));
            _headerPanel->addChildToLayout(_scoreLabel);
        }
    }
    if (_scoreBar) {
        // Points outside the two bounds are cut off: a computed 120 shows as 100 and -5 as 0.
        _scoreBar->setPercentage(std::clamp(percent, 0.0f, 100.0f));
        _scoreLabel->setString(std::to_string(_details.totalScore));
    }

    const int status = _details.warStatus;
    const JoinState stats = _details.userStats;
    const bool leader = clanIsLeader(_details.userRole);
    // Statuses 1 and 2 offer the start button to leaders only, and 2, the wait for a match, adds
    // the spinner. In 3 and 4 the button leads to the war screen instead, and is offered to
    // players whose state is not Joined.
    if ((status == 1 || status == 2) && leader) {
        sendWarButton(2);
        slideWarPanel(true);
        setSpinner(status == 2);
    } else if ((status == 3 || status == 4) && stats != JoinState::Joined) {
        sendWarButton(1);
        slideWarPanel(true);
        setSpinner(false);
    }
    // Comes after the branches above to have the last word: for a pending applicant in status 3
    // the panel is slid in there and out again here.
    if (stats == JoinState::Pending ||
        (stats == JoinState::Joined && (status == 3 || status == 4))) {
        slideWarPanel(false);
    }
}

void Clan::slideWarPanel(bool in) {
    if (!_warPanel) {
        return;
    }
    // Visibility also serves as the record of whether the button is on offer: warButtonCallback,
    // createClanWar and backFromClanWar read it to decide whether the panel should slide at all.
    _warPanel->setVisible(in);
    if (in) {
        _warPanel->openThis(false);
    } else {
        _warPanel->closeThis(false);
    }
}

void Clan::setSpinner(bool on) {
    if (!_warButton) {
        return;
    }
    if (!on) {
        _warButton->removeChildByTag(kSpinnerTag);
        return;
    }
    // The tag finds a spinner that is already turning, so repeated redraws in status 2 do not
    // stack a second one on the button.
    if (_warButton->getChildByTag(kSpinnerTag)) {
        return;
    }
    if (auto* spinner = engine::Sprite::createWithSpriteFrameName(kSpinnerFrame)) {
        spinner->setPosition(Vec2(_warButton->getContentSize().width / 2,
                                  _warButton->getContentSize().height / 2));
        spinner->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kSpinnerTurnSeconds, 360)));
        _warButton->addChild(spinner, 1, kSpinnerTag);
    }
}

// --- The war button ---------------------------------------------------------------------------

void Clan::sendWarButton(int type) {
    if (!_warButton || !_warLabel) {
        return;
    }
    // warButtonCallback acts on this tag: 1 leads to the war screen, 2 goes by the war status. Any
    // type other than 2 counts as 1.
    _warButton->setTag(type == 2 ? 2 : 1);
    _warLabel->setStringByKey(type == 2 ? "START_WAR" : "WAR");
}

void Clan::warButtonCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED || !_warButton) {
        return;
    }
    const int64_t now = UserSystem::getInstance()->getNowTime();
    if (_warButton->getTag() == 1) {
        // The war is over once now is past its end.
        if (now > _details.timeToEndWar) {
            // Only the local record changes; nothing is sent. With an end of 1000, a press at 1000
            // still opens the war, while one at 1001 just turns the button into the start button,
            // and beginning a new war takes a further press.
            _details.warStatus = 1;
            sendWarButton(2);
            return;
        }
        // Clears the home away for the war screen, which is created from the header's callback, or
        // directly when there is no header. createClanWar slides these panels back in if the war
        // screen cannot be made.
        _leftPanel->closeThis(false);
        _rightPanel->closeThis(false);
        closeChatPanel();
        if (_warPanel->isVisible()) {
            _warPanel->closeThis(false);
        }
        if (_headerPanel) {
            _headerPanel->closeThisCallFunc(false, clanCall([this] { createClanWar(); }));
        } else {
            createClanWar();
        }
        setXpBarVisible(true);
        return;
    }
    // Reached with tag 2, or with the 0 that joinClan gives a new button, so the war status
    // decides. In the queue everyone gets the message, but only leaders get the offer to leave.
    if (_details.warStatus == 2) {
        RequestHooks::get().showMessage(GameHelpers::getLocalString("CLAN_WAR_WAIT_MATCH"));
        if (clanIsLeader(_details.userRole)) {
            showLeaveQueueBox();
        }
    } else if (_details.warStatus == 1) {
        SoundManager::playSound(kStartWarSound);
        // A start is allowed from the exact end of the cool-down. Before it the remaining time is
        // shown: an end of 1000 at 940 formats 60. The difference is 64-bit, so it is capped at
        // INT32_MAX before the cast to int.
        if (now >= _details.timeToCoolDown) {
            sendBeginWar();
        } else {
            RequestHooks::get().showMessage(GameHelpers::formatLocalized(
                GameHelpers::getLocalString("CLAN_WAR_COOLDOWN_TIME"),
                GameHelpers::GetTimeFormatted(
                    static_cast<int>(std::min<int64_t>(_details.timeToCoolDown - now, INT32_MAX)),
                    true)));
        }
    }
}

void Clan::showLeaveQueueBox() {
    // A press while the box is still attached opens no second one. All three callbacks clear
    // _messageBox, so a later press can bring up a new box.
    if (_messageBox && _messageBox->getParent()) {
        return;
    }
    _messageBox = MessageBoxPopup::create(
        GameHelpers::getLocalString("CLAN_LEAVE_QUEUE_TITLE"),
        GameHelpers::getLocalString("CLAN_LEAVE_QUEUE"),
        [this](engine::Ref*) {
            _messageBox = nullptr;
            sendLeaveQueue();
        },
        [this](engine::Ref*) { _messageBox = nullptr; }, ButtonType::Positive, ButtonType::Negative,
        [this] { _messageBox = nullptr; }, LabelStyle::FirstPlain);
    pushPopup(_messageBox);
}

// Needs no other request under way, enough members and a current rooster to name in the body. Only
// the lack of members is explained to the player: with 10 needed and 9 in _details an error is
// shown, while the other two cases end silently.
void Clan::sendBeginWar() {
    if (!_ready) {
        return;
    }
    const int needed = GameConfigs::getInstance()->getConfig(kWarMembersConfig).asInt();
    if (_details.memberCount < needed) {
        CoreHooks::get().showError(
            GameHelpers::formatLocalized(GameHelpers::getLocalString("CLAN_WAR_LOCKED"), needed));
        return;
    }
    const RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData();
    if (!rooster) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("RoosterId", rapidjson::Value(static_cast<int64_t>(rooster->getId())),
                   body.GetAllocator());
    sendRequest(kWarApi, body, true);
    // Holds back further requests until a reply handler raises it again; without this a double
    // press could send the start twice.
    _ready = false;
}

// Has the same conditions as sendBeginWar except for the member count. On success the reply
// handler stops the spinner and fetches the clan's record again.
void Clan::sendLeaveQueue() {
    const RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData();
    if (!_ready || !rooster) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("RoosterId", rapidjson::Value(static_cast<int64_t>(rooster->getId())),
                   body.GetAllocator());
    sendRequest(kLeaveQueueApi, body, true);
    _ready = false;
}

// --- The war screen ---------------------------------------------------------------------------

void Clan::createClanWar() {
    // _clanWar stays set while the war screen is up; setRooster, onEnter and backToClanTimeEnd go
    // through it to reach that screen.
    _clanWar = ClanWar::create(this, _details);
    if (_clanWar) {
        addChild(_clanWar);
        return;
    }
    // Reached only when the war screen could not be made: the panels that warButtonCallback closed
    // slide back in, and the XP bar gives way to the header again.
    _leftPanel->openThis(false);
    _rightPanel->openThis(false);
    if (_headerPanel) {
        _headerPanel->openThis(false);
    }
    setXpBarVisible(false);
    if (_warPanel && _warPanel->isVisible()) {
        _warPanel->openThis(false);
    }
}

void Clan::backFromClanWar(bool flash) {
    // Not held back by a pending request: the end of the war asks for the clan's record just
    // before the war screen leaves, and the screen must go all the same.
    if (_clanWar) {
        // The pointer is dropped together with the screen, so that a later rooster change or
        // re-entry does not call into a war that has gone.
        _clanWar->removeFromParent();
        _clanWar = nullptr;
    }
    _leftPanel->openThis(false);
    _rightPanel->openThis(false);
    if (_warPanel && _warPanel->isVisible()) {
        _warPanel->openThis(false);
    }
    if (_headerPanel) {
        // With flash false the background stays as it is; with true the change to the clan
        // background runs from the header's callback.
        _headerPanel->openThisCallFunc(false, clanCall([this, flash] {
                                           if (flash) {
                                               changeBackgroundWithFlash(ClanBackgroundType::Clan);
                                           }
                                       }));
    }
    setXpBarVisible(false);
}

void Clan::backToClanTimeEnd() {
    if (_clanWar) {
        _clanWar->backToClanTimeEnd();
    }
}

bool Clan::closeChatPanel() {
    return LayerExGlobalChat::closeChatPanel();
}

// --- Joining and leaving ----------------------------------------------------------------------

bool Clan::joinClan(int64_t clanId, int64_t roosterId, Role role) {
    if (clanId < 0) {
        return false;
    }
    // The join state is not a parameter. A leader starts as Initial whatever an earlier
    // application left behind; for other roles it is what setJoinState or the last record put
    // there. This must precede the copy into ClanSystem below.
    if (role == Role::Leader) {
        _details.userStats = JoinState::Initial;
    }
    _details.clanId = clanId;
    ClanSystem* system = ClanSystem::getInstance();
    system->clanId = clanId;
    system->roosterId = roosterId;
    system->role = role;
    system->joinState = _details.userStats;
    updateGlobalChat();
    // A player who arrived without a clan has no war panel yet. One left from an earlier clan is
    // used again, because leaveClan closes the panel without removing it.
    if (!_warPanel) {
        if (!buildWarPanel(12)) {
            return false;
        }
        // A tag of 0 keeps a press away from the war screen until sendWarButton sets a real one;
        // until then warButtonCallback goes by the war status.
        _warButton->setTag(0);
    }
    _details.userRole = role;
    if (role == Role::None) {
        _warPanel->setVisible(false);
    }
    if (!_headerPanel && !buildHeaderPanel()) {
        return false;
    }
    setClanButtons();
    // For an applicant the record is asked for at once and the league and war panels are not
    // opened. Everyone else gets both panels, and the fetch leaves from the war panel's callback.
    if (_details.userStats == JoinState::Pending) {
        fetchMyClan();
        return true;
    }
    _leaguePanel->openThis(false);
    _warPanel->openThisCallFunc(false, clanCall([this] { fetchMyClan(); }));
    return true;
}

// Both copies of the clan id are cleared first, because setClanButtons, called from
// leaveClanPart2, goes by hasClan and would otherwise keep the member's buttons.
void Clan::leaveClan() {
    ClanSystem::getInstance()->clanId = -1;
    _details.clanId = -1;
    if (_warPanel) {
        _warPanel->closeThis(false);
    }
    _leaguePanel->closeThis(false);
    if (_headerPanel) {
        // The change to the clanless look runs from the header's callback; without a header there
        // is nothing to close, so it runs directly.
        _headerPanel->closeThisCallFunc(false, clanCall([this] { leaveClanPart2(); }));
        setXpBarVisible(true);
    } else {
        leaveClanPart2();
    }
    if (SocketConnection* socket = SocketConnection::get()) {
        socket->clanStatusChange();
    }
}

void Clan::leaveClanPart2() {
    changeBackgroundWithFlash(ClanBackgroundType::NoClan);
    updateGlobalChat();
    setClanButtons();
}

// Changes this screen's record only. ClanSystem gets the state when joinClan copies it, so a new
// state has to be set before joinClan is called.
void Clan::setJoinState(JoinState state) {
    _details.userStats = state;
}

void Clan::updateTopBarUI() {
    ServiceHooks::get().updateTopBar();
}

void Clan::setXpBarVisible(bool visible) {
    ScreenOpeners::get().topBarXpBar(visible);
}

// --- Backgrounds ------------------------------------------------------------------------------

void Clan::changeBackgroundWithFlash(ClanBackgroundType type) {
    if (!_house) {
        return;
    }
    // A flash still fading from an earlier change is taken away, so two quick changes do not lay
    // one flash over another.
    if (_flash) {
        _flash->removeFromParent();
        _flash = nullptr;
    }
    for (engine::Node* particles : _particles) {
        // The particles go while their parents still stand: the first-page and fire systems are
        // children of _background, which may be removed further down.
        particles->removeFromParent();
    }
    _particles.clear();
    static constexpr const char* kFrames[] = {nullptr, "CI_UnjoinBg.png", "CI_ClanBg.png",
                                              "CI_ClanWarBg.png"};
    // Only 1 to 3 have a frame: 2 picks CI_ClanBg.png, while 0 or 4 takes the background away. The
    // null at index 0 is therefore never used as a frame name.
    const int index = static_cast<int>(type);
    if (index < 1 || index > 3) {
        if (_background) {
            _background->removeFromParent();
            _background = nullptr;
        }
    } else if (!_background) {
        _background = engine::Sprite::createWithSpriteFrameName(kFrames[index]);
        if (_background) {
            _background->setPosition(
                Vec2(HouseSkeleton::kWidth / 2, HouseSkeleton::kHeight / 2));
            _house->addChild(_background);
        }
    } else {
        // A standing background only swaps its frame, which keeps its place and order in the
        // house.
        _background->setSpriteFrame(kFrames[index]);
    }
    const engine::Size visible = getContentSize();
    _flash = engine::Sprite::createWithSpriteFrameName(kFlashFrame);
    if (_flash) {
        _flash->setPosition(Vec2(visible.width / 2, visible.height / 2));
        _flash->setScale(kClanFlashScale);
        // After 0.4 seconds of fading the flash removes itself. Clearing the pointer tells the
        // next change that there is no flash left to remove.
        _flash->runAction(
            engine::Sequence::create(engine::FadeOut::create(kClanFlashSeconds), clanCall([this] {
                                         if (_flash) {
                                             _flash->removeFromParent();
                                             _flash = nullptr;
                                         }
                                     })));
        addChild(_flash, kFlashZOrder);
    }
    const auto addParticles = [this](engine::Node* parent, const char* file, const Vec2& at,
                                      float scale, int z) {
        // The parent is null when the background sprite could not be made or, for the horns, when
        // there was no rooster at build time; the effect is then left out.
        if (!parent) {
            return;
        }
        if (engine::ParticleSystem* particles = engine::ParticleSystem::create(file)) {
            particles->setPosition(at);
            particles->setScale(scale);
            parent->addChild(particles, z);
            _particles.push_back(particles);
        }
    };
    // Only the clanless and the war backgrounds carry particles; the plain clan background gets
    // none.
    if (type == ClanBackgroundType::NoClan) {
        addParticles(_background, kFirstPageParticles, Vec2(visible.width / 2, 190), 0.16f, 0);
        addParticles(_background, kFirstPageParticles, Vec2(visible.width / 2, 280), 0.08f, 0);
    } else if (type == ClanBackgroundType::ClanWar) {
        for (const Vec2& at : {Vec2(56.14f, 223.5f), Vec2(370.32f, 259.78f),
                               Vec2(444.98f, 219.37f)}) {
            addParticles(_background, kFireParticles, at, 1, 0);
        }
        // Two systems start on the same spot, which makes the effect denser than a single one.
        for (int i = 0; i < 2; ++i) {
            addParticles(_roosterAnchor, kHornParticles, Vec2::ZERO, 0.17f, kFlashZOrder);
        }
    }
}

// --- Stage and socket -------------------------------------------------------------------------

void Clan::onEnter() {
    // The base hears the socket from here on, until the screen leaves the stage.
    LayerExGlobalChat::onEnter();
    SoundManager::stopMusic();
    SoundManager::playMusic(kMusic);
    ScreenOpeners::get().topBar(this, true, false, true);
    // The top bar has just been asked for again, so its XP bar has to be hidden once more if the
    // clan header is open.
    if (_headerPanel && _headerPanel->getPopupStatus() == POPUP_STATUS_OPEN) {
        setXpBarVisible(false);
    }
    setRooster();
    _firstEntry = false;
    // The war's end may have passed while this screen was off the stage, so the time is checked on
    // each return.
    if (_clanWar) {
        _clanWar->checkForTimeEnd();
    }
}

void Clan::updateBySocketEvent(SocketEventType type, const rapidjson::Value& message) {
    switch (static_cast<int>(type)) {
        case 1: {
            const rapidjson::Value* msg = ParserHelper::findMember(message, "msg");
            const rapidjson::Value* time =
                msg && msg->IsObject() ? ParserHelper::findMember(*msg, "t") : nullptr;
            // The message's time is kept as text in either form: a "t" of 1500 is stored as
            // "1500", the same as the string. Any other type, or a message without "msg", leaves
            // the stored value alone.
            if (time && time->IsString()) {
                engine::KeyValueStore::getInstance()->setStringForKey(
                    kLastMessageKey, std::string(time->GetString(), time->GetStringLength()));
            } else if (time && time->IsInt64()) {
                engine::KeyValueStore::getInstance()->setStringForKey(
                    kLastMessageKey, std::to_string(time->GetInt64()));
            }
            break;
        }
        case 2:
            // The state has to change before the fetch, because fetchClanDesc chooses the request
            // by it: Pending would ask kInfoApi again, Joined asks kMyClanApi.
            if (_details.userStats == JoinState::Pending) {
                _details.userStats = JoinState::Joined;
            }
            fetchMyClan();
            break;
        case 3:
        case 4:
        case 5:
            // Nothing is read from these events here; they only trigger a fetch, which is dropped
            // if a request is already under way.
            fetchMyClan();
            break;
        case 7:
            refreshChat();
            break;
        default:
            break;
    }
    // The chat line itself, and the keep-alive's answer.
    LayerExGlobalChat::updateBySocketEvent(type, message);
}

void Clan::popThis() {
    // If the chat panel was there to close, this step back ends with that; only a further one
    // leaves the screen.
    if (!closeChatPanel()) {
        LayerExtension::popThis();
    }
}

// --- Replies ----------------------------------------------------------------------------------

void Clan::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    // Must come before the branches: those for kWarApi and kLeaveQueueApi call fetchMyClan, which
    // would drop its request while _ready is still false.
    _ready = true;
    const bool hasData = ParserHelper::findMember(reply, "Data") != nullptr;
    if (apiName == kMyClanApi && hasData) {
        // Kept aside because create works on _details itself; when it reports failure the earlier
        // join state is put back. Buttons and background are refreshed in both cases.
        const JoinState stats = _details.userStats;
        if (_details.create(reply, ClanSystem::getInstance()->clanId)) {
            updateMyClanDetails();
        } else {
            _details.userStats = stats;
        }
        setClanButtons();
        changeBackgroundWithFlash(ClanBackgroundType::Clan);
    } else if (apiName == kInfoApi && _ownClanInfo) {
        // Lowered at once, so that the flag marks this one reply. After a successful read the
        // player's own clan id and join state are put back over whatever create set, as an
        // applicant's standing must survive the reply.
        _ownClanInfo = false;
        const int64_t clanId = _details.clanId;
        const JoinState stats = _details.userStats;
        if (_details.create(reply, -1)) {
            _details.clanId = clanId;
            _details.userStats = stats;
        }
        setClanButtons();
        changeBackgroundWithFlash(ClanBackgroundType::Clan);
    } else if (apiName == kWarApi) {
        AnalyticsWrapper::trackEvent("clan_war_start");
        // The spinner shows without waiting for the new record. For a leader, the fetch that
        // follows brings the war status, and updateMyClanDetails then sets the spinner by it.
        setSpinner(true);
        fetchMyClan();
    } else if (apiName == kLeaveQueueApi) {
        setSpinner(false);
        fetchMyClan();
    }
    // Each reply goes on to the base class, whether a branch above used it or not.
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void Clan::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                             const rapidjson::Value& reply) {
    _ready = true;
    // Without this, a failed request for the player's own clan would leave the flag up, and the
    // next kInfoApi reply, perhaps about another clan, would be stored in _details.
    _ownClanInfo = false;
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

}  // namespace Galdora
