/*
 * Runs the clan war screen: a central panel with countdown and fight button, and one side panel
 * for each clan. Opening the central panel leads to the first map request, and its reply fills
 * both side panels and opens them. A one-second timer refreshes the countdown and, once the war is
 * over, closes the war list and leaves. All ways out meet in backToClan, which slides the panels
 * away and then hands control to the home screen. The _ready flag keeps map requests from
 * overlapping.
 */
#include "game/legacy_clans/clan_war.h"

#include <string>

#include "engine/actions/instant_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/legacy_clans/clan_system.h"
#include "game/legacy_clans/clan_war_parts.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"

namespace Galdora {

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

const engine::Size kAttackPanelSize(100, 82);
constexpr float kClanWarSlideSeconds = 0.4f;
constexpr float kAttackCloseOffset = 4;
constexpr float kButtonRise = 26;
constexpr float kClanWarContainerRise = 30;
const engine::Vec2 kClanWarTitlePosition(50, 94.67f);
const engine::Color4B kClanWarTimeColour(80, 80, 80, 255);
constexpr float kTimeRight = 6;
constexpr float kTimeY = 7.37f;
// This and the other positions within a side panel are measured for the player's own clan;
// buildSidePanel mirrors their x for the opponent.
const engine::Vec2 kClanWarNamePosition(114.5f, 35.73f);
const engine::Size kClanWarNameBox(80, 20);
const engine::Vec2 kClanWarFlagPosition(23.16f, 46.35f);
constexpr float kClanWarFlagScale = 0.64f;
constexpr int kClanWarFlagWidth = 22;
constexpr int kMapFlagWidth = 55;
const engine::Vec2 kClanWarStarBarPosition(96.86f, 14.43f);
constexpr float kWinHeaderX = 40.99f;
// The win header is the exception: its x for the opponent is given outright and not mirrored from
// the panel's width.
constexpr float kOpponentWinHeaderX = 131.26f;
constexpr float kWinHeaderY = 14.42f;
constexpr float kWinHeaderScale = 1.16f;

engine::CallFunc* call(std::function<void()> function) {
    return engine::CallFunc::create(std::move(function));
}

}  // namespace

ClanWar* ClanWar::create(IClanWarHome* home, const ClanDetails& details) {
    return engine::createRef(new ClanWar(),
                             [&](ClanWar* war) { return war->init(home, details); });
}

// The war times are stored before updateCountdown reads them, and the panels are built before
// anything writes to their labels.
bool ClanWar::init(IClanWarHome* home, const ClanDetails& details) {
    _home = home;
    _details = details;
    _warStart = details.timeToStartWar;
    _warEnd = details.timeToEndWar;
    if (!LayerExtension::init()) {
        return false;
    }
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    PopupParts::loadSheets({"Clan2Part2", "Clan", "ClanWar", "SharedPopup", "Buttons"});
    if (!buildAttackPanel()) {
        return false;
    }
    _ownPanel = buildSidePanel(true);
    _opponentPanel = buildSidePanel(false);
    if (!_ownPanel || !_opponentPanel) {
        return false;
    }
    // Fills the labels at once; otherwise they would stay empty until the timer's first tick.
    updateCountdown();
    // Only the central panel opens here. The side panels wait for the map reply, because the
    // opponent is not known yet.
    _attackPanel->openThisCallFunc(false, call([this] {
        if (_home) {
            _home->changeBackgroundWithFlash(ClanBackgroundType::ClanWar);
        }
        fetchClanMap();
    }));
    return true;
}

