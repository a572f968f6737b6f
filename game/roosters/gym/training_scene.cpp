/*
 * Runs the gym screen, where the chosen rooster is seen exercising and its training is claimed
 * when finished or skipped for gems while running. What is shown follows from whether the player
 * has a room and from the rooster's end time compared with the current time. Taps open the panel
 * or send a claim; replies write new values into the rooster and the shared training system, and
 * updateScene redraws from them. A one-second timer turns a running training into a finished one.
 * Gym armour is a loan: the rooster's own items are set aside first and put back before a switch
 * or on leaving.
 */
#include "game/roosters/gym/training_scene.h"

#include <array>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/outside_number.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/local_notification.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/gym/training_levelup_popup.h"
#include "game/roosters/gym/training_panel.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/training_system.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;
using engine::ui::Widget;

constexpr const char* kBackgroundSkeleton = "Training/Background/GYM_background.json";
constexpr const char* kBackgroundAtlas = "Training/Background/GYM_background.atlas";
const engine::Size kRoomSize(480, 360);
constexpr float kBackgroundWarmUp = 0.1f;

constexpr const char* kTrainingTrainFrame = "TR_Button01.png";
const engine::Vec2 kTrainingTrainPosition(32, 24);
constexpr float kTrainScale = 0.8f;
const engine::Vec2 kRoomNumberPosition(34.73f, 36.41f);
constexpr const char* kTrainingClaimFrame = "TR_ClaimButton.png";
const engine::Vec2 kTrainingClaimPosition(96.63f, 23.16f);
constexpr float kClaimFontSize = 12;
constexpr float kCaptionInset = 4;
const engine::Vec2 kPricePosition(19.31f, 11);
constexpr const char* kTrainingGemFrame = "CA_Gem.png";
const engine::Vec2 kGemPosition(46.58f, 12.6f);
constexpr float kTrainingGemScale = 0.77f;
const engine::Color3B kShortColour(240, 70, 79);
constexpr const char* kTrainingTimeBoxFrame = "SHARED_TimeContainer.png";
constexpr float kTimeBoxRise = 55.98f;
const engine::Vec2 kTimeLabelPosition(56.95f, 7.65f);
constexpr float kTimeFontSize = 9;
const engine::Color3B kTimeColour(40, 40, 40);
const engine::Vec2 kChooserPosition(22.96f, 192.66f);  // y below the top
constexpr const char* kPatternFrame = "BUTTONS_Fight.png";
constexpr float kPatternScale = 0.8f;
constexpr float kPatternBottom = 2;
constexpr const char* kPatternKey = "TRAIN_PATTERNS";
constexpr const char* kFlashFrame = "PVP_Flash.png";
constexpr float kFlashScale = 4;
constexpr float kFlashSeconds = 0.4f;

constexpr const char* kSkipTitleKey = "TR_GEM_SKIP_TITLE";
constexpr const char* kSkipTextKey = "TR_GEM_SKIP_MSG";
constexpr const char* kNoGemsKey = "DONT_HAVE_ENOUGH_GEM";
constexpr const char* kTrainingPageViewEvent = "training_room_page_view";
constexpr const char* kTrainingSkipEvent = "training_skip";
constexpr const char* kClaimEvent = "training_claim";

// The rooster's place on the room, from the room's centre, and scale per animation.
struct Placement {
    engine::Vec2 position;
    float scale;
};
Placement placementOf(const std::string& animation) {
    if (animation == "Gym-Punch") {
        return {engine::Vec2(54.07f, -97.91f), 0.99f};
    }
    if (animation == "Gym-Gun") {
        return {engine::Vec2(65.31f, -131.24f), 1.071f};
    }
    if (animation == "Gym-Sword") {
        return {engine::Vec2(55.78f, -115.24f), 1.071f};
    }
    if (animation == "Gym-Arc") {
        return {engine::Vec2(51.95f, -83.12f), 0.99f};
    }
    // Names not listed above share this spot, the dumbbell exercises among them.
    return {engine::Vec2(11.97f, -97.91f), 0.99f};
}

// The background's answer to an animation's "impact"; none for the dumbbells.
const char* toolAnimationOf(const std::string& animation) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "Gym-Dambel-1", "Gym-Dambel-2" and "Gym-Dambel-3" all give null.
    if (animation.rfind("Gym-Dambel", 0) == 0) {
        return nullptr;
    }
    if (animation == "Gym-Arc") {
        return "tool_archery";
    }
    if (animation == "Gym-Gun") {
        return "tool_gun";
    }
    if (animation == "Gym-Sword") {
        return "tool_sword";
    }
    // Punch is the fallback for a name not tested above, so a new exercise with its own tool needs
    // its own case here.
    return "tool_punch";
}

