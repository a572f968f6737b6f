/*
 * Shows another player's roosters from a list handed over at creation, so the whole screen is
 * built in one pass with no fetch first. init loads the sheets, creates the background and reads
 * the roosters, then lays out the buttons and empty labels, which refreshTexts fills from the
 * shown rooster. Browsing in the base class comes back through the same refreshTexts. The three
 * actions look up the shown rooster at the time of the tap: the fight goes through RoosterSystem,
 * the message opens a popup, and the friend request's answer returns through sendRequestSuccedded.
 */
#include "game/social/public_profile_scene.h"

#include <rapidjson/document.h>

#include "engine/runtime/director.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_system.h"
#include "game/social/friend_list_data.h"
#include "game/social/profile_parts.h"
#include "game/social/send_message_popup.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

const char* const kPublicProfileBackgroundFrame = "PPS_Background.png";
const char* const kPublicProfileFightFrame = "BUTTONS_Fight.png";
const char* const kMessageFrame = "BUTTON_Message.png";
const char* const kAddFriendFrame = "BUTTON_AddFriend.png";
const char* const kPublicProfileCloseFrame = "CloseBigIcon.png";
const char* const kRankFrame = "CA_RankIcon.png";
const char* const kScoreFrame = "CA_Score.png";
const char* const kMaxLevelFrame = "CA_MaxLevelIcon.png";
const char* const kPublicProfileFightKey = "FIGHT";
const char* const kLevelText = "LVL";
// The stat strip: icon, the stat it shows, its bonus (none for HP).
struct StatColumn {
    const char* icon;
    RoosterStat stat;
};
// Indexed together with _stats and _bonuses, so it needs a row for each of their four labels. Both
// buildTexts and refreshTexts walk these rows, which keeps each value beside its own icon.
const StatColumn kColumns[] = {{"CA_HpIcon.png", RoosterStat::HP},
                               {"CA_AgilityIcon.png", RoosterStat::Agility},
                               {"CA_CharismaIcon.png", RoosterStat::Charisma},
                               {"CA_StrengthIcon.png", RoosterStat::Strength}};

const engine::Vec2 kPublicProfileFightPosition(394, 95);
constexpr float kFightTextSize = 16;
const engine::Vec2 kMessagePosition(68, 111);
const engine::Vec2 kAddFriendPosition(68, 80);
const engine::Vec2 kCloseOffset(160, 100);
// Column i has its icon at 100 + 70i and its value at 115 + 70i, with the bonus 38 further right:
// agility, column 1, gets 170, 185 and 223.
constexpr float kIconX = 100;
constexpr float kValueX = 115;
constexpr float kColumnStep = 70;
constexpr float kStatY = 20;
const engine::Size kValueBox(40, 20);
constexpr float kBonusGap = 38;
constexpr float kBonusScale = 0.9f;
const engine::Color3B kBonusColour(0, 200, 0);
const engine::Color3B kLevelColour(250, 120, 8);
const engine::Vec2 kLevelTextPosition(71, 194);
const engine::Vec2 kLevelPosition(71, 177);
const engine::Vec2 kRoosterNamePosition(240, 50);
const engine::Vec2 kPlayerNamePosition(230, 225);
const engine::Vec2 kRankPosition(261, 193);
const engine::Vec2 kScorePosition(236, 193);
constexpr float kSmallValueSize = 9;
constexpr float kStatValueSize = 10;
constexpr float kSmallValueWidth = 100;
constexpr float kIconGap = 12;
const engine::Vec2 kCounterPosition(140, 50);
const engine::Color3B kCounterColour(148, 182, 230);
constexpr float kSkeletonScale = 1;

gdLabel* label(const std::string& text, float size, const engine::Vec2& position) {
    gdLabel* made = gdLabel::create(text, size, LabelStyle::FirstOutline);
    if (made) {
        made->setPosition(position);
    }
    return made;
}

}  // namespace

PublicProfileScene::PublicProfileScene() : PublicProfileBase(kSkeletonScale) {}

PublicProfileScene* PublicProfileScene::create(const Json& roosters, GameType gameType,
                                               const std::string& playerName) {
    return engine::createRef(new PublicProfileScene(), [&](PublicProfileScene* screen) {
        return screen->init(roosters, gameType, playerName);
    });
}

