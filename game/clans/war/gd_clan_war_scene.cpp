/*
 * Shows the running clan war from the data in GDClanSystem and rebuilds its panel from there when
 * that data or the phase changes. createSceneParts copies the war's end times and status into the
 * screen, and a one-second tick compares the copied times with the server clock to count down,
 * rebuild or close. War map replies and socket messages are stored in GDClanSystem first and then
 * shown through the same rebuild. A rebuild replaces the labels, so a label pointer must not be
 * kept across one.
 */
#include "game/clans/war/gd_clan_war_scene.h"

#include <rapidjson/document.h>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "game/clans/clan_layout.h"
#include "game/clans/gd_clan_system.h"
#include "game/clans/war/gd_clan_list_node.h"
#include "game/clans/war/gd_clan_war_reward.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/fight/rules/game_type.h"

namespace Galdora {

namespace {

using clan_layout::place;

constexpr const char* kClanWarBackgroundFrame = "GDCS_background.png";
constexpr const char* kClanWarPanelFrame = "GD_CLAN_FIGHT_back.png";
constexpr const char* kClanWarDividerFrame = "GD_CLAN_FIGHT_line.png";
constexpr const char* kClanWarVersusFrame = "GD_Clan_VS.png";
constexpr const char* kClanWarTimerFrame = "GD_CLAN_FIGHT_timer.png";
constexpr const char* kClanWarFinishedKey = "DN_FINISH_BTN_TEXT";
constexpr const char* kFightDoneKey = "GD_CLAN_FIGHT_DONE_MSG";
constexpr const char* kCloseKey = "clan_war_close";
const engine::Vec2 kPanelPosition(234.55f, 162.15f);
const engine::Vec2 kDividerPosition(239.44f, 212.57f);
const engine::Vec2 kVersusPosition(232.94f, 182.93f);
const engine::Vec2 kRewardPosition(223.72f, 105.06f);
const engine::Vec2 kTimerBackPosition(238.37f, 67.42f);
const engine::Vec2 kPhasePosition(237.52f, 64.87f);
const engine::Vec2 kClanWarTimerPosition(236.94f, 52.36f);
const engine::Color4B kTimerColour(83, 41, 29, 255);
constexpr float kTimerScale = 1.1f;
const engine::Vec2 kOwnRosterPosition(105, 130);
const engine::Vec2 kOpponentRosterPosition(363, 130);
constexpr float kClanWarFlashSeconds = 0.1f;
const engine::Color3B kFlashGrey(128, 128, 128);
constexpr int kWarPhase = 2;

// Phases count from 1, as the tick does with the index of an end time plus 1. Any other status,
// such as the initial 0, gives null, which the caller turns into an empty label.
const char* phaseKey(int phase) {
    switch (phase) {
        case 1:
            return "GD_CLAN_REMAIN_PREPARE";
        case 2:
            return "GD_CLAN_REMAIN_WAR";
        case 3:
            return "GD_CLAN_REMAIN_COOLDOWN";
        default:
            return nullptr;
    }
}

// The name of a member of the own clan or, failing that, of the opponent; empty for neither.
std::string fighterName(int64_t id) {
    const GDClanSystem* clans = GDClanSystem::getInstance();
    // The own clan is searched first, so it wins if both rosters know the id. Ids below 1 are not
    // looked up, which covers an id that was missing from a message and read as 0.
    for (GDClanDataFlag flag : {GDClanDataFlag::ownClan, GDClanDataFlag::warOpponent}) {
        const GDClanSystem::Holder* holder = clans->getClanDetail(flag);
        if (id >= 1 && holder && holder->getData()->isHasMember(id)) {
            return holder->getData()->getUserDataById(id).name;
        }
    }
    return "";
}

}  // namespace

engine::Scene* GDClanWarScene::createScene() {
    GDClanWarScene* screen = create();
    return screen ? createSceneWith(screen) : nullptr;
}

GDClanWarScene* GDClanWarScene::create() {
    return engine::createRef(new GDClanWarScene(), [](GDClanWarScene* screen) {
        return screen->init();
    });
}

bool GDClanWarScene::init() {
    // The chat host without the town map's chat strip.
    if (!LayerExGlobalChat::init(false)) {
        return false;
    }
    // The sprites below are created by frame name, so their sheets must be loaded before them.
    for (const char* sheet : {"InventoryScene", "GDClan", "GDClanFight"}) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _background =
        place(this, engine::Sprite::createWithSpriteFrameName(kClanWarBackgroundFrame),
              director->getVisibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2));
    if (!_background) {
        return false;
    }
    _panel = place(_background, engine::Sprite::createWithSpriteFrameName(kClanWarPanelFrame),
                   kPanelPosition);
    // The divider hangs on the background, not on the panel, so the rebuilds that empty the panel
    // leave it in place. The panel must exist before createSceneParts, which uses it without a
    // test.
    if (!_panel ||
        !place(_background, engine::Sprite::createWithSpriteFrameName(kClanWarDividerFrame),
               kDividerPosition) ||
        !createSceneParts() || !createHintButton()) {
        return false;
    }
    AnalyticsWrapper::trackEvent(kEntranceEvent);
    return true;
}