// The furniture per slot for levels 1 to 9: "=" the slot's own attachment, "-" none.
struct FurnitureRow {
    const char* slot;
    // Column 0 is level 1, so a level is looked up at level - 1.
    std::array<const char*, 9> levels;
};
const FurnitureRow kFurniture[] = {
    {"left", {"=", "=", "=", "=", "=", "=", "=", "=", "="}},
    {"candle_1", {"=", "=", "=", "=", "=", "=", "=", "=", "="}},
    {"hanging", {"=", "=", "=", "=", "=", "=", "=", "=", "="}},
    {"catalog_1", {"=", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"barrel_1", {"=", "=", "=", "=", "=", "=", "=", "=", "-"}},
    {"barrel_2", {"=", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"carpet", {"=", "=", "=", "=", "=", "=", "=", "=", "-"}},
    {"box", {"=", "=", "=", "-", "-", "-", "-", "-", "-"}},
    {"curtain", {"=", "-", "-", "-", "-", "-", "-", "-", "-"}},
    {"catalog_2", {"=", "=", "=", "=", "=", "=", "=", "=", "="}},
    {"tool_boxing",
     {"tool_boxing_1", "tool_boxing_2", "tool_boxing_2", "tool_boxing_2", "tool_boxing_2",
      "tool_boxing_2", "tool_boxing_3", "tool_boxing_3", "tool_boxing_3"}},
    {"curtain_2", {"-", "=", "=", "=", "=", "-", "-", "-", "-"}},
    {"arrow_1",
     {"-", "arrow01", "arrow01", "arrow01", "arrow01", "arrow01", "arrow01", "arrow01", "arrow01"}},
    {"arrow_2",
     {"-", "arrow02", "arrow02", "arrow02", "arrow02", "arrow02", "arrow02", "arrow02", "arrow02"}},
    {"arrow_3",
     {"-", "arrow02", "arrow02", "arrow02", "arrow02", "arrow02", "arrow02", "arrow02", "arrow02"}},
    {"tool_archery",
     {"-", "tool_archery_1", "tool_archery_2", "tool_archery_2", "tool_archery_2", "tool_archery_2",
      "tool_archery_3", "tool_archery_3", "tool_archery_3"}},
    {"bow", {"-", "=", "=", "=", "=", "=", "=", "=", "="}},
    {"archery", {"-", "=", "=", "=", "=", "=", "=", "=", "="}},
    {"bowl", {"-", "-", "=", "-", "-", "-", "-", "-", "-"}},
    {"tool_yoga",
     {"-", "-", "tool_yoga_1", "tool_yoga_2", "tool_yoga_2", "tool_yoga_2", "tool_yoga_2",
      "tool_yoga_3", "tool_yoga_3"}},
    {"candle_2", {"-", "-", "-", "=", "=", "=", "=", "=", "="}},
    {"small_dumbbell",
     {"-", "-", "-", "dumbbell_1", "dumbbell_2", "dumbbell_2", "dumbbell_2", "dumbbell_3",
      "dumbbell_3"}},
    {"dumbbell", {"-", "-", "-", "=", "=", "=", "=", "=", "="}},
    {"tool_sword_toy",
     {"-", "-", "-", "-", "tool_sword_toy_1", "tool_sword_toy_2", "tool_sword_toy_2",
      "tool_sword_toy_2", "tool_sword_toy_3"}},
    {"sword-1", {"-", "-", "-", "-", "=", "=", "=", "=", "="}},
    {"sword_hammer", {"-", "-", "-", "-", "=", "=", "=", "=", "="}},
    {"ax", {"-", "-", "-", "-", "=", "=", "=", "=", "="}},
    {"left_2", {"-", "-", "-", "-", "-", "=", "=", "=", "="}},
    {"tool_bullet_stand_1",
     {"-", "-", "-", "-", "-", "=", "tool_bullet_stand_2", "tool_bullet_stand_2",
      "tool_bullet_stand_3"}},
    {"shield", {"-", "-", "-", "-", "-", "shields", "shields", "shields", "shields"}},
    {"left_3", {"-", "-", "-", "-", "-", "-", "-", "-", "="}},
    {"swords_stand", {"-", "-", "-", "-", "-", "-", "-", "-", "="}},
};

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    // Three cases fold into null here: the value is not an object, the name is absent, or it holds
    // JSON null. FindMember may only be called on an object, so that test comes first. Callers
    // still have to check the type of what they get.
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() || found->value.IsNull() ? nullptr : &found->value;
}

TrainingSystem* trainingGym() {
    return TrainingSystem::getInstance();
}

}  // namespace

// ---- rules ----------------------------------------------------------------------------------

TrainingState TrainingScene::getTrainingState(const RoosterData* rooster) {
    // An end time of 0 means no training, and a missing rooster counts the same. The end second
    // itself still belongs to the running training: with an end of 1000 the state is Running at
    // 1000 and Finished at 1001. It stays Finished until the end time is set back to 0, which
    // claimReplied does.
    const int64_t end = rooster ? rooster->getEndTrainTime() : 0;
    if (end == 0) {
        return TrainingState::Idle;
    }
    return end >= UserSystem::getInstance()->getNowTime() ? TrainingState::Running
                                                          : TrainingState::Finished;
}

bool TrainingScene::isRoosterInTraining(const RoosterData* rooster) {
    // A finished but unclaimed training counts too, so dressShownRooster still puts the gym armour
    // on a rooster whose time has run out.
    return getTrainingState(rooster) != TrainingState::Idle;
}