bool PublicProfileScene::init(const Json& roosters, GameType gameType,
                              const std::string& playerName) {
    if (!LayerExtension::init()) {
        return false;
    }
    _gameType = gameType;
    _apCost = GameOptions::getInstance()->getAPCostForGameType(static_cast<int>(gameType));
    setBlur(true);
    // Loaded before any sprite is made, because the background, buttons and icons below are looked
    // up by frame name.
    PopupParts::loadSheets({"GameEndingPopup", "CommonAssets", "PublicProfile", "Friendlist",
                            "SharedPopup", "Buttons"});
    if (!(_background = engine::Sprite::createWithSpriteFrameName(kPublicProfileBackgroundFrame))) {
        return false;
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _background->setPosition(director->getVisibleOrigin() +
                             engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(_background);
    setContentNode(_background);
    // Must come before buildMenu: buildArrows, called there, decides from the rooster count
    // whether the arrows show. An empty list still opens the profile, with the stat labels left
    // blank and no drawing.
    _roosters = ProfileParts::readRoosters(&roosters);
    buildMenu();
    buildTexts(playerName);
    drawRooster();
    refreshTexts();
    return true;
}

void PublicProfileScene::buildMenu() {
    const engine::Size size = _background->getContentSize();
    auto* menu = engine::ui::Menu::create();
    if (!menu) {
        return;
    }
    // With the menu at the origin, item positions are plain background coordinates.
    menu->setPosition(engine::Vec2::ZERO);
    _background->addChild(menu, 1);
    // action is a member function pointer, called on this screen when the item is tapped. A
    // missing frame gives null and adds nothing to the menu, so only a caller that goes on to
    // decorate the item has to test the result.
    const auto add = [&](const char* frame, const engine::Vec2& position, auto action) {
        auto* item =
            ProfileParts::makeItem(frame, [this, action](engine::Ref*) { (this->*action)(); });
        if (item) {
            item->setPosition(position);
            menu->addChild(item);
        }
        return item;
    };
    if (auto* fight = add(kPublicProfileFightFrame, kPublicProfileFightPosition,
                          &PublicProfileScene::fightCallback)) {
        PopupParts::addCentredLabel(
            fight,
            GameOptions::getInstance()->getLocalizedString(std::string(kPublicProfileFightKey)),
            kFightTextSize);
    }
    add(kMessageFrame, kMessagePosition, &PublicProfileScene::messageCallback);
    add(kAddFriendFrame, kAddFriendPosition, &PublicProfileScene::addFriendCallback);
    if (auto* close =
            ProfileParts::makeItem(kPublicProfileCloseFrame, [this](engine::Ref*) { popThis(); })) {
        close->setPosition(engine::Vec2(size.width / 2, size.height / 2) + kCloseOffset);
        menu->addChild(close);
    }
    buildArrows();
}

void PublicProfileScene::buildTexts(const std::string& playerName) {
    for (size_t i = 0; i < _stats.size(); ++i) {
        const float step = kColumnStep * static_cast<float>(i);
        if (auto* icon = engine::Sprite::createWithSpriteFrameName(kColumns[i].icon)) {
            icon->setPosition(engine::Vec2(kIconX + step, kStatY));
            _background->addChild(icon);
        }
        // The value is centred in a fixed 40 by 20 box, so it stays in the middle of its slot
        // whether it has two digits or three. Its text size is 9 * 1.2 = 10.8.
        if ((_stats[i] = gdLabel::create(
                 "", kSmallValueSize * 1.2f, kValueBox, engine::TextHAlignment::CENTER,
                 engine::TextVAlignment::CENTER, LabelStyle::FirstOutline))) {
            _stats[i]->setPosition(engine::Vec2(kValueX + step, kStatY));
            _background->addChild(_stats[i]);
        }
        if ((_bonuses[i] =
                 label("", kSmallValueSize, engine::Vec2(kValueX + step + kBonusGap, kStatY)))) {
            _bonuses[i]->setColor(kBonusColour);
            _bonuses[i]->setScale(kBonusScale);
            _background->addChild(_bonuses[i]);
        }
    }
    if (gdLabel* levelText = label(kLevelText, 14, kLevelTextPosition)) {
        levelText->setColor(kLevelColour);
        _background->addChild(levelText);
    }
    if ((_level = label("", 16, kLevelPosition))) {
        _level->setColor(kLevelColour);
        _background->addChild(_level);
    }
    // Sits on the same spot as the level number, and refreshTexts shows one of the two. It starts
    // hidden so that a profile without roosters shows neither.
    if ((_maxLevelIcon = engine::Sprite::createWithSpriteFrameName(kMaxLevelFrame))) {
        _maxLevelIcon->setPosition(kLevelPosition);
        _maxLevelIcon->setVisible(false);
        _background->addChild(_maxLevelIcon);
    }
    if ((_roosterName = label("", 14, kRoosterNamePosition))) {
        _background->addChild(_roosterName);
    }
    if (gdLabel* name = label(playerName, 12, kPlayerNamePosition)) {
        _background->addChild(name);
    }
    // Rank and score are shown as zero: the list carries neither.
    const std::pair<const char*, engine::Vec2> badges[] = {{kRankFrame, kRankPosition},
                                                           {kScoreFrame, kScorePosition}};
    for (const auto& [frame, position] : badges) {
        // Compares pointers, not characters. It holds because the table stores kRankFrame itself;
        // a second copy of the literal might not compare equal.
        const bool rank = frame == kRankFrame;
        if (gdLabel* value =
                gdLabel::create("0", kSmallValueSize, engine::Size(kSmallValueWidth, 0),
                                rank ? engine::TextHAlignment::LEFT : engine::TextHAlignment::RIGHT,
                                engine::TextVAlignment::CENTER, LabelStyle::FirstOutline)) {
            // The anchor pins the edge next to the icon: the rank grows to the right of its
            // position, the score to the left.
            value->setAnchorPoint(engine::Vec2(rank ? 0.0f : 1.0f, 0.5f));
            value->setPosition(position);
            _background->addChild(value);
        }
        if (auto* icon = engine::Sprite::createWithSpriteFrameName(frame)) {
            icon->setPosition(position + engine::Vec2(rank ? -kIconGap : kIconGap, 0));
            _background->addChild(icon);
        }
    }
    if ((_counter = label("", 12, kCounterPosition))) {
        _counter->setColor(kCounterColour);
        _background->addChild(_counter);
    }
}

// Roosters

void PublicProfileScene::refreshTexts() {
    const RoosterData* rooster = getShownRooster();
    if (!rooster) {
        return;
    }
    for (size_t i = 0; i < _stats.size(); ++i) {
        if (_stats[i]) {
            _stats[i]->setString(std::to_string(rooster->getRoosterStat(kColumns[i].stat)));
        }
        // HP has no training bonus, so its label is blanked; for the others a training value of 5
        // reads "+5" and 0 reads "+0".
        if (_bonuses[i]) {
            _bonuses[i]->setString(
                kColumns[i].stat == RoosterStat::HP
                    ? std::string()
                    : "+" + std::to_string(rooster->getRoosterTrainingStat(kColumns[i].stat)));
        }
    }
    // At the highest level the icon replaces the number: if the cap were 50, level 49 would show
    // "49" and level 50 only the icon.
    const bool atMax = ProfileParts::isAtMaxLevel(rooster->getLevel());
    if (_level) {
        _level->setString(std::to_string(rooster->getLevel()));
        _level->setVisible(!atMax);
    }
    if (_maxLevelIcon) {
        _maxLevelIcon->setVisible(atMax);
    }
    if (_roosterName) {
        _roosterName->setString(rooster->getName());
    }
    if (_counter) {
        // The index is zero-based, so the second of five roosters reads "2/5".
        _counter->setString(std::to_string(getShownIndex() + 1) + "/" +
                            std::to_string(getRoosterCount()));
    }
}

void PublicProfileScene::onEnter() {
    LayerExtension::onEnter();
    // init has already drawn the rooster; drawRooster removes that skeleton before making a new
    // one, so entering again leaves a single drawing.
    drawRooster();
    ProfileParts::resetSocketWatchdog();
}

// Actions

void PublicProfileScene::fightCallback() {
    const RoosterData* rooster = getShownRooster();
    RoosterSystem* roosters = RoosterSystem::getInstance();
    // The order matters: initOpponentRoostersData has to succeed before the two getters are asked,
    // and && stops at the first failure. The fight opens only with both a current and an opponent
    // rooster in place; otherwise the tap opens nothing.
    if (rooster && roosters->initOpponentRoostersData(rooster) &&
        roosters->getCurrentRoosterData() && roosters->getOpponentRoosterData()) {
        ScreenOpeners::get().pvpScene(_gameType, 0);
    }
}

void PublicProfileScene::messageCallback() {
    if (const RoosterData* rooster = getShownRooster()) {
        // Addressed by the shown rooster's id and name, not by the player's name; a popup that
        // cannot be created is not pushed.
        if (auto* popup = SendMessagePopup::create(rooster->getId(), rooster->getName(), false)) {
            pushPopup(popup);
        }
    }
}

void PublicProfileScene::addFriendCallback() {
    const RoosterData* rooster = getShownRooster();
    if (!rooster) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    // Passing the allocator makes rapidjson copy the token into the body, so the body does not
    // depend on accessToken staying unchanged.
    body.AddMember("token", Json(UserSystem::getInstance()->accessToken.c_str(), allocator),
                   allocator);
    body.AddMember("RoosterId", Json(static_cast<int64_t>(rooster->getId())), allocator);
    sendRequest(kAddFriendApi, body, true);
}

void PublicProfileScene::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    if (apiName == kAddFriendApi) {
        // A reply without Data, or one that makes no entry, shows no message. RefPtr holds the
        // entry while its user name is put into the text.
        const Json* data = ParserHelper::findMember(reply, "Data");
        if (engine::RefPtr<FriendListEntry> entry =
                data ? FriendListEntry::create(*data) : nullptr) {
            RequestHooks::get().showMessage(GameHelpers::formatLocalized(
                GameOptions::getInstance()->getLocalizedString(std::string(kFriendAddedKey)),
                entry->getUserName()));
        }
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

}  // namespace Galdora