// Stacks the time box over the fight button. A button 30 high covers y 26 to 56 and the box starts
// at 30 + 30 = 60, so the gap is 4 whatever the button's height.
bool ClanWar::buildAttackPanel() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    _attackPanel = LayoutPanel::create(
        kAttackPanelTag, kAttackPanelSize, engine::Vec2(visible.width / 2, visible.height / 2), {},
        {}, POPUP_CLOSE_BOTTOM, kClanWarSlideSeconds, false, kAttackCloseOffset);
    auto* button =
        engine::ui::Button::create(kFightFrame, "", "", engine::ui::TextureResType::PLIST);
    auto* container = engine::Sprite::createWithSpriteFrameName(kTimeFrame);
    _countdownTitle = gdLabel::create("", 9, LabelStyle::FirstPlain);
    _countdownTime = gdLabel::create("", 9, LabelStyle::FirstPlain);
    if (!_attackPanel || !button || !container || !_countdownTitle || !_countdownTime) {
        return false;
    }
    addChild(_attackPanel);
    const float buttonHeight = button->getContentSize().height;
    button->setPosition(engine::Vec2(kAttackPanelSize.width / 2, buttonHeight / 2 + kButtonRise));
    button->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { warListCallback(sender, type); });
    PopupParts::addCentredLabel(button, GameHelpers::getLocalString("ATTACK_UPPER"), 12);
    _attackPanel->addChildToLayout(button);
    const engine::Size box = container->getContentSize();
    container->setPosition(engine::Vec2(kAttackPanelSize.width / 2,
                                        buttonHeight + box.height / 2 + kClanWarContainerRise));
    _attackPanel->addChildToLayout(container);
    _countdownTitle->setTextColor(engine::Color4B::WHITE);
    _countdownTitle->setPosition(kClanWarTitlePosition);
    _attackPanel->addChildToLayout(_countdownTitle);
    _countdownTime->setTextColor(kClanWarTimeColour);
    _countdownTime->setPosition(engine::Vec2(box.width / 2 + kTimeRight, kTimeY));
    // Child of the time box, so its position is in the box's coordinates, whereas the title above
    // it is placed in the panel's.
    container->addChild(_countdownTime);
    return true;
}