std::vector<std::string> TrainingScene::getTrainAnimations(int level) {
    // The exercises keep step with the tools in kFurniture: archery appears at level 2, the sword
    // at 5 and the gun at 6, so the two should be changed together. No level gives an empty list,
    // and playRoosterTrainAnimation depends on that when it picks by remainder. A new name also
    // needs a look at placementOf and toolAnimationOf.
    if (level <= 1) {
        return {"Gym-Punch", "Gym-Dambel-1"};
    }
    if (level <= 4) {
        return {"Gym-Punch", "Gym-Arc", "Gym-Dambel-1"};
    }
    if (level == 5) {
        return {"Gym-Punch", "Gym-Arc", "Gym-Sword", "Gym-Dambel-2"};
    }
    if (level <= 7) {
        return {"Gym-Punch", "Gym-Arc", "Gym-Sword", "Gym-Gun", "Gym-Dambel-2"};
    }
    return {"Gym-Punch", "Gym-Arc", "Gym-Sword", "Gym-Gun", "Gym-Dambel-3"};
}

std::vector<std::pair<std::string, std::string>> TrainingScene::getFurniture(int level) {
    std::vector<std::pair<std::string, std::string>> slots;
    // Each row yields a pair, with an empty attachment where nothing is to be shown. At level 2
    // "box" gives "box", "tool_boxing" gives "tool_boxing_2" and "catalog_1" gives an empty name.
    // A level outside 1 to 9 leaves the attachments empty.
    for (const FurnitureRow& row : kFurniture) {
        std::string attachment;
        if (level >= 1 && level <= 9) {
            const std::string cell = row.levels[static_cast<size_t>(level - 1)];
            attachment = cell == "=" ? row.slot : (cell == "-" ? "" : cell);
        }
        slots.emplace_back(row.slot, attachment);
    }
    return slots;
}

void TrainingScene::setNumberOnNode(engine::Node* node, int number, const engine::Vec2& point) {
    // A number that cannot be drawn returns before the children are removed, so the node keeps
    // what it showed. drawRoomNumber clears the node itself first and so ends up blank in that
    // case.
    if (!node || number < 0 || number > 29) {
        return;
    }
    node->removeAllChildren();
    const auto digit = [](int value) {
        return engine::Sprite::createWithSpriteFrameName(
            GameHelpers::formatLocalized("TR_%d.png", value));
    };
    if (number <= 9) {
        if (auto* ones = digit(number)) {
            ones->setPosition(point);
            node->addChild(ones);
        }
        return;
    }
    // The two digits are anchored on opposite sides of the point and meet there: 17 puts "1" to
    // its left and "7" to its right. The tens digit can only be 1 or 2 because of the range check
    // above.
    auto* tens = digit(number < 20 ? 1 : 2);
    auto* ones = digit(number % 10);
    if (tens) {
        tens->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        tens->setPosition(point);
        node->addChild(tens);
    }
    if (ones) {
        ones->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        ones->setPosition(point);
        node->addChild(ones);
    }
}

// ---- building -------------------------------------------------------------------------------

engine::Scene* TrainingScene::createScene() {
    TrainingScene* screen = create();
    if (!screen) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    return scene;
}

TrainingScene* TrainingScene::create() {
    return engine::createRef(new TrainingScene(),
                             [](TrainingScene* screen) { return screen->init(); });
}

TrainingScene::~TrainingScene() = default;

bool TrainingScene::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    // The sheets come first because the buttons and sprites made further down are looked up by
    // frame name.
    PopupParts::loadSheets({"Training", "Pvp", "Buttons", "SharedPopup", "CommonAssets"});
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setContentSize(visible);

    _background =
        engine::SkeletonAnimation::createWithJsonFile(kBackgroundSkeleton, kBackgroundAtlas);
    if (!_background) {
        return false;
    }
    _background->setContentSize(kRoomSize);
    _background->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // This works out as x 240 and y at half the visible height, so the room is centred vertically
    // and a shorter screen cuts it evenly at top and bottom. For a visible height of 320, y is 180
    // - (360 - 320) / 2 = 160.
    _background->setPosition(engine::Vec2(kRoomSize.width / 2, kRoomSize.height / 2) -
                             engine::Vec2(0, (kRoomSize.height - visible.height) / 2));
    _background->update(kBackgroundWarmUp);
    addChild(_background);
    // On a first visit the room id is 0, which leaves the room bare. onEnter then asks for a room,
    // and the reply draws it.
    updateBackground(trainingGym()->getCurrentRoomId());

    if (!createButtons()) {
        return false;
    }
    RoosterSystem* roosters = RoosterSystem::getInstance();
    // If no rooster is current, the system is told to pick one and is asked again. Still having
    // none fails init, and createScene then returns null. createButtons has already run by now, so
    // the label code it calls has to work without a rooster.
    _rooster = roosters->getCurrentRoosterData();
    if (!_rooster) {
        roosters->setForceCurrentRooster();
        _rooster = roosters->getCurrentRoosterData();
    }
    if (!_rooster) {
        return false;
    }
    auto* chooserHolder = engine::Node::create();
    chooserHolder->setPosition(
        engine::Vec2(kChooserPosition.x, visible.height - kChooserPosition.y));
    addChild(chooserHolder);
    ScreenOpeners::get().simpleRoosterChooser(chooserHolder, _rooster->getRace(),
                                              [this](int race) { roosterCallback(race); });
    // The skeleton has to exist before updateScene, and it is left in the idle animation. That
    // matters for a training already running, since playRoosterTrainAnimation starts an exercise
    // only from the idle or the end animation.
    if (!setRoosterNode()) {
        return false;
    }
    updateScene();
    schedule([this](float dt) { oneSecondUpdate(dt); }, 1.0f, kOneSecondKey);
    // Pattern training depends on a config switch; with the switch off no button is made and init
    // still succeeds.
    if (GameConfigs::getInstance()->getConfigQuietly(kPatternTrainingSwitch).asBool() &&
        !createPatternTraining()) {
        return false;
    }
    AnalyticsWrapper::trackEvent(kTrainingPageViewEvent);
    return true;
}

