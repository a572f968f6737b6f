/*
 * Fetches another player's profile and builds the screen only when the reply arrives. init stores
 * the caller's values, loads the sheets and sends the request; sendRequestSuccedded hands the
 * reply's data to buildProfile, which creates the background, buttons, labels and arrows, then
 * draws the first rooster and fills the texts. Until then _background and the label pointers are
 * null, so drawRooster has nothing to draw on. An unusable or failed profile reply closes the
 * screen. The friend request shares the reply handlers, told apart by API name, and is addressed
 * to the player rather than to the shown rooster.
 */
#include "game/social/public_profile_scene_new.h"

#include <rapidjson/document.h>

#include "engine/runtime/director.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/widgets/rooster_stat_node.h"
#include "game/social/profile_parts.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

const char* const kPublicProfileSceneBackgroundFrame = "PPS_Background.png";
const char* const kPublicProfileSceneFightFrame = "BUTTONS_Fight.png";
const char* const kPublicProfileSceneAddFriendFrame = "BUTTON_AddFriend.png";
const char* const kPublicProfileSceneCloseFrame = "CloseBigIcon.png";
const char* const kCrownFrame = "CA_Crown.png";
const char* const kPublicProfileSceneMaxLevelFrame = "CA_MaxLevelIcon.png";
// One frame for each stat of RoosterStatNode: buildProfile reads this table up to kStatCount.
const char* const kStatFrames[] = {"CA_HpIcon.png", "CA_Attack.png", "CA_Defense.png",
                                   "CA_Chance.png"};
const char* const kPublicProfileSceneFightKey = "FIGHT";
const char* const kPublicProfileSceneLevelText = "LVL";

const engine::Vec2 kPublicProfileSceneFightPosition(394, 95);
constexpr float kPublicProfileSceneFightTextSize = 16;
const engine::Vec2 kPublicProfileSceneAddFriendPosition(68, 80);
const engine::Vec2 kPublicProfileSceneCloseOffset(160, 100);
const engine::Color3B kPressedTint(160, 160, 160);
constexpr float kStatIconX = 100;
constexpr float kStatIconStep = 70;
constexpr float kStatIconY = 20;
// The 70 between these values matches kStatIconStep, so change both together or the numbers drift
// away from their icons.
const RoosterStatNode::Positions kStatPositions = {engine::Vec2(10, 10), engine::Vec2(80, 10),
                                                   engine::Vec2(150, 10), engine::Vec2(220, 10)};
const engine::Vec2 kStatNodePosition(114.99f, 2.44f);
const engine::Color3B kPublicProfileSceneLevelColour(250, 120, 8);
const engine::Vec2 kPublicProfileSceneLevelTextPosition(71, 194);
constexpr float kLevelTextSize = 14;
const engine::Vec2 kPublicProfileSceneLevelPosition(71, 177);
constexpr float kPublicProfileSceneLevelSize = 16;
const engine::Vec2 kPublicProfileSceneRoosterNamePosition(340, 50);
constexpr float kRoosterNameSize = 14;
const engine::Vec2 kPublicProfileScenePlayerNamePosition(230, 225);
constexpr float kPlayerNameSize = 12;
const engine::Vec2 kCrownPosition(153, 194);
const engine::Vec2 kCrownTextPosition(165, 193);
constexpr float kCrownTextSize = 9;
constexpr float kCrownTextWidth = 100;
const engine::Vec2 kPublicProfileSceneCounterPosition(140, 50);
constexpr float kCounterSize = 12;
const engine::Color3B kPublicProfileSceneCounterColour(148, 182, 230);
constexpr float kPublicProfileSceneSkeletonScale = 0.8f;

engine::Sprite* sprite(const char* frame) {
    return engine::Sprite::createWithSpriteFrameName(frame);
}

// The anchor says which point of the text sits on position: (0.5, 0.5) centres it there, (1, 0.5)
// ends it there.
gdLabel* text(const std::string& value, float size, const engine::Vec2& position,
              const engine::Vec2& anchor) {
    gdLabel* label = gdLabel::create(value, size, LabelStyle::FirstOutline);
    if (label) {
        label->setAnchorPoint(anchor);
        label->setPosition(position);
    }
    return label;
}

}  // namespace

PublicProfileSceneNew::PublicProfileSceneNew()
    : PublicProfileBase(kPublicProfileSceneSkeletonScale) {}

PublicProfileSceneNew* PublicProfileSceneNew::create(GameType gameType, int64_t playerId,
                                                     const std::string& playerName) {
    return engine::createRef(new PublicProfileSceneNew(), [&](PublicProfileSceneNew* screen) {
        return screen->init(gameType, playerId, playerName);
    });
}