// Builds either side from the same parts. They are all checked before the panel is created and
// attached, and a null result makes init fail.
LayoutPanel* ClanWar::buildSidePanel(bool ownSide) {
    auto* picture = engine::Sprite::createWithSpriteFrameName(kSideFrame);
    auto* winHeader = engine::Sprite::createWithSpriteFrameName(kWinHeaderFrame);
    gdLabel* name =
        gdLabel::create(_details.name, 10, kClanWarNameBox,
                        ownSide ? engine::TextHAlignment::LEFT : engine::TextHAlignment::RIGHT,
                        engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    ClanFlag* flag = ClanFlag::create();
    engine::ui::ProgressTimer* bar = ClanWarParts::createStarBar(kStarBarFrame, true);
    gdLabel* stars = gdLabel::create("", 10, LabelStyle::FirstPlain);
    if (!picture || !winHeader || !name || !flag || !bar || !stars) {
        return nullptr;
    }
    const engine::Size size = picture->getContentSize();
    auto* panel = LayoutPanel::create(
        kSidePanelTag, size, engine::Vec2(size.width / 2, size.height / 2), {}, {},
        ownSide ? POPUP_CLOSE_LEFT : POPUP_CLOSE_RIGHT, kClanWarSlideSeconds, false, 0);
    if (!panel) {
        return nullptr;
    }
    addChild(panel);
    // Mirrors an x for the opponent: in a panel 200 wide the name's 114.5 becomes 85.5.
    const auto x = [&](float fromLeft) { return ownSide ? fromLeft : size.width - fromLeft; };
    // The picture as drawn suits the opponent's side and is flipped for the own one; the win
    // header below is the other way round.
    picture->setFlippedX(ownSide);
    picture->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    panel->addChildToLayout(picture);
    // The label was created with the own clan's name for both sides, so the opponent's is blanked
    // until showSide sets it.
    if (!ownSide) {
        name->setString("");
    }
    name->setTextColor(engine::Color4B::WHITE);
    name->setPosition(engine::Vec2(x(kClanWarNamePosition.x), kClanWarNamePosition.y));
    panel->addChildToLayout(name);
    flag->setPosition(engine::Vec2(x(kClanWarFlagPosition.x), kClanWarFlagPosition.y));
    flag->setScale(kClanWarFlagScale);
    // Only the own clan's icon and level are at hand now; the opponent's flag is filled from the
    // map reply.
    if (ownSide) {
        flag->updatePresentation(_details.icon, _details.xpBar[0], kClanWarFlagWidth);
    }
    panel->addChildToLayout(flag);
    bar->setPosition(engine::Vec2(x(kClanWarStarBarPosition.x), kClanWarStarBarPosition.y));
    panel->addChildToLayout(bar);
    stars->setTextColor(engine::Color4B::WHITE);
    stars->setPosition(bar->getPosition());
    panel->addChildToLayout(stars);
    winHeader->setScale(kWinHeaderScale);
    winHeader->setFlippedX(!ownSide);
    winHeader->setPosition(
        engine::Vec2(ownSide ? kWinHeaderX : kOpponentWinHeaderX, kWinHeaderY));
    panel->addChildToLayout(winHeader);

    (ownSide ? _ownName : _opponentName) = name;
    (ownSide ? _ownFlag : _opponentFlag) = flag;
    (ownSide ? _ownBar : _opponentBar) = bar;
    (ownSide ? _ownStars : _opponentStars) = stars;
    // The parts stored above belong to the panel's layout; showSide later writes to them, choosing
    // by the same ownSide flag.
    return panel;
}

// --- Countdown --------------------------------------------------------------------------------

void ClanWar::onEnter() {
    LayerExtension::onEnter();
    // Scheduled on every entry: a pushed fight scene stops it when the screen leaves the stage.
    schedule([this](float dt) { oneSecondUpdate(dt); }, 1, kTimerKey);
}

void ClanWar::onExit() {
    // Stops the countdown while the screen is off the stage; onEnter schedules it again.
    unscheduleAllCallbacks();
    LayerExtension::onExit();
}

bool ClanWar::warEnded() const {
    // Strictly after the end: with an end of 1000 the war still runs at 1000 and is over at 1001,
    // so the countdown can reach zero before the screen leaves.
    return UserSystem::getInstance()->getNowTime() > _warEnd;
}

void ClanWar::updateCountdown() {
    const int64_t now = UserSystem::getInstance()->getNowTime();
    // The start itself counts as started. With a start of 1000 and an end of 4600, the label shows
    // 60 to the start at 940 and 3600 to the end at 1000.
    const bool started = now >= _warStart;
    _countdownTitle->setStringByKey(started ? "WAR_ENDS_IN" : "WAR_STARTS_IN");
    _countdownTime->setString(
        GameHelpers::GetTimeFormattedShort(started ? _warEnd - now : _warStart - now));
}

void ClanWar::oneSecondUpdate(float) {
    updateCountdown();
    checkForTimeEnd();
}

void ClanWar::checkForTimeEnd() {
    if (warEnded()) {
        backToClanTimeEnd();
    }
}

// --- War map ----------------------------------------------------------------------------------

void ClanWar::updateClanDetails() {
    fetchClanMap();
}

void ClanWar::fetchClanMap() {
    const RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData();
    // Skips the call while a reply is pending or when there is no current rooster, whose id the
    // request needs.
    if (!_ready || !rooster) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    // The id travels in the path, "/12" for rooster 12, and the body is an empty object.
    sendRequest(kMapApi, body, true, "/" + std::to_string(rooster->getId()));
    _ready = false;
}

void ClanWar::showSide(bool ownSide, const rapidjson::Value& clan, const ClanWarTotals& totals) {
    (ownSide ? _ownTotals : _opponentTotals) = totals;
    (ownSide ? _ownName : _opponentName)
        ->setString(ParserHelper::tryGetValueByKey<std::string>(clan, "Name").value_or(""));
    ClanFlag* flag = ownSide ? _ownFlag : _opponentFlag;
    // A missing icon or level counts as 0, as a missing name becomes empty, so an incomplete clan
    // still overwrites what an earlier reply showed.
    flag->updatePresentation(ParserHelper::tryGetValueByKey<int>(clan, "Icon").value_or(0),
                             ParserHelper::tryGetValueByKey<int>(clan, "Level").value_or(0),
                             kMapFlagWidth);
    flag->setScale(kClanWarFlagScale);
    ClanWarParts::showStars(getStarBar(ownSide), getStarLabel(ownSide), totals);
}

void ClanWar::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    const rapidjson::Value* data = ParserHelper::findMember(reply, "Data");
    // A map reply without "Data" leaves the panels as they are, but the request still counts as
    // finished below.
    if (apiName == kMapApi && data) {
        // Stands in for a missing part, so the code below can use references throughout. Static,
        // so it is built once and outlives the references.
        static const rapidjson::Value none(rapidjson::kObjectType);
        const rapidjson::Value* first = ParserHelper::findMember(*data, "FirstClan");
        const rapidjson::Value* second = ParserHelper::findMember(*data, "SecondClan");
        const rapidjson::Value* found = ParserHelper::findMember(*data, "Activities");
        const rapidjson::Value& own = first ? *first : none;
        const rapidjson::Value& opponent = second ? *second : none;
        const rapidjson::Value& activities = found ? *found : none;
        // The clans swap places between the two calls, since the totals are counted for the clan
        // passed first.
        showSide(true, own, ClanWarTotals::count(own, opponent, activities));
        showSide(false, opponent, ClanWarTotals::count(opponent, own, activities));
        _ownPanel->openThis(false);
        _opponentPanel->openThis(false);
    }
    _ready = true;
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void ClanWar::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                const rapidjson::Value& reply) {
    // Released on failure too, or fetchClanMap would refuse every later request.
    _ready = true;
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    // Without a map there is nothing to show, so the screen leaves; a failure of another request
    // does not close it.
    if (apiName == kMapApi) {
        backToClan();
    }
}