bool TrainingScene::createButtons() {
    _trainButton = engine::ui::Button::create(kTrainingTrainFrame, "", "", TextureResType::PLIST);
    _claimButton = engine::ui::Button::create(kTrainingClaimFrame, "", "", TextureResType::PLIST);
    _gemIcon = engine::Sprite::createWithSpriteFrameName(kTrainingGemFrame);
    _timeBox = engine::Sprite::createWithSpriteFrameName(kTrainingTimeBoxFrame);
    if (!_trainButton || !_claimButton || !_gemIcon || !_timeBox) {
        return false;
    }
    _trainButton->setPosition(kTrainingTrainPosition);
    _trainButton->setScale(kTrainScale);
    _trainButton->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { trainCallback(sender, type); });
    addChild(_trainButton);
    _roomNumber = engine::Node::create();
    _trainButton->addChild(_roomNumber);
    drawRoomNumber();

    _claimButton->setPosition(kTrainingClaimPosition);
    _claimButton->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { claimCallback(sender, type); });
    addChild(_claimButton);
    const engine::Size claimSize = _claimButton->getContentSize();
    _claimCaption = gdLabel::create("", kClaimFontSize,
                                    engine::Size(claimSize.width, claimSize.height - kCaptionInset),
                                    engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
                                    LabelStyle::FirstOutlineShadow);
    _priceLabel = gdLabel::create("0", kClaimFontSize, LabelStyle::FirstOutlineShadow);
    if (!_claimCaption || !_priceLabel) {
        return false;
    }
    _claimCaption->setPosition(engine::Vec2(claimSize.width / 2, claimSize.height / 2));
    _claimButton->addChild(_claimCaption);
    _priceLabel->setPosition(kPricePosition);
    _claimButton->addChild(_priceLabel);
    _gemIcon->setScale(kTrainingGemScale);
    _gemIcon->setPosition(kGemPosition);
    _claimButton->addChild(_gemIcon);
    // The label can be set only now, because setTrainClaimButtonLabel touches the caption, the
    // price label and the gem icon without checking them.
    setTrainClaimButtonLabel(kClaimKey);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    _timeBox->setPosition(engine::Vec2(visible.width / 2, visible.height / 2 + kTimeBoxRise));
    addChild(_timeBox);
    _timeLabel = gdLabel::create("", kTimeFontSize, LabelStyle::FirstOutlineShadow);
    if (!_timeLabel) {
        return false;
    }
    _timeLabel->setColor(kTimeColour);
    _timeLabel->setPosition(kTimeLabelPosition);
    _timeBox->addChild(_timeLabel);
    // The time stays hidden until updateScene finds a running training. oneSecondUpdate takes the
    // label's visibility as the sign that there is something to count down.
    _timeBox->setVisible(false);
    _timeLabel->setVisible(false);
    return true;
}

bool TrainingScene::createPatternTraining() {
    _patternButton = engine::ui::Button::create(kPatternFrame, "", "", TextureResType::PLIST);
    if (!_patternButton) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    _patternButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
    _patternButton->setPosition(engine::Vec2(visible.width / 2, kPatternBottom));
    _patternButton->setScale(kPatternScale);
    _patternButton->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        patternTrainingCallback(sender, type);
    });
    addChild(_patternButton);
    if (!PopupParts::addCentredLabel(_patternButton, GameHelpers::getLocalString(kPatternKey),
                                     kClaimFontSize)) {
        return false;
    }
    ScreenOpeners::get().hintButton(_patternButton, this, kPatternTutorialStep,
                                    kPatternHintPosition);
    return true;
}

bool TrainingScene::setRoosterNode() {
    _holder = engine::Node::create();
    _skeleton = RoosterSkeleton::create(_rooster);
    if (!_skeleton) {
        return false;
    }
    _skeleton->setDirection(RoosterDirection::PlayerSide);
    _skeleton->setScale(1, false);
    _skeleton->toggleStandAnimation(true, false, engine::Color3B::WHITE, 1, false);
    _holder->addChild(_skeleton);
    _background->addChild(_holder);
    // The callback looks up _currentAnimation when the impact happens, so this one registration
    // serves whichever exercise is playing.
    _skeleton->setImpactCallback([this](int) {
        if (const char* tool = toolAnimationOf(_currentAnimation)) {
            // Track 2 keeps the tool's movement apart from the candles, which updateBackground
            // loops on tracks 0 and 1. The tool plays once per impact.
            _background->setAnimation(2, tool, false);
        }
    });
    playRoosterAnimation(kIdleAnimation);
    return true;
}