bool PublicProfileSceneNew::init(GameType gameType, int64_t playerId,
                                 const std::string& playerName) {
    if (!LayerExtension::init()) {
        return false;
    }
    _gameType = gameType;
    _playerId = playerId;
    _givenName = playerName;
    _apCost = GameOptions::getInstance()->getAPCostForGameType(static_cast<int>(gameType));
    setBlur(true);
    // buildProfile looks up its sprites by frame name, so the sheets are loaded before the request
    // that leads to it.
    PopupParts::loadSheets({"GameEndingPopup", "CommonAssets", "PublicProfile", "Friendlist",
                            "SharedPopup", "Buttons"});
    rapidjson::Document body(rapidjson::kObjectType);
    // The id travels as a string, so player 42 gives {"playerId":"42"}; the allocator makes
    // rapidjson copy it out of the local variable.
    const std::string id = std::to_string(playerId);
    body.AddMember("playerId", Json(id.c_str(), body.GetAllocator()), body.GetAllocator());
    sendRequest(kProfileApi, body, true);
    return true;
}

// Expects to run once per screen: it adds a new background each time and would leave an earlier
// one in place. The order matters at the end, where the roosters are read before the arrows are
// built, and the labels exist before refreshTexts fills them.
void PublicProfileSceneNew::buildProfile(const Json& data) {
    _background = sprite(kPublicProfileSceneBackgroundFrame);
    if (!_background) {
        return;
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _background->setPosition(director->getVisibleOrigin() +
                             engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(_background);
    setContentNode(_background);
    const engine::Size size = _background->getContentSize();

    // The fight button stays hidden: this profile offers no fight.
    auto* fight = ProfileParts::makeItem(kPublicProfileSceneFightFrame, nullptr);
    auto* addFriend = ProfileParts::makeItem(kPublicProfileSceneAddFriendFrame,
                                             [this](engine::Ref*) { addFriendCallback(); });
    auto* close =
        ProfileParts::makeItem(kPublicProfileSceneCloseFrame, [this](engine::Ref*) { popThis(); });
    if (fight) {
        fight->setPosition(kPublicProfileSceneFightPosition);
        PopupParts::addCentredLabel(fight,
                                    GameOptions::getInstance()->getLocalizedString(
                                        std::string(kPublicProfileSceneFightKey)),
                                    kPublicProfileSceneFightTextSize);
        fight->setEnabled(false);
        fight->setColor(kPressedTint);
        fight->setVisible(false);
        _fight = fight;
    }
    if (addFriend) {
        addFriend->setPosition(kPublicProfileSceneAddFriendPosition);
        _addFriend = addFriend;
    }
    if (close) {
        close->setPosition(engine::Vec2(size.width / 2, size.height / 2) +
                           kPublicProfileSceneCloseOffset);
    }
    if (auto* menu = engine::ui::Menu::create()) {
        menu->setPosition(engine::Vec2::ZERO);
        for (engine::ui::MenuItem* item : {static_cast<engine::ui::MenuItem*>(fight),
                                           static_cast<engine::ui::MenuItem*>(addFriend),
                                           static_cast<engine::ui::MenuItem*>(close)}) {
            if (item) {
                menu->addChild(item);
            }
        }
        _background->addChild(menu, 1);
    }

    for (int i = 0; i < RoosterStatNode::kStatCount; ++i) {
        if (engine::Sprite* icon = sprite(kStatFrames[i])) {
            icon->setPosition(
                engine::Vec2(kStatIconX + kStatIconStep * static_cast<float>(i), kStatIconY));
            _background->addChild(icon);
        }
    }
    // Created without a rooster; refreshTexts gives it the shown one, and does so again at each
    // browsing step.
    if ((_statNode = RoosterStatNode::create(nullptr, kStatPositions))) {
        _statNode->setPosition(kStatNodePosition);
        _background->addChild(_statNode);
    }

    const engine::Vec2 centre(0.5f, 0.5f);
    if (gdLabel* levelText = text(kPublicProfileSceneLevelText, kLevelTextSize,
                                  kPublicProfileSceneLevelTextPosition, centre)) {
        levelText->setColor(kPublicProfileSceneLevelColour);
        _background->addChild(levelText);
    }
    if ((_level =
             text("", kPublicProfileSceneLevelSize, kPublicProfileSceneLevelPosition, centre))) {
        _level->setColor(kPublicProfileSceneLevelColour);
        _background->addChild(_level);
    }
    // Anchored at its right edge, so a longer name grows leftwards from x = 340.
    if ((_roosterName = text("", kRoosterNameSize, kPublicProfileSceneRoosterNamePosition,
                             engine::Vec2(1, 0.5f)))) {
        _background->addChild(_roosterName);
    }
    // If the member is missing or not a string, no label is made and _playerName stays null, so
    // users of getPlayerNameLabel must allow for that.
    const Json* name = ParserHelper::findMember(data, "name");
    if (name && name->IsString() &&
        (_playerName = text(name->GetString(), kPlayerNameSize,
                            kPublicProfileScenePlayerNamePosition, centre))) {
        _background->addChild(_playerName);
    }
    if (engine::Sprite* crown = sprite(kCrownFrame)) {
        crown->setPosition(kCrownPosition);
        _background->addChild(crown);
    }
    // IsInt holds only for whole numbers that fit an int, so a missing count, a text or a larger
    // number shows as 0.
    const Json* crowns = ParserHelper::findMember(data, "crown");
    if (gdLabel* crownText = gdLabel::create(
            crowns && crowns->IsInt() ? std::to_string(crowns->GetInt()) : "0", kCrownTextSize,
            engine::Size(kCrownTextWidth, 0), engine::TextHAlignment::LEFT,
            engine::TextVAlignment::CENTER, LabelStyle::FirstOutline)) {
        crownText->setAnchorPoint(engine::Vec2(0, 0.5f));
        crownText->setPosition(kCrownTextPosition);
        _background->addChild(crownText);
    }
    if ((_counter = text("", kCounterSize, kPublicProfileSceneCounterPosition, centre))) {
        _counter->setColor(kPublicProfileSceneCounterColour);
        _background->addChild(_counter);
    }

    // A missing or non-array member gives an empty list: the profile still shows its name and
    // crowns, but no arrows and no drawing. This must precede buildArrows, which sets the arrows'
    // visibility from the count.
    _roosters = ProfileParts::readRoosters(ParserHelper::findMember(data, "roosters"));
    buildArrows();
    // Shares its spot with the level number and stays hidden until refreshTexts finds a rooster at
    // the highest level.
    if ((_maxLevelIcon = sprite(kPublicProfileSceneMaxLevelFrame))) {
        _maxLevelIcon->setPosition(kPublicProfileSceneLevelPosition);
        _maxLevelIcon->setVisible(false);
        _background->addChild(_maxLevelIcon);
    }
    drawRooster();
    refreshTexts();
}

// Roosters

void PublicProfileSceneNew::refreshTexts() {
    const RoosterData* rooster = getShownRooster();
    if (!rooster) {
        return;
    }
    if (_statNode) {
        _statNode->setRoosterData(rooster);
    }
    if (_level) {
        _level->setString(std::to_string(rooster->getLevel()));
    }
    if (_roosterName) {
        _roosterName->setString(rooster->getName());
    }
    if (_counter) {
        // Index 0 of three roosters reads "1/3".
        _counter->setString(std::to_string(getShownIndex() + 1) + "/" +
                            std::to_string(getRoosterCount()));
    }
    // The icon and the number take turns: with a cap of 50, level 49 shows the number and level 50
    // the icon. Both are set on each call because browsing can move from a capped rooster to a
    // lower one.
    const bool atMax = ProfileParts::isAtMaxLevel(rooster->getLevel());
    if (_maxLevelIcon) {
        _maxLevelIcon->setVisible(atMax);
    }
    if (_level) {
        _level->setVisible(!atMax);
    }
}

void PublicProfileSceneNew::onEnter() {
    SoundManager::playSound(kOpenSound);
    LayerExtension::onEnter();
    // Before the reply there is neither background nor rooster, so this does nothing; on a later
    // entry it replaces the skeleton with a fresh one.
    drawRooster();
    ProfileParts::resetSocketWatchdog();
}

// Requests

void PublicProfileSceneNew::addFriendCallback() {
    // Needs a shown rooster although the request names only the player; browsing does not change
    // who is asked.
    if (_roosters.empty()) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("FriendId", Json(static_cast<int64_t>(_playerId)), body.GetAllocator());
    sendRequest(kAddFriendApi, body, true);
}

void PublicProfileSceneNew::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    if (apiName == kProfileApi) {
        const Json* data = ParserHelper::findMember(reply, "data");
        // Only an object can be searched for the members buildProfile reads, so null, an array or
        // no data at all takes the closing branch.
        if (data && data->IsObject()) {
            buildProfile(*data);
        } else {
            // A reply the profile cannot show closes it like a failed fetch.
            LayerExtension::sendRequestSuccedded(apiName, reply);
            // The base class has already had this reply, so the return below keeps it from getting
            // it twice.
            popThis();
            return;
        }
    } else if (apiName == kAddFriendApi) {
        RequestHooks::get().showMessage(
            GameOptions::getInstance()->getLocalizedString(std::string(kFriendRequestSentKey)));
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void PublicProfileSceneNew::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                              const Json& reply) {
    // Only a failed profile fetch closes the screen, as there is nothing to show without it; a
    // failed friend request leaves the profile open and goes to the base class alone.
    if (apiName == kProfileApi) {
        popThis();
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

}  // namespace Galdora
