/*
 * Runs the war lists from the map request to the start of a fight. Entering the stage marks the
 * data as not loaded, and the frame update then starts a map request whenever none is running,
 * which also repeats failed ones. The reply sets the phase, the current rooster's used attacks and
 * both columns. A tap on an opponent comes back from its column, is checked against the war's
 * times and those counts, and leads to a second request whose reply opens the fight. The war's
 * end, or too many failures in a row, closes the panel.
 */
#include "game/legacy_clans/clan_war_list_panel.h"

#include <algorithm>
#include <string>

#include "engine/runtime/director.h"
#include "engine/ui/button.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/fight/rules/game_type.h"
#include "game/legacy_clans/clan_war_parts.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"

namespace Galdora {

namespace {

constexpr float kContainerRise = 10;
// Used for both frames and for the columns inside them, so that a column covers its frame exactly.
const engine::Size kClanWarListFrameSize(222, 238);
constexpr float kFrameDrop = 18.46f;
const engine::Vec2 kClanWarListClosePosition(215.94f, 233.3f);
constexpr int kSpinnerZOrder = 10;

// Can be null; both callers test it before reading the id.
const RoosterData* currentRooster() {
    return RoosterSystem::getInstance()->getCurrentRoosterData();
}

void showError(const char* key) {
    CoreHooks::get().showError(GameHelpers::getLocalString(key));
}

}  // namespace

ClanWarListPanel* ClanWarListPanel::create(IClanWarHome* home, int64_t clanId, int64_t warStart,
                                           int64_t warEnd) {
    return engine::createRef(new ClanWarListPanel(), [&](ClanWarListPanel* panel) {
        return panel->init(home, clanId, warStart, warEnd);
    });
}

bool ClanWarListPanel::init(IClanWarHome* home, int64_t clanId, int64_t warStart,
                            int64_t warEnd) {
    if (!LayerExtension::init()) {
        return false;
    }
    _home = home;
    _clanId = clanId;
    _warStart = warStart;
    _warEnd = warEnd;
    setBlur(true);
    blurNow();
    PopupParts::loadSheets({"ClanWar", "CommonAssets", "SharedPopup", "ShopScene"});

    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    auto* container = engine::Node::create();
    _ownFrame = engine::Scale9Sprite::createWithSpriteFrameName(kFrame);
    _opponentFrame = engine::Scale9Sprite::createWithSpriteFrameName(kFrame);
    // The columns keep a plain pointer to this panel for their attack taps. They sit below it in
    // the node tree and must not be used once it is gone.
    _ownColumn = ClanWarLayer::create(kClanWarListFrameSize, this, true);
    _opponentColumn = ClanWarLayer::create(kClanWarListFrameSize, this, false);
    auto* close =
        engine::ui::Button::create(kCloseFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!container || !_ownFrame || !_opponentFrame || !_ownColumn || !_opponentColumn ||
        !close) {
        return false;
    }
    container->setContentSize(visible);
    container->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // On a visible area of 480 by 320 the container's centre is 10 above the middle, and inside it
    // the frames stand at x 120 and 360 and y 160 - 18.46 = 141.54.
    container->setPosition(director->getVisibleOrigin() +
                           engine::Vec2(visible.width / 2, visible.height / 2 + kContainerRise));
    addChild(container);
    setContentNode(container);
    const float frameY = visible.height / 2 - kFrameDrop;
    _ownFrame->setContentSize(kClanWarListFrameSize);
    _ownFrame->setPosition(engine::Vec2(visible.width * 0.25f, frameY));
    container->addChild(_ownFrame);
    _opponentFrame->setContentSize(kClanWarListFrameSize);
    _opponentFrame->setPosition(engine::Vec2(visible.width * 0.75f, frameY));
    container->addChild(_opponentFrame);
    _ownFrame->addChild(_ownColumn);
    _opponentFrame->addChild(_opponentColumn);
    close->setPosition(kClanWarListClosePosition);
    close->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            closeCallback(sender, type);
        });
    _opponentFrame->addChild(close);
    scheduleUpdate();
    return true;
}

// --- Stage ------------------------------------------------------------------------------------