void TrainingScene::playRoosterAnimation(const std::string& name) {
    // An animation the skeleton lacks leaves the one playing, its place and name as they were.
    if (!_skeleton || !_holder || !_skeleton->setAnimation(0, name, true)) {
        return;
    }
    // The end animation keeps the place and scale of the exercise before it, so the rooster
    // finishes where it trained instead of jumping to another spot.
    if (name != kEndAnimation) {
        const Placement placement = placementOf(name);
        // The holder is a child of the background, so the centre is that of the 480 by 360 room,
        // not of the screen. "Gym-Punch" lands at 240 + 54.07 = 294.07 and 180 - 97.91 = 82.09.
        _holder->setPosition(engine::Vec2(kRoomSize.width / 2, kRoomSize.height / 2) +
                             placement.position);
        _holder->setScale(placement.scale);
    }
    _currentAnimation = name;
}

void TrainingScene::drawRoomNumber() {
    if (_roomNumber) {
        _roomNumber->removeAllChildren();
        setNumberOnNode(_roomNumber, trainingGym()->getCurrentRoomId(), kRoomNumberPosition);
    }
}

void TrainingScene::updateBackground(int level) {
    if (!_background) {
        return;
    }
    // The skeleton's slots are emptied first, including those kFurniture does not name. Without
    // this, pieces of the previous level would stay, because the loop below skips empty
    // attachments.
    for (engine::SkeletonSlot& slot : _background->getSlots()) {
        _background->setAttachment(slot.getName(), "");
    }
    for (const auto& [slot, attachment] : getFurniture(level)) {
        if (!attachment.empty()) {
            _background->setAttachment(slot, attachment);
        }
    }
    // The candles run on separate tracks so that from level 8 both can loop at once; below that
    // only the first one is started, from level 3.
    if (level >= 3 && level <= 9) {
        _background->setAnimation(0, "candle_1", true);
    }
    if (level >= 8 && level <= 9) {
        _background->setAnimation(1, "candle_2", true);
    }
}

// ---- state ----------------------------------------------------------------------------------

void TrainingScene::updateScene() {
    const TrainingState state = getTrainingState(_rooster);
    // Having no room outweighs the training state: the buttons and the time stay hidden even if
    // the rooster has an end time.
    if (!trainingGym()->isHaveRoom()) {
        _trainButton->setVisible(false);
        _claimButton->setVisible(false);
        _timeBox->setVisible(false);
        _timeLabel->setVisible(false);
    } else if (state == TrainingState::Running) {
        _trainButton->setVisible(true);
        _claimButton->setVisible(true);
        _timeBox->setVisible(true);
        _timeLabel->setVisible(true);
        setTrainClaimButtonLabel(kSkipKey);
        // Calling this again during a training is harmless, since an exercise already playing is
        // left alone.
        playRoosterTrainAnimation();
    } else if (state == TrainingState::Finished) {
        _trainButton->setVisible(true);
        _claimButton->setVisible(true);
        _timeBox->setVisible(false);
        _timeLabel->setVisible(false);
        setTrainClaimButtonLabel(kClaimKey);
        // The check keeps a refresh from starting the end animation over.
        if (_currentAnimation != kEndAnimation) {
            playRoosterAnimation(kEndAnimation);
        }
    } else {
        _trainButton->setVisible(true);
        _claimButton->setVisible(false);
        _timeBox->setVisible(false);
        _timeLabel->setVisible(false);
    }
    // This fills in the countdown at once instead of up to a second later. If the time has just
    // run out, oneSecondUpdate calls back into updateScene, but it hides the time label first, and
    // the finished state keeps it hidden, so the next call returns early and the two do not loop.
    oneSecondUpdate(0);
    drawRoomNumber();
}

void TrainingScene::oneSecondUpdate(float) {
    if (!_timeLabel || !_timeLabel->isVisible() || !_rooster) {
        return;
    }
    const int64_t remaining = _rooster->getEndTrainTime() - UserSystem::getInstance()->getNowTime();
    // The boundary has to match getTrainingState: 0 seconds left is still running and is shown,
    // while -1 is finished. If this turned over one second earlier, updateScene would find the
    // training running and show the countdown again.
    if (remaining < 0) {
        _timeBox->setVisible(false);
        _timeLabel->setVisible(false);
        if (_claimKey != kClaimKey) {
            setTrainClaimButtonLabel(kClaimKey);
        }
        updateScene();
        return;
    }
    _timeLabel->setString(GameHelpers::GetTimeFormattedShort(remaining));
    // The label is set anew on each tick because the gem price depends on the time left, and the
    // player's gems may have changed as well.
    setTrainClaimButtonLabel(kSkipKey);
}