// Removing the children takes the old labels off the panel, so both pointers are cleared at once.
// If the rebuild then stops early, the tick finds a null timer label and does nothing.
bool GDClanWarScene::createSceneParts() {
    _panel->removeAllChildren();
    _timerLabel = nullptr;
    _phaseLabel = nullptr;
    if (!place(_panel, engine::Sprite::createWithSpriteFrameName(kClanWarVersusFrame),
               kVersusPosition) ||
        !place(_panel, GDClanWarReward::create(0), kRewardPosition)) {
        return false;
    }
    GDClanSystem* clans = GDClanSystem::getInstance();
    GDClanSystem::Holder* own = clans->getClanDetail(GDClanDataFlag::ownClan);
    // Without an own clan the copied times and status keep their last values, while the end time
    // used further down becomes 0.
    if (own) {
        _warTimes = own->getData()->warTimes;
        _warStatus = own->getData()->getClanWarStatus();
    }
    if (!place(_panel, engine::Sprite::createWithSpriteFrameName(kClanWarTimerFrame),
               kTimerBackPosition)) {
        return false;
    }
    const char* key = phaseKey(_warStatus);
    _phaseLabel = place(_panel, gdLabel::create(key ? GameHelpers::getLocalString(key) : "", 9,
                                                LabelStyle::FirstOutlineShadow),
                        kPhasePosition);
    _timerLabel = place(_panel, gdLabel::create("", 13, LabelStyle::FirstOutlineShadow),
                        kClanWarTimerPosition);
    if (!_phaseLabel || !_timerLabel) {
        return false;
    }
    _timerLabel->setTextColor(kTimerColour);
    _timerLabel->setScale(kTimerScale);
    const int64_t warEnd =
        own ? own->getData()->getWarTime(GDClanDetail::warEnd) : 0;
    // With an end at 1000, a clock of 1000 leaves 0 and still counts as running, while 1001 leaves
    // -1 and closes the screen. An end of 0, used without an own clan, is negative for any
    // positive clock and closes it too.
    const int64_t remaining = warEnd - UserSystem::getInstance()->getNowTime();
    if (remaining < 0) {
        _timerLabel->setString(GameHelpers::getLocalString(kClanWarFinishedKey));
        closeWhenOver();
    } else {
        _timerLabel->setString(GameHelpers::GetTimeFormattedShort(remaining));
    }

    // Both rosters get this callback, which holds the screen as a plain pointer, so it must not be
    // given to anything that outlives the screen.
    const auto profile = [this](int64_t id, const std::string& name) {
        publicProfilePopUp(id, name);
    };
    // The first argument is fixed for the own roster but follows the status for the opponent's:
    // true only in phase 2. It is set at creation, so a phase change needs new rosters and not
    // just a new label.
    if (!place(_panel, GDClanListNode::create(true, own, profile, true), kOwnRosterPosition) ||
        !place(_panel,
               GDClanListNode::create(_warStatus == kWarPhase,
                                      clans->getClanDetail(GDClanDataFlag::warOpponent), profile,
                                      false),
               kOpponentRosterPosition)) {
        return false;
    }
    schedule([this](float dt) { oneSecondUpdate(dt); }, 1.0f, kTimerKey);
    return true;
}

// A child that already carries the hint's tag is removed first, so calling this again does not
// leave the old one beside the new one.
bool GDClanWarScene::createHintButton() {
    if (engine::Node* old = getChildByTag(kHintStep)) {
        old->removeFromParent();
    }
    ScreenOpeners::get().hintButton(this, this, kHintStep, kHintPosition);
    return true;
}

// The request body is an empty object. The reply comes back through sendRequestSuccedded, which
// recognizes it by the same API name.
void GDClanWarScene::sendWarMap() {
    rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kWarMapApi, body, true);
}

void GDClanWarScene::closeWhenOver() {
    if (isRunning()) {
        _closePending = false;
        // popScene removes whatever scene is on top, so it is called only when that is the scene
        // holding this screen. Otherwise a scene above it would be closed instead.
        if (engine::Director::getInstance()->getRunningScene() == getParent()) {
            engine::Director::getInstance()->popScene();
        }
        return;
    }
    // Built off the stage (in the factory): popping now would pop the scene beneath.
    _closePending = true;
}

