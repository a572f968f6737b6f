/*
 * Builds a centred popup in one of two forms on a shared base: init loads the sheets, places the
 * background and hands it to the user or the rooster builder, whose false ends the creation. The
 * reply path runs the plain rooster form first, then adds the stat node and the reward row with
 * numbers picked out of the JSON. While a popup with a skeleton is on stage it listens for the
 * renderer being recreated, so that the skeleton's shader can be set again; leaving the stage
 * takes the listener off.
 */
#include "game/roosters/gym/levelup_popup.h"

#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/widgets/rooster_stat_node.h"
#include "game/shop/piggy_bank_manager.h"

namespace Galdora {

namespace {

constexpr const char* kUserBackground = "ULU_back.png";
constexpr const char* kRoosterBackground = "RLU_back.png";
constexpr const char* kHeaderBack = "LU_headerBack.png";
constexpr const char* kHeader = "RLU_header.png";
const engine::Color3B kLevelupLevelColour(250, 120, 8);

// User form.
const engine::Vec2 kUserLevelPosition(103.53f, 174.35f);
const engine::Vec2 kUserLvlPosition(103.53f, 155.54f);
constexpr float kUserRewardY = 64.62f;
constexpr float kUserTitleY = 125.06f;
const engine::Vec2 kGemIconPosition(126.33f, 50.85f);
constexpr float kLevelupGemIconScale = 0.62f;
const engine::Vec2 kGemLabelPosition(98.07f, 49.46f);

// Rooster form.
constexpr float kHeaderBackY = 210;
constexpr float kHeaderY = 158.77f;
constexpr int kHeaderZ = 2;
constexpr float kHolderScale = 0.88f;
// Added to the middle of the visible area: with an area of 480 by 320 starting at zero, the centre
// given to RoosterSkeleton is (240, 242).
const engine::Vec2 kLevelupCentreLift(0, 82);
constexpr float kRace2Rotation = 22.5f;
constexpr float kRoosterLevelY = 255.25f;
constexpr float kRoosterNameY = 160.75f;
constexpr float kRoosterTitleY = 144.94f;
constexpr float kRewardsTitleY = 69.25f;
constexpr float kStatBoxY = 100;
const RoosterStatNode::Positions kLevelupStatPositions = {
    engine::Vec2(-43, 19.49f), engine::Vec2(-43, -7.83f), engine::Vec2(56.49f, -7.83f),
    engine::Vec2(56.49f, 18.67f)};

// The reward row.
const engine::Vec2 kRewardLabelOffset(-28.42f, -1.18f);
constexpr float kRewardFontSize = 11;

// With key set, the text is a key that createByKey looks up; otherwise it is shown as it stands,
// as for numbers and the rooster's name. A label that cannot be made adds nothing and comes back
// as null: the builders fail on that, the reward row carries on without it.
gdLabel* levelupAddLabel(engine::Node* parent, const std::string& text, float size,
                         const engine::Vec2& position, bool key) {
    gdLabel* label = key ? gdLabel::createByKey(text, size, LabelStyle::FirstOutlineShadow)
                         : gdLabel::create(text, size, LabelStyle::FirstOutlineShadow);
    if (label) {
        label->setPosition(position);
        parent->addChild(label);
    }
    return label;
}

// The non-null array member, or null.
const rapidjson::Value* levelupArrayMember(const rapidjson::Value& object, const char* name) {
    // RapidJSON asserts when FindMember is called on anything but an object, so a reply that is
    // null, a number or an array has to end here, as if the member were absent.
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}

// The levelupIntegers of an array; reading stops at the first entry that is not one.
std::vector<int> levelupIntegers(const rapidjson::Value& array) {
    std::vector<int> values;
    for (const auto& entry : array.GetArray()) {
        // Stopping instead of skipping keeps each value at its own index, which callers rely on
        // when they take values[5]. [5, 7, "x", 9] yields 5 and 7; a number written as 3.0 or too
        // large for an int also ends the reading.
        if (!entry.IsInt()) {
            break;
        }
        values.push_back(entry.GetInt());
    }
    return values;
}

// Element [entry][index] of an array of arrays when it is an integer.
std::optional<int> nestedInt(const rapidjson::Value& object, const char* name, unsigned entry,
                             unsigned index) {
    const rapidjson::Value* list = levelupArrayMember(object, name);
    // The order of the tests matters, since RapidJSON asserts on an index out of range or on
    // indexing a non-array: outer length, inner type, inner length, then the element. With entry 1
    // and index 1, [[4, 10], [5, 20]] gives 20, while [[4, 10]] gives no value.
    if (!list || list->Size() <= entry || !(*list)[entry].IsArray() ||
        (*list)[entry].Size() <= index || !(*list)[entry][index].IsInt()) {
        return std::nullopt;
    }
    return (*list)[entry][index].GetInt();
}

}  // namespace

LevelupPopup* LevelupPopup::create(LevelupType type) {
    return engine::createRef(new LevelupPopup(),
                             [type](LevelupPopup* popup) { return popup->init(type); });
}

// The integers are copied out of the reply during initWithReply and the popup keeps no reference
// to the document.
LevelupPopup* LevelupPopup::create(const rapidjson::Value& reply) {
    return engine::createRef(new LevelupPopup(),
                             [&reply](LevelupPopup* popup) { return popup->initWithReply(reply); });
}

// The point is in the background's coordinates and goes to the skeleton's holder, so the holder's
// own scale of 0.88 does not shift it. A race outside 1 to 4 gets the default point.
engine::Vec2 LevelupPopup::getRoosterPosition(Race race) {
    switch (race) {
        case 1:
            return engine::Vec2(127.99f, 114.49f);
        case 2:
            return engine::Vec2(110.76f, 146.2f);
        case 3:
            return engine::Vec2(106.35f, 138.99f);
        case 4:
            return engine::Vec2(128, 118.97f);
        default:
            return engine::Vec2(0, 13.33f);
    }
}

bool LevelupPopup::init(LevelupType type) {
    if (!LayerExtension::init()) {
        return false;
    }
    _type = type;
    setBlur(true);
    setCloseOnOutsideTouch(true);
    setTouchMode(ClaimAllTouches);
    PopupParts::loadSheets({"CommonAssets"});
    AnalyticsWrapper::trackEvent(type == LevelupType::Rooster ? "levelup_rooster" : "levelup_user");
    // Sheets come before the sprites, which are looked up by frame name; a frame that is not found
    // gives null and ends init below.
    PopupParts::loadSheets({"LevelupPanel"});
    auto* background = engine::Sprite::createWithSpriteFrameName(
        type == LevelupType::Rooster ? kRoosterBackground : kUserBackground);
    if (!background) {
        return false;
    }
    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // The visible area need not start at zero, so its origin is added to half its size to reach
    // the middle of the screen.
    background->setPosition(director->getVisibleOrigin() +
                            engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background);
    // initWithReply and showRewards get the background back through getContentNode, so it has to
    // be registered before either of them runs.
    setContentNode(background);
    return type == LevelupType::Rooster ? buildRooster(background) : buildUser(background);
}

// The level and the gem reward are read from UserSystem once and written into labels, so the
// user's data must already hold the new level when the popup is created.
bool LevelupPopup::buildUser(engine::Sprite* background) {
    const UserSystem* user = UserSystem::getInstance();
    const float middle = background->getContentSize().width / 2;
    gdLabel* level =
        levelupAddLabel(background, std::to_string(user->level), 22, kUserLevelPosition, false);
    // "lvl" is the key of its own short text, translated where the language has one.
    gdLabel* lvl = levelupAddLabel(background, "lvl", 12, kUserLvlPosition, true);
    if (!level || !lvl) {
        return false;
    }
    level->setColor(kLevelupLevelColour);
    lvl->setColor(kLevelupLevelColour);
    auto* gem = engine::Sprite::createWithSpriteFrameName("CA_Gem.png");
    if (!levelupAddLabel(background, "LP_REWARD", 11, engine::Vec2(middle, kUserRewardY), true) ||
        !levelupAddLabel(background, "USER_LEVEL_UP", 12, engine::Vec2(middle, kUserTitleY),
                         true) ||
        !gem) {
        return false;
    }
    gem->setScale(kLevelupGemIconScale);
    gem->setPosition(kGemIconPosition);
    background->addChild(gem);
    return levelupAddLabel(background, std::to_string(user->levelUpGemReward), 11,
                           kGemLabelPosition, false) != nullptr;
}

bool LevelupPopup::buildRooster(engine::Sprite* background) {
    const engine::Size size = background->getContentSize();
    const float middle = size.width / 2;
    RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData();
    auto* headerBack = engine::Sprite::createWithSpriteFrameName(kHeaderBack);
    auto* header = engine::Sprite::createWithSpriteFrameName(kHeader);
    if (!rooster || !headerBack || !header) {
        return false;
    }
    headerBack->setPosition(engine::Vec2(middle, kHeaderBackY));
    background->addChild(headerBack);

    // The holder takes the scale and the race's position, which leaves the skeleton itself with
    // only its rotation and direction.
    auto* holder = engine::Node::create();
    holder->setScale(kHolderScale);
    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // The centre is set on the class, not on one skeleton, and before create, so that the new
    // skeleton can already find it there. It is a screen position, unlike the holder's position on
    // the background.
    RoosterSkeleton::setLevelupCenter(director->getVisibleOrigin() +
                                      engine::Vec2(visible.width / 2, visible.height / 2) +
                                      kLevelupCentreLift);
    _skeleton = RoosterSkeleton::create(rooster);
    if (!_skeleton) {
        return false;
    }
    holder->addChild(_skeleton);
    holder->setPosition(getRoosterPosition(rooster->getRace()));
    if (rooster->getRace() == 2) {
        _skeleton->setRotation(kRace2Rotation);
    }
    // Does nothing until _skeleton is set, hence its place after the creation. The renderer
    // listener repeats the same call later.
    resetGLShader();
    _skeleton->setDirection(RoosterDirection::PlayerSide);
    background->addChild(holder);

    header->setPosition(engine::Vec2(middle, kHeaderY));
    // The explicit order puts the header in front of the rooster, whose holder is added with the
    // default one.
    background->addChild(header, kHeaderZ);
    if (!levelupAddLabel(background, std::to_string(rooster->getLevel()), 20,
                         engine::Vec2(middle, kRoosterLevelY), false) ||
        !levelupAddLabel(background, rooster->getName(), 14, engine::Vec2(middle, kRoosterNameY),
                         false) ||
        !levelupAddLabel(background, "ROOSTER_LEVEL_UP", 12, engine::Vec2(middle, kRoosterTitleY),
                         true) ||
        !levelupAddLabel(background, "REWARDS", 11, engine::Vec2(middle, kRewardsTitleY), true)) {
        return false;
    }
    // Reached only when all the parts above were built, so a build that failed there opens no
    // presentation. The reply form passes through here too, as it starts with init; with no
    // pending gems nothing is opened.
    if (const int gems = PiggyBankManager::getInstance()->getPendingLevelUpGems(); gems > 0) {
        ScreenOpeners::get().piggyBankPresentation(this, gems);
    }
    return true;
}

// Missing or malformed parts of the reply do not fail the popup: the stats stay as the node was
// created, and a gold or experience number that is not found leaves its entry out. Only the base
// form or the stat node can make this return false.
bool LevelupPopup::initWithReply(const rapidjson::Value& reply) {
    if (!init(LevelupType::Rooster)) {
        return false;
    }
    engine::Node* background = getContentNode();
    // No rooster is handed to the node, because its numbers come from the reply below.
    _statNode = RoosterStatNode::create(nullptr, kLevelupStatPositions);
    if (!_statNode) {
        return false;
    }
    _statNode->setPosition(engine::Vec2(background->getContentSize().width / 2, kStatBoxY));
    _statNode->setTrainingVisible(false);
    background->addChild(_statNode);
    if (const rapidjson::Value* stats = levelupArrayMember(reply, "stats")) {
        const std::vector<int> values = levelupIntegers(*stats);
        if (values.size() >= 4) {
            _statNode->setRoosterStats(values[0], values[1], values[2], values[3]);
        }
    }
    int durability = 0;
    if (const rapidjson::Value* train = levelupArrayMember(reply, "train")) {
        const std::vector<int> values = levelupIntegers(*train);
        if (values.size() >= 3) {
            _statNode->setRoosterTrainingStats(values[0], values[1], values[2]);
        }
        // The array serves twice: its first three entries are the training stats and its sixth is
        // the durability. [2, 1, 0, 9, 9, 15] gives 15; with three to five integers the training
        // stats are still set and the durability is 0, which the row shows as a number.
        durability = values.size() >= 6 ? values[5] : 0;
    }
    // The player's level entry may carry no experience element: the row then leaves it out.
    showRewards(nestedInt(reply, "roosterLevelInfo", 1, 1),
                nestedInt(reply, "playerLevelInfo", 0, 2), durability);
    return true;
}

void LevelupPopup::setRoosterLevelupRewards(int gold, int xp, int, int durability) {
    // The plain ints become optionals that hold a value, so even a zero gets its icon and label
    // here.
    showRewards(gold, xp, durability);
}

void LevelupPopup::showRewards(std::optional<int> gold, std::optional<int> xp, int durability) {
    // The reply form already has a row when setRoosterLevelupRewards is called on it; taking the
    // old one off first keeps two sets of numbers from being drawn over each other.
    if (_rewards) {
        _rewards->removeFromParent();
    }
    engine::Node* background = getContentNode();
    _rewards = engine::Node::create();
    background->addChild(_rewards);
    const struct {
        const char* icon;
        float scale;
        engine::Vec2 position;
        std::optional<int> number;
    } entries[] = {{"CA_Xp.png", 1.0f, engine::Vec2(128.75f, 53.58f), xp},
                   {"CA_Gold.png", 0.6f, engine::Vec2(196.27f, 53.58f), gold},
                   {"CA_Durability.png", 1.0f, engine::Vec2(128.75f, 36.27f), durability}};
    for (const auto& entry : entries) {
        // Positions are fixed per entry, so one left out leaves a gap and the others do not move
        // up.
        if (!entry.number) {
            continue;
        }
        auto* icon = engine::Sprite::createWithSpriteFrameName(entry.icon);
        if (!icon) {
            continue;
        }
        icon->setScale(entry.scale);
        icon->setPosition(entry.position);
        _rewards->addChild(icon);
        // The label is placed from the icon's position: gold at (196.27, 53.58) gets its number at
        // (167.85, 52.40). An icon that could not be made skips its label as well.
        levelupAddLabel(_rewards, std::to_string(*entry.number), kRewardFontSize,
                        entry.position + kRewardLabelOffset, false);
    }
}

void LevelupPopup::resetGLShader() {
    if (_skeleton) {
        _skeleton->resetGLShader(false, true);
    }
}

void LevelupPopup::onEnter() {
    LayerExtension::onEnter();
    SoundManager::playSound(kSound);
    // The user form has no skeleton and so needs no listener. The second test keeps a repeated
    // onEnter from registering another one.
    if (_skeleton && !_rendererListener) {
        _rendererListener = engine::EventListenerCustom::create(
            kRendererRecreatedEvent, [this](engine::EventCustom*) { resetGLShader(); });
        // A listener with a fixed priority is not bound to a node, and its callback holds a bare
        // this, so onExit must remove it before the popup can go away.
        getEventDispatcher()->addEventListenerWithFixedPriority(_rendererListener.get(), 1);
    }
}

void LevelupPopup::onExit() {
    if (_rendererListener) {
        getEventDispatcher()->removeEventListener(_rendererListener.get());
        // Cleared so that the next onEnter registers a fresh listener.
        _rendererListener = nullptr;
    }
    LayerExtension::onExit();
}

bool LevelupPopup::onTouchBegan(engine::Touch*, engine::Event*) {
    if (!isVisible()) {
        return false;
    }
    popThis();
    return true;
}

}  // namespace Galdora