void TrainingScene::setTrainClaimButtonLabel(const std::string& key) {
    const bool skip = key == kSkipKey;
    _claimCaption->setStringByKey(key);
    _claimCaption->setHorizontalAlignment(skip ? engine::TextHAlignment::LEFT
                                               : engine::TextHAlignment::CENTER);
    _gemIcon->setVisible(skip);
    _priceLabel->setVisible(skip);
    if (skip) {
        const int64_t price = getSkipPriceInGem();
        _priceLabel->setString(std::to_string(price));
        // Gems equal to the price are enough: with a price of 10, 10 gems show it in white and 9
        // in kShortColour. claimCallback compares the same way, so the colour tells beforehand
        // whether a tap would find too few gems.
        _priceLabel->setColor(UserSystem::getInstance()->getCurrency(Currency::Gem) < price
                                  ? kShortColour
                                  : engine::Color3B::WHITE);
    }
    // The key is remembered so that oneSecondUpdate can tell which of the two labels the button
    // carries.
    _claimKey = key;
}

int64_t TrainingScene::getSkipPriceInGem() const {
    if (!_rooster) {
        return 0;
    }
    // The cost is worked out from the time left now, so two calls a moment apart may differ.
    // claimCallback therefore stores the price it read and uses that one for the check and the
    // question.
    return UserSystem::getInstance()->getTrainSkipGemCost(_rooster->getEndTrainTime() -
                                                          UserSystem::getInstance()->getNowTime());
}

void TrainingScene::playRoosterTrainAnimation() {
    // An exercise is picked only from the idle or the end animation. Without this, each
    // updateScene during a training, such as one from refreshPopup, would roll a new exercise and
    // make the rooster jump.
    if (!_skeleton || !_background ||
        (_currentAnimation != kIdleAnimation && _currentAnimation != kEndAnimation)) {
        return;
    }
    const std::vector<std::string> names = getTrainAnimations(trainingGym()->getCurrentRoomId());
    const std::string& name =
        names[static_cast<size_t>(engine::Random::lrand48() % static_cast<long>(names.size()))];
    // The bow and the gun are used facing the other way, so the direction is set on each pick.
    // Leaving it alone would carry the last exercise's direction into the next.
    _skeleton->setDirection(name == "Gym-Arc" || name == "Gym-Gun" ? RoosterDirection::OpponentSide
                                                                   : RoosterDirection::PlayerSide);
    playRoosterAnimation(name);
}

// ---- roosters and armour --------------------------------------------------------------------

void TrainingScene::dressShownRooster() {
    if (!_rooster) {
        return;
    }
    const RoosterData::AssignedItems& items = _rooster->getAssignedItems();
    // The rooster's own items are copied before the gym armour goes on, because restoreArmor needs
    // them to undo it. The copy is made even when the rooster is not training.
    trainingGym()->clonePlayerArmorItems(std::vector<int>(items.begin(), items.end()));
    if (isRoosterInTraining(_rooster)) {
        _rooster->setGymArmor(trainingGym()->getCurrentRoomId());
    }
}

void TrainingScene::restoreArmor() {
    // An empty list means nothing was set aside, and the rooster is then left as it is.
    if (_rooster && !trainingGym()->getPlayerArmorItems().empty()) {
        _rooster->clearGymArmor(trainingGym()->getPlayerArmorItems());
    }
}

void TrainingScene::roosterCallback(int race) {
    if (race < 1 || race > 4 || (_rooster && _rooster->getRace() == race)) {
        return;
    }
    // The old rooster gets its items back while _rooster still points to it, and the list is
    // emptied afterwards so that its items cannot end up on the next one. dressShownRooster fills
    // the list again for the chosen rooster.
    restoreArmor();
    trainingGym()->clearPlayerArmorItems();
    RoosterSystem* roosters = RoosterSystem::getInstance();
    RoosterData* chosen = roosters->getRoosterDataByRace(race);
    if (!chosen) {
        return;
    }
    _rooster = chosen;
    roosters->setCurrentRooster(chosen->getId());
    if (_skeleton && _skeleton->changeRoosterData(chosen)) {
        // The direction is put back because the previous rooster may have been turned round for
        // the bow or the gun.
        _skeleton->setDirection(RoosterDirection::PlayerSide);
        _skeleton->setScale(1, false);
    }
    dressShownRooster();
    // The old name is dropped and the idle animation started before updateScene. If the former
    // exercise's name were still there, playRoosterTrainAnimation would take the new rooster to be
    // exercising already.
    _currentAnimation.clear();
    playRoosterAnimation(kIdleAnimation);
    updateScene();
}

// ---- taps -----------------------------------------------------------------------------------

void TrainingScene::trainCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !_rooster) {
        return;
    }
    const int64_t end = _rooster->getEndTrainTime();
    // A finished training that has not been claimed still counts as in training, since its end
    // time is not 0.
    const bool inTraining = end >= UserSystem::getInstance()->getNowTime() || end != 0;
    pushPopup(
        TrainingPanel::create(_rooster, _rooster->getId(), _rooster->getTickets(), inTraining));
}