void ClanWarListPanel::onEnter() {
    LayerExtension::onEnter();
    // Makes the next update ask for the map again, so each entry to the stage shows fresh counts.
    _loaded = false;
    SoundManager::stopMusic();
    SoundManager::playMusic(kMusic);
    // Empties both columns, so rows from an earlier visit do not stand there while the new map is
    // on its way.
    updateData();
}

void ClanWarListPanel::onExit() {
    LayerExtension::onExit();
    SoundManager::playMusic(kMenuMusic);
}

void ClanWarListPanel::update(float dt) {
    LayerExtension::update(dt);
    // Both flags are needed: _loaded ends the fetching after a good reply, and _fetching keeps a
    // running request from being sent again on each frame.
    if (!_loaded && !_fetching) {
        startFetching();
    }
}

void ClanWarListPanel::updateData() {
    _ownColumn->clear();
    _opponentColumn->clear();
}

void ClanWarListPanel::setDataInvalid() {
    // A request already running is left to bring the new data. The rows in view stay until the
    // reply, when loadData replaces them.
    if (!_fetching) {
        startFetching();
    }
}

bool ClanWarListPanel::warEnded() const {
    // The last second still belongs to the war: with an end of 1000 the time 1000 gives false and
    // 1001 gives true.
    return UserSystem::getInstance()->getNowTime() > _warEnd;
}

// --- War map ----------------------------------------------------------------------------------

void ClanWarListPanel::startFetching() {
    if (warEnded()) {
        return;
    }
    // The flag and the spinner come before the request, because fetchWarRoosters calls
    // fetchComplete at once when there is no current rooster. In the other order both would be
    // left on.
    _fetching = true;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    ClanWarParts::addSpinner(this, engine::Vec2(visible.width / 2, visible.height / 2),
                             kSpinnerZOrder, kSpinnerTag);
    fetchWarRoosters();
}

void ClanWarListPanel::fetchWarRoosters() {
    const RoosterData* rooster = currentRooster();
    if (!rooster) {
        fetchComplete();
        return;
    }
    _fightCount = 0;
    rapidjson::Document body(rapidjson::kObjectType);
    sendRequest(kMapApi, body, false, "/" + std::to_string(rooster->getId()));
}

// Undoes the two things startFetching set up, the flag and the spinner; a good reply and a failed
// one both pass through here.
void ClanWarListPanel::fetchComplete() {
    _fetching = false;
    removeChildByTag(kSpinnerTag);
}

void ClanWarListPanel::showWarMap(const rapidjson::Value& data) {
    // Stands in for a missing part of the map, so a clan without a record is shown with no name
    // and no roosters. It is static, so the references below stay valid.
    static const rapidjson::Value none(rapidjson::kObjectType);
    const rapidjson::Value* first = ParserHelper::findMember(data, "FirstClan");
    const rapidjson::Value* second = ParserHelper::findMember(data, "SecondClan");
    const rapidjson::Value* found = ParserHelper::findMember(data, "Activities");
    const rapidjson::Value& own = first ? *first : none;
    const rapidjson::Value& opponent = second ? *second : none;
    const rapidjson::Value& activities = found ? *found : none;
    _ownName = ParserHelper::tryGetValueByKey<std::string>(own, "Name").value_or("");
    _opponentName = ParserHelper::tryGetValueByKey<std::string>(opponent, "Name").value_or("");

    const int64_t now = UserSystem::getInstance()->getNowTime();
    // With a start of 1000 and an end of 5000, the time 400 is preparing with 600 left and the
    // time 1000 is already fighting with 4000 left.
    if (_warStart <= now) {
        _phase = kPhaseFighting;
        _phaseTimeLeft = _warEnd - now;
    } else {
        _phase = kPhasePreparing;
        _phaseTimeLeft = _warStart - now;
    }
    if (const RoosterData* rooster = currentRooster()) {
        // The lookup gives 0 for the side the rooster is not on, so the larger value is its own
        // count, whichever record holds it: 2 and 0 give 2.
        _fightCount = std::max(clanWarFightCount(own, rooster->getId()),
                               clanWarFightCount(opponent, rooster->getId()));
    }
    // The order of the arguments matters: the first clan is the one counted, and the second sets
    // how many stars it can win.
    _ownColumn->loadData(own, ClanWarTotals::count(own, opponent, activities), _ownName);
    _opponentColumn->loadData(opponent, ClanWarTotals::count(opponent, own, activities),
                              _opponentName);
    // Runs after both loadData calls, which remake the entries and would drop anything added
    // earlier. Each fight goes to both columns, as it is a result for the attacker on one side and
    // perhaps a beating for the defender on the other.
    for (unsigned i = 0; i < ParserHelper::getArraySize(activities); ++i) {
        const ClanWarActivity fight = ClanWarActivity::fromJson(activities[i]);
        _ownColumn->addActivity(fight);
        _opponentColumn->addActivity(fight);
    }
}