// --- Lists and leaving ------------------------------------------------------------------------

void ClanWar::warListCallback(engine::Ref*, TouchType type) {
    // The list is pushed on the home's screen, so without a home the button does nothing.
    if (type != TouchType::ENDED || !_home) {
        return;
    }
    ClanWarListPanel* panel =
        ClanWarListPanel::create(_home, ClanSystem::getInstance()->clanId, _warStart, _warEnd);
    if (!panel) {
        return;
    }
    _home->getHomeScreen()->pushPopup(panel);
    // The guard is kept in place of the bare panel pointer: getOpenList gives the panel out only
    // while the guard reports it valid, and null otherwise.
    _listGuard = ProtectedLayerExtension<ClanWarListPanel>::create(panel);
}

ClanWarListPanel* ClanWar::getOpenList() const {
    return _listGuard && _listGuard->isValid() ? _listGuard->getPanel() : nullptr;
}

void ClanWar::setWarListPanelNull() {
    _listGuard = nullptr;
}

void ClanWar::backToClanTimeEnd() {
    // Must come before the guard is marked invalid, or getOpenList would return null and the list
    // would stay open over the closing screen.
    if (ClanWarListPanel* list = getOpenList()) {
        list->popThis();
    }
    if (_listGuard) {
        _listGuard->setIsValidFalse();
    }
    setWarListPanelNull();
    if (_home) {
        _home->sendWarButton(2);
        // Asks for the clan anew before leaving, as its war has just ended.
        _home->fetchMyClan();
    }
    backToClan();
}

void ClanWar::popThis() {
    // Does not call the base class: the panels slide out first, and the home then completes the
    // leaving through backFromClanWar.
    backToClan();
}

void ClanWar::backToClan() {
    // When the home reports that it closed the chat, the call ends there. The timer is still
    // scheduled, so after the end of the war the next tick tries again; a player going back has to
    // do so once more.
    if (_home && _home->closeChatPanel()) {
        return;
    }
    // Once: the next tick after the end of the war must not start the leaving again.
    unschedule(kTimerKey);
    _ownPanel->closeThis(false);
    _opponentPanel->closeThis(false);
    // The callback hangs on this panel because it is open from the start, while the side panels
    // may never have opened if the first map request failed. Without a home the panels close and
    // nothing follows.
    _attackPanel->closeThisCallFunc(false, call([this] {
        if (_home) {
            _home->backFromClanWar(true);
        }
    }));
}

}  // namespace Galdora