void TrainingScene::claimCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !_rooster) {
        return;
    }
    UserSystem* user = UserSystem::getInstance();
    // Once the end time has passed the claim is free and sent at once. The stored price is reset
    // because the reply uses it to tell a skip from a plain claim, and an earlier skip may have
    // left a value there.
    if (_rooster->getEndTrainTime() < user->getNowTime()) {
        _skipPrice = 0;
        sendClaim(false);
        return;
    }
    _skipPrice = getSkipPriceInGem();
    // A price of 0 or less while the training still runs does nothing; the next tap after the end
    // goes through the free path above.
    if (_skipPrice <= 0) {
        return;
    }
    if (user->getCurrency(Currency::Gem) < _skipPrice) {
        ScreenOpener<LayerExtension*, int, std::function<void(engine::Ref*)>, engine::Ref*>&
            pleaseBuy = ScreenOpeners::get().pleaseBuyPopup;
        // The purchase popup is an opener that may not be set; a plain error message takes its
        // place then.
        if (!pleaseBuy.isSet()) {
            CoreHooks::get().showError(GameHelpers::getLocalString(kNoGemsKey));
            return;
        }
        // A gem purchase there taps the claim again.
        pleaseBuy(
            this, kGemShortfall,
            [this](engine::Ref* tapped) { claimCallback(tapped, Widget::TouchEventType::ENDED); },
            sender);
        return;
    }
    auto* box = MessageBoxPopup::create(
        GameHelpers::getLocalString(kSkipTitleKey),
        GameHelpers::formatLocalized(GameHelpers::getLocalString(kSkipTextKey), _skipPrice),
        MessageBoxPopup::selector(this, &TrainingScene::confirmSkip),
        MessageBoxPopup::selector(this, &TrainingScene::closeSkipBox), ButtonType::Positive,
        ButtonType::Negative, {}, LabelStyle::FirstOutlineShadow);
    if (box) {
        // Any earlier question is removed before the new box gets the same tag, so closeSkipBox
        // has one box to find.
        closeSkipBox();
        box->setTag(kSkipBoxTag);
        pushPopup(box);
    }
}

void TrainingScene::confirmSkip(engine::Ref*) {
    if (_rooster) {
        // The reminder is found by name, built from the shared format and the rooster's race: race
        // 2 gives "TRAINING_PUSHNOTI_2". It would otherwise announce the end of a training that
        // has been skipped.
        LocalNotification::getInstance()->cancelNotif(
            GameHelpers::formatLocalized(TrainingPanel::kNotificationFormat, _rooster->getRace()));
    }
    sendClaim(true);
}

void TrainingScene::closeSkipBox(engine::Ref*) {
    removeChildByTag(kSkipBoxTag);
}

void TrainingScene::patternTrainingCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED) {
        ScreenOpeners::get().fightSceneLoader(kPatternTrainingGameType,
                                              RoosterSystem::getInstance()->getCurrentRoosterId());
    }
}

void TrainingScene::sendClaim(bool instant) {
    if (!_rooster) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("roosterId", _rooster->getId(), allocator);
    // The flag travels as the text "true" or "false", not as a JSON boolean. StringRef keeps a
    // pointer instead of copying, which is fine here because both texts are literals.
    body.AddMember("instant", rapidjson::StringRef(instant ? "true" : "false"), allocator);
    sendRequest(kClaimApi, body, true);
}

// ---- replies --------------------------------------------------------------------------------