// --- Attacks ----------------------------------------------------------------------------------

void ClanWarListPanel::fetchOpponent(const ClanWarEntry& entry) {
    // The checks go from the war as a whole down to the single rooster, and the first that fails
    // ends the tap: war over, war not begun, target beaten three times, own three attacks used.
    // Only a tap that passes them all sends a request.
    if (warEnded()) {
        // The war is over: no more fights, and the list has nothing left to show.
        backCallback();
        return;
    }
    // At the exact start time attacks are open, which matches the phase chosen in showWarMap.
    if (UserSystem::getInstance()->getNowTime() < _warStart) {
        _phase = kPhasePreparing;
        showError("CLAN_WAR_PREPARING");
        return;
    }
    _phase = kPhaseFighting;
    if (entry.beatenCount >= ClanWarEntry::kMaxBeaten) {
        showError("CLAN_WAR_ATTACK_DEAD");
        return;
    }
    // This is the count of the player's current rooster from the last map, while the check before
    // it concerns the chosen target.
    if (_fightCount >= ClanWarEntry::kMaxFights) {
        showError("CLAN_WAR_NO_ATTACK");
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    // Given an allocator, the value copies the text, so the body does not point into the token
    // held by the user system.
    body.AddMember("token", rapidjson::Value(UserSystem::getInstance()->accessToken.c_str(),
                                             body.GetAllocator()),
                   body.GetAllocator());
    sendRequest(kOpponentApi, body, true, "/" + std::to_string(entry.id));
}

void ClanWarListPanel::openFight(const rapidjson::Value& data) {
    // The fight scene opens only after the opponent's data has been accepted; if it is refused,
    // the lists stay as they are.
    if (RoosterSystem::getInstance()->initOpponentRoostersData(data)) {
        ScreenOpeners::get().pvpScene(GameType::Clan, 0);
    }
}

// --- Replies ----------------------------------------------------------------------------------

void ClanWarListPanel::sendRequestSuccedded(const std::string& apiName,
                                            const rapidjson::Value& reply) {
    const rapidjson::Value* data = ParserHelper::findMember(reply, "Data");
    if (apiName == kMapApi && data) {
        // The limit is on failures in a row, so one good map starts the count afresh.
        _failures = 0;
        _loaded = true;
        fetchComplete();
        // The war may have ended while the request was on its way, so the time is tested again
        // before anything is shown.
        if (warEnded()) {
            // Released after this handler: the engine deletes removed nodes at the frame's end.
            backCallback();
        } else {
            showWarMap(*data);
        }
    } else if (apiName == kOpponentApi && data) {
        openFight(*data);
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void ClanWarListPanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                         const rapidjson::Value& reply) {
    // The base handling first: the next frame may fetch again only once this request is gone.
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    // A failed opponent request changes neither the fetch state nor the failure count; the player
    // can simply tap again.
    if (apiName != kMapApi) {
        return;
    }
    fetchComplete();
    // Up to the limit the panel stays open, and update repeats the request while no map has been
    // loaded. With a limit of 3 the fourth failure in a row would close it.
    if (++_failures > kMaxFailures) {
        backCallback();
    }
}

// --- Closing ----------------------------------------------------------------------------------

void ClanWarListPanel::closeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        keyBack();
    }
}

void ClanWarListPanel::backCallback() {
    // Reached from a tap, a map reply and repeated failures; the test for a parent makes a second
    // call do nothing.
    if (getParent()) {
        removeFromParent();
    }
}

}  // namespace Galdora