void GDClanWarScene::oneSecondUpdate(float) {
    if (!_timerLabel) {
        return;
    }
    const int64_t now = UserSystem::getInstance()->getNowTime();
    int phase = _warStatus;
    // The last end time is the fallback: once every time has passed it stays negative, which leads
    // to closing below. With no times at all the countdown reads 0 and the screen stays open.
    int64_t remaining = _warTimes.empty() ? 0 : _warTimes.back() - now;
    // Up to and including its end time a phase lasts, as GDClanDetail::getClanWarStatus counts.
    for (size_t i = 0; i < _warTimes.size(); ++i) {
        // The first end time not yet passed decides, so the times must be in ascending order. With
        // ends 100, 200 and 300 and a clock of 150, the first gives -50 and the second 50, so the
        // phase is 2 with 50 seconds left.
        if (_warTimes[i] - now >= 0) {
            phase = static_cast<int>(i) + 1;
            remaining = _warTimes[i] - now;
            break;
        }
    }
    // createSceneParts takes _warStatus afresh from the own clan's data. Once that status agrees
    // with the phase found here, the next tick neither flashes nor rebuilds.
    if (phase != _warStatus) {
        setFlash();
        createSceneParts();
        // The rebuild has replaced the label or, if it failed early, left it null, so it is tested
        // again before use.
        if (!_timerLabel) {
            return;
        }
    }
    if (remaining < 0) {
        _timerLabel->setString(GameHelpers::getLocalString(kClanWarFinishedKey));
        closeWhenOver();
        return;
    }
    _timerLabel->setString(GameHelpers::GetTimeFormattedShort(remaining));
}

// Tints the panel to grey and back to white, 0.1 seconds each way. The action runs on the panel
// itself, so the rebuild that follows in the tick, which removes only the children, does not take
// it away.
void GDClanWarScene::setFlash() {
    engine::Action* flash = engine::Sequence::create(
        engine::TintTo::create(kClanWarFlashSeconds, kFlashGrey),
        engine::TintTo::create(kClanWarFlashSeconds, engine::Color3B::WHITE));
    flash->setTag(kFlashActionTag);
    _panel->runAction(flash);
}

void GDClanWarScene::publicProfilePopUp(int64_t playerId, const std::string& name) {
    ScreenOpeners::get().publicProfileSceneNew(this, GameType::Clan, playerId, name);
}

void GDClanWarScene::onEnter() {
    LayerExGlobalChat::onEnter();
    SoundManager::playMusic(kMusic);
    ScreenOpeners::get().topBar(this, true, false, true);
    // The first entry sends no request because the war map is already stored when the screen is
    // pushed. Later entries may follow a fight, so they ask for it again.
    if (_firstEnter) {
        _firstEnter = false;
    } else {
        sendWarMap();
    }
    // The close waits for a scheduled callback, so the scene stack is not changed while the scene
    // is still being entered.
    if (_closePending) {
        scheduleOnce([this](float) { closeWhenOver(); }, 0, kCloseKey);
    } else if (_timerLabel) {
        // onExit drops the tick, so it has to be set again on each return to the stage.
        schedule([this](float dt) { oneSecondUpdate(dt); }, 1.0f, kTimerKey);
    }
}

// Drops the tick and also a scheduled close. _closePending stays set in that case, so the next
// onEnter schedules the close again.
void GDClanWarScene::onExit() {
    unscheduleAllCallbacks();
    LayerExGlobalChat::onExit();
}

void GDClanWarScene::popThis() {
    if (closeChatPanel()) {
        return;
    }
    LayerExGlobalChat::popThis();
}

void GDClanWarScene::sendRequestSuccedded(const std::string& apiName,
                                          const rapidjson::Value& reply) {
    if (apiName == kWarMapApi) {
        const rapidjson::Value* data = ParserHelper::findMember(reply, "data");
        // With no data, or data that GDClanSystem does not accept, the panel stays as it was. The
        // base class gets the reply in either case.
        if (data && !data->IsNull() && GDClanSystem::getInstance()->setWarMapData(*data)) {
            createSceneParts();
        }
    }
    LayerExGlobalChat::sendRequestSuccedded(apiName, reply);
}

void GDClanWarScene::updateBySocketEvent(SocketEventType type, const rapidjson::Value& message) {
    LayerExGlobalChat::updateBySocketEvent(type, message);
    if (type == SocketEventType::ClanWarFightEnded) {
        updateWarInfoMap(message);
    }
}

void GDClanWarScene::updateWarInfoMap(const rapidjson::Value& message) {
    const rapidjson::Value* content = ParserHelper::findMember(message, "content");
    if (!content || !content->IsObject()) {
        return;
    }
    const int64_t attacker = ParserHelper::tryGetValueByKey<long long>(*content, "playerId").value_or(0);
    const int64_t defender =
        ParserHelper::tryGetValueByKey<long long>(*content, "oppnentPlayerId").value_or(0);
    const int64_t me = UserSystem::getInstance()->playerId;
    GDClanSystem* clans = GDClanSystem::getInstance();
    // Fights of the player are left to the war map request, and without a valid own clan there is
    // no war data to update.
    if (attacker == me || defender == me || !clans->isValidClanDetail(GDClanDataFlag::ownClan)) {
        return;
    }
    // The names are read before the message is stored, so they come from the rosters as they stood
    // until then.
    const std::string attackerName = fighterName(attacker);
    const std::string defenderName = fighterName(defender);
    clans->setWarMapDataSocket(*content);
    createSceneParts();
    // The attacker fills the first place of the text and the defender the second. A fighter found
    // in neither clan appears as an empty name.
    RequestHooks::get().showMessage(GameHelpers::formatLocalized(
        GameHelpers::getLocalString(kFightDoneKey), attackerName, defenderName));
}

}  // namespace Galdora