void TrainingScene::sendRequestSuccedded(const std::string& apiName,
                                         const rapidjson::Value& reply) {
    const rapidjson::Value* data = member(reply, "data");
    if (apiName == kClaimApi) {
        showFlash();
        // The idle animation has to be started here, because updateScene changes no animation when
        // the rooster is not training.
        if (_currentAnimation != kIdleAnimation) {
            playRoosterAnimation(kIdleAnimation);
        }
        // _skipPrice still holds what claimCallback set for this claim: 0 for a free one, the gem
        // price for a skip.
        AnalyticsWrapper::trackEvent(_skipPrice != 0 ? kTrainingSkipEvent : kClaimEvent);
        if (_rooster && data) {
            claimReplied(*data);
        }
        // The training is over, so the rooster takes its own items back. This happens even when
        // the reply carries no data.
        restoreArmor();
    } else if (apiName == kBuildApi && data) {
        if (const std::optional<int> roomId = TrainingSystem::readBuiltRoomId(*data)) {
            trainingGym()->setCurrentRoomId(*roomId);
            // Experience counts within a room, so a newly built room starts from 0.
            trainingGym()->setTrainingRoomXp(0);
            drawRoomNumber();
            updateBackground(*roomId);
            updateScene();
            // Room 1 is the first room a player gets, not a step up, so it brings no level-up
            // popup.
            if (*roomId > 1) {
                pushPopup(TrainingLevelupPopup::create());
            }
        }
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void TrainingScene::claimReplied(const rapidjson::Value& data) {
    // The system may hold this race's rooster as another object than the one shown. Both are
    // written below so they agree; if they are the same object, it simply gets the same values
    // twice.
    RoosterData* stored = RoosterSystem::getInstance()->getRoosterDataByRace(_rooster->getRace());
    if (const rapidjson::Value* info = member(data, "roosterTrainInfo"); info && info->IsArray()) {
        // [attack, defence and chance boosts, end time, durability, tickets]; missing trailing
        // entries count as 0, and fewer than three boosts as none.
        std::array<int64_t, 6> values{};
        if (info->Size() >= 3) {
            for (rapidjson::SizeType i = 0; i < info->Size() && i < values.size(); ++i) {
                // An entry that gives no number counts as 0, and entries past the sixth are
                // ignored. A reply of [5, 3, 2] thus sets boosts 5, 3 and 2 and writes 0 for the
                // end time, durability and tickets.
                values[i] = OutsideNumber::clamped<int64_t>((*info)[i]).value_or(0);
            }
        }
        for (RoosterData* rooster : {_rooster, stored}) {
            if (!rooster) {
                continue;
            }
            // The boosts map onto stats by position: attack to Strength, defence to Charisma and
            // chance to Agility.
            rooster->setRoosterTrainingStat(RoosterStat::Strength,
                                            OutsideNumber::clamp<int>(values[0]));
            rooster->setRoosterTrainingStat(RoosterStat::Charisma,
                                            OutsideNumber::clamp<int>(values[1]));
            rooster->setRoosterTrainingStat(RoosterStat::Agility,
                                            OutsideNumber::clamp<int>(values[2]));
            rooster->setEndTrainTime(values[3]);
            rooster->setDurability(OutsideNumber::clamp<int>(values[4]));
            rooster->setTickets(OutsideNumber::clamp<int>(values[5]));
        }
    }
    // The room id and the experience are each optional; one that is absent or not an int leaves
    // the stored value alone.
    if (const rapidjson::Value* roomId = member(data, "trainingRoomId");
        roomId && roomId->IsInt()) {
        trainingGym()->setCurrentRoomId(roomId->GetInt());
    }
    if (const rapidjson::Value* xp = member(data, "xp"); xp && xp->IsInt()) {
        trainingGym()->setTrainingRoomXp(xp->GetInt());
    }
    UserSystem::getInstance()->updateWallet(data, EGAItemTypes::skipTIME, EGAItemId::trainingTime,
                                            true);
    // A claim closes the training whatever end time the array held, and even if the reply had no
    // array. It has to come before updateScene, which would otherwise find the training still
    // running or finished and show the claim button again.
    for (RoosterData* rooster : {_rooster, stored}) {
        if (rooster) {
            rooster->setEndTrainTime(0);
        }
    }
    closeSkipBox();
    updateScene();
}

void TrainingScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                      const rapidjson::Value& reply) {
    if (apiName == kBuildApi) {
        // Without a room there is no trainingGym to show.
        pop();
    } else if (apiName == kClaimApi) {
        // The question is closed on failure too, and since the end time was not touched, the
        // player can tap the button again.
        closeSkipBox();
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

void TrainingScene::showFlash() {
    // A flash still fading from an earlier claim is taken away first, so two never lie over each
    // other.
    if (_flash) {
        _flash->removeFromParent();
        _flash = nullptr;
    }
    _flash = engine::Sprite::createWithSpriteFrameName(kFlashFrame);
    if (!_flash) {
        return;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    _flash->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    _flash->setScale(kFlashScale);
    addChild(_flash, kFlashZOrder);
    engine::Sprite* flash = _flash;
    _flash->runAction(engine::Sequence::create(engine::FadeOut::create(kFlashSeconds),
                                               engine::CallFunc::create([this, flash] {
                                                   // The pointer is cleared only if it still names this
                                                   // sprite. A later flash may have taken its place by
                                                   // then, and clearing that one would leave showFlash
                                                   // unable to remove it.
                                                   if (_flash == flash) {
                                                       _flash = nullptr;
                                                   }
                                                   flash->removeFromParent();
                                               })));
}

// ---- life -----------------------------------------------------------------------------------

void TrainingScene::refreshPopup() {
    LayerExtension::refreshPopup();
    // The room may have changed while a popup was open, so the furniture is redrawn along with the
    // buttons.
    updateBackground(trainingGym()->getCurrentRoomId());
    updateScene();
}

void TrainingScene::onEnter() {
    LayerExtension::onEnter();
    ScreenOpeners::get().topBar(this, true, false, true);
    // Room 0 means the player has none yet, so the first one is asked for with an empty body.
    // Until the reply arrives, updateScene goes by isHaveRoom.
    if (trainingGym()->getCurrentRoomId() == 0) {
        rapidjson::Document body(rapidjson::kObjectType);
        sendRequest(kBuildApi, body, true);
    }
    dressShownRooster();
    // Leaving stops the countdown; it runs again when the screen comes back.
    if (!isScheduled(kOneSecondKey)) {
        schedule([this](float dt) { oneSecondUpdate(dt); }, 1.0f, kOneSecondKey);
    }
}

void TrainingScene::onExit() {
    // The items go back before the list is cleared, because restoreArmor reads that list and does
    // nothing when it is empty. In the other order the rooster would keep the gym armour after the
    // screen is gone.
    restoreArmor();
    trainingGym()->clearPlayerArmorItems();
    unschedule(kOneSecondKey);
    LayerExtension::onExit();
}

}  // namespace Galdora
