/*
 * Shows one rooster at a time, owned or not yet owned, with its skeleton, level details, training
 * countdown and bottom panel, and rebuilds these when another race is chosen. Editing runs on a
 * working copy: a side panel changes the copy while the skeleton draws it, and the done callback
 * either sends the copy's items to the server or binds everything back to the shown rooster.
 * Replies come in through one handler that picks a method by request name and updates the stored
 * data. During the tutorial the same screen also limits leaving and leads through its steps.
 */
#include "game/roosters/barracks/inventory_scene.h"

#include <array>
#include <string>
#include <utility>

#include "engine/runtime/director.h"
#include "engine/ui/bars.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/barracks/customize_panel.h"
#include "game/roosters/barracks/inventory_panel.h"
#include "game/roosters/equip_request.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/training_system.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;
using engine::ui::Widget;
using Code = InventoryBottomPanel;

constexpr const char* kInventoryBackgroundFrame = "IS_Background.png";
constexpr const char* kLevelBackFrame = "IS_LevelBarBack.png";
constexpr const char* kLevelMiddleFrame = "IS_LevelBarMiddle.png";
constexpr const char* kLevelFrontFrame = "IS_LevelBarFront.png";
constexpr const char* kTrainingIconFrame = "IS_Training.png";
constexpr const char* kInventoryCreateFrame = "IS_Button.png";

constexpr const char* kLevelKey = "INV_LEVEL";
constexpr const char* kInventoryCreateKey = "INV_CREATE";
constexpr const char* kInventorySkipTitleKey = "TR_GEM_SKIP_TITLE";
// The text behind this key is formatted with one value, the gem price.
constexpr const char* kSkipMessageKey = "TR_GEM_SKIP_MSG";

// These names are used twice, to send a request and to pick its handler in sendRequestSuccedded,
// so both sides must keep using the same constant.
constexpr const char* kDefaultRoosterApi = "game_defaultrooster";
constexpr const char* kTrainClaimApi = "train_claim";

// The inventory tab each item slot of the bottom panel opens, from its weapon slot on.
constexpr std::array<int, Code::kConsumableTag - Code::kWeaponTag + 1> kSlotTabs = {
    InventoryPanel::Weapon, InventoryPanel::Helmet, InventoryPanel::Armor, InventoryPanel::Shield,
    InventoryPanel::Consumable};

constexpr const char* kOpenSound = "Fight/inventory_open";
constexpr const char* kInventoryIdleAnimation = "Idle";
constexpr const char* kOpeningAnimation = "Opening";

const engine::Vec2 kInventoryChooserPosition(70.02f, 227.11f);
constexpr float kHolderY = 132;
const engine::Size kTouchAreaSize(160, 140);
const engine::Vec2 kTouchAreaPosition(-80, 0);
// The name, level and level bar positions below are relative to the details node placed here, so
// moving this one moves them together.
const engine::Vec2 kDetailsPosition(212.75f, 96.02f);
const engine::Vec2 kInventoryNamePosition(10, 16.16f);
constexpr float kInventoryNameSize = 11;
const engine::Vec2 kInventoryLevelTextPosition(-10.32f, 16.16f);
constexpr float kInventoryLevelTextSize = 9;
const engine::Vec2 kLevelNumberPosition(-10.32f, 3.04f);
constexpr float kLevelNumberSize = 12;
const engine::Color3B kInventoryLevelColor(250, 120, 8);
const engine::Vec2 kLevelBarPosition(54.02f, 5.0f);
const engine::Vec2 kTrainingOffset(0, 80);
constexpr float kTrainingSize = 11;
const engine::Color3B kTrainingColor(164, 190, 227);
const engine::Vec2 kTrainingIconPosition(-16.49f, 8.12f);
// Counted from the bottom edge of the visible area, not of the background; setBottomPanel does the
// conversion. kCreateButtonRise is measured the same way.
constexpr float kInventoryBottomPanelY = 20.31f;
constexpr float kHintLift = 12;
constexpr float kCreateButtonX = 60.5f;
constexpr float kCreateButtonRise = 53.67f;
constexpr float kInventoryCreateTitleSize = 9;
// The remaining training time when there is none to count.
constexpr int64_t kNoTraining = -100;

}  // namespace

// ---- building -------------------------------------------------------------------------------

engine::Scene* InventoryScene::createScene() {
    // The scene is returned even when the screen could not be made, and is then empty; the result
    // is null only when the scene itself is.
    engine::Scene* scene = engine::Scene::create();
    if (scene) {
        if (InventoryScene* screen = create()) {
            scene->addChild(screen);
        }
    }
    return scene;
}

InventoryScene* InventoryScene::create() {
    return engine::createRef(new InventoryScene(), [](InventoryScene* s) { return s->init(); });
}

// The order matters. The holder and the training label are placed by the background's size, and
// roosterCallback uses the holder, the label and the chooser, so all of them must exist before the
// first rooster is shown.
bool InventoryScene::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    setTouchMode(ClaimNoTouches);

    GameHelpers::addLocalizedSpriteFrames(kSheet);
    _background = engine::Sprite::createWithSpriteFrameName(kInventoryBackgroundFrame);
    _chooser = InventoryChooseRooster::create([this](Race race) { roosterCallback(race); },
                                              [this] { roosterCustomizeCallback(); });
    // The two init calls come last in the condition because both add their nodes to _background;
    // the short circuit keeps them from running without one.
    if (!_background || !_chooser || !initRoosterHolder() || !initTrainingLabel()) {
        return false;
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _background->setPosition(director->getVisibleOrigin() +
                             engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(_background);
    _chooser->setPosition(kInventoryChooserPosition);
    _background->addChild(_chooser);

    // Without a current rooster the first race is shown, which may well be one the player does not
    // own; roosterCallback then makes a placeholder for it.
    const RoosterData* current = RoosterSystem::getInstance()->getCurrentRoosterData();
    const Race race = current ? current->getRace() : InventoryChooseRooster::kFirstRace;
    roosterCallback(race);
    _chooser->setSelectedGlow(race);

    // The tick runs for as long as the screen does, whether or not anything trains;
    // setTrainingTimer only changes the number that it counts down.
    schedule([this](float) { oneSecondUpdate(); }, 1.0f, kTimerKey);

    _hintHolder = engine::Node::create();
    if (!_hintHolder) {
        return false;
    }
    addChild(_hintHolder, 0);
    // The bottom panel was made by roosterCallback above and can still be null; the hint holder
    // then stays at its default height.
    if (_bottomPanel) {
        _hintHolder->setPositionY(_bottomPanel->getBackgroundSize().height - kHintLift);
    }
    ScreenOpeners::get().hintButton(_hintHolder, this, kHintStep, kHintPosition);
    return true;
}

// Touching the rooster takes the same path as touching the weapon slot, so the checks for the
// tutorial, an open side panel and a placeholder apply here too.
bool InventoryScene::initRoosterHolder() {
    _roosterHolder = engine::Node::create();
    _touchArea = engine::ui::Layout::create();
    if (!_roosterHolder || !_touchArea) {
        return false;
    }
    _roosterHolder->setPosition(engine::Vec2(_background->getContentSize().width / 2, kHolderY));
    _background->addChild(_roosterHolder);
    _touchArea->setContentSize(kTouchAreaSize);
    _touchArea->setPosition(kTouchAreaPosition);
    _touchArea->setTouchEnabled(true);
    _touchArea->addTouchEventListener(PopupParts::onTouchEnded(
        [this] { inventoryBottomPanelCallback(InventoryBottomPanel::kWeaponTag); }));
    _roosterHolder->addChild(_touchArea);
    return true;
}

// The icon is a child of the label, so hiding the label hides both. The label starts hidden and is
// first shown by a tick of oneSecondUpdate.
bool InventoryScene::initTrainingLabel() {
    _trainingLabel = gdLabel::create("", kTrainingSize, LabelStyle::FirstPlain);
    auto* icon = engine::Sprite::createWithSpriteFrameName(kTrainingIconFrame);
    if (!_trainingLabel || !icon) {
        return false;
    }
    _trainingLabel->setColor(kTrainingColor);
    _trainingLabel->setPosition(centreOf(_background) + kTrainingOffset);
    _trainingLabel->setVisible(false);
    icon->setPosition(kTrainingIconPosition);
    _trainingLabel->addChild(icon);
    _background->addChild(_trainingLabel);
    return true;
}

// ---- the shown rooster ----------------------------------------------------------------------

void InventoryScene::roosterCallback(Race race) {
    // A race out of range or already on show changes nothing. To force a rebuild for the same
    // race, _shownRooster must first be set to null, as inventoryBaseCloseCallback does after a
    // rooster is created.
    if (race < InventoryChooseRooster::kFirstRace || race > InventoryChooseRooster::kLastRace ||
        (_shownRooster && _shownRooster->getRace() == race)) {
        return;
    }
    RoosterSystem* roosters = RoosterSystem::getInstance();
    // An owned rooster also becomes the current one in RoosterSystem, so it is the one init picks
    // next time. A placeholder is held by this screen alone and never becomes current.
    if (RoosterData* owned = roosters->getRoosterDataByRace(race)) {
        _shownRooster = owned;
        roosters->setCurrentRooster(owned->getId());
        showSkeleton(owned, false);
    } else {
        auto placeholder = std::make_unique<RoosterData>();
        placeholder->initWithRace(race);
        // The old placeholder goes only once nothing draws it.
        showSkeleton(placeholder.get(), true);
        _placeholder = std::move(placeholder);
        _shownRooster = _placeholder.get();
    }
    // These three read _shownRooster and isPlaceholderShown, so they must run after both pointers
    // are set above.
    setRoosterDetails();
    setTrainingTimer();
    setBottomPanel();
    // showSkeleton has already started the idle loop; this replaces it with the opening played
    // once, and queues the idle loop behind it.
    if (_skeleton) {
        _skeleton->setAnimation(0, kOpeningAnimation, false);
        _skeleton->addAnimation(0, kInventoryIdleAnimation, true);
    }
}

// The old skeleton is always removed first, so when the new one cannot be made _skeleton is null
// and nothing is drawn. That is why the other methods test it before use.
void InventoryScene::showSkeleton(RoosterData* rooster, bool silhouette) {
    if (_skeleton) {
        _skeleton->removeFromParent();
        _skeleton = nullptr;
    }
    _skeleton = RoosterSkeleton::create(rooster);
    if (!_skeleton) {
        return;
    }
    _skeleton->setDirection(RoosterDirection::PlayerSide);
    _skeleton->setAnimation(0, kInventoryIdleAnimation, true);
    // Black turns the skeleton into a silhouette, the look of a race the player does not own yet.
    if (silhouette && _skeleton->getSkeleton()) {
        _skeleton->getSkeleton()->setColor(engine::Color3B::BLACK);
    }
    _roosterHolder->addChild(_skeleton);
}

// Compares pointers, not races. _placeholder is kept after the player moves on to an owned
// rooster, so its mere existence does not mean it is shown; the first test keeps two null pointers
// from counting as a match.
bool InventoryScene::isPlaceholderShown() const {
    return _shownRooster && _shownRooster == _placeholder.get();
}

// Rebuilds the block from nothing. _details stays null for a placeholder or when a part cannot be
// made, and startTutorials relies on that to tell whether there is a level to point at.
void InventoryScene::setRoosterDetails() {
    if (_details) {
        _details->removeFromParent();
        _details = nullptr;
    }
    if (!_shownRooster || isPlaceholderShown()) {
        return;
    }
    auto* details = engine::Node::create();
    gdLabel* name =
        gdLabel::create(_shownRooster->getName(), kInventoryNameSize, LabelStyle::FirstPlain);
    gdLabel* levelText =
        gdLabel::createByKey(kLevelKey, kInventoryLevelTextSize, LabelStyle::FirstPlain);
    gdLabel* level = gdLabel::create(std::to_string(_shownRooster->getLevel()), kLevelNumberSize,
                                     LabelStyle::FirstPlain);
    auto* back = engine::Sprite::createWithSpriteFrameName(kLevelBackFrame);
    auto* bar = engine::ui::LoadingBar::create(kLevelMiddleFrame, TextureResType::PLIST);
    auto* front = engine::Sprite::createWithSpriteFrameName(kLevelFrontFrame);
    // Nothing is attached to the background until every part exists, so a half-built block is
    // never shown.
    if (!details || !name || !levelText || !level || !back || !bar || !front) {
        return;
    }
    details->setPosition(kDetailsPosition);
    name->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    name->setPosition(kInventoryNamePosition);
    details->addChild(name);
    // This name and "level" below are how startTutorials finds the two labels to highlight; change
    // them in both places.
    levelText->setName("level_text");
    levelText->setColor(kInventoryLevelColor);
    levelText->setPosition(kInventoryLevelTextPosition);
    details->addChild(levelText);
    level->setName("level");
    level->setColor(kInventoryLevelColor);
    level->setPosition(kLevelNumberPosition);
    details->addChild(level);
    back->setPosition(kLevelBarPosition);
    details->addChild(back);
    bar->setDirection(engine::ui::LoadingBar::Direction::LEFT);
    bar->setPosition(centreOf(back));
    // The bar shows progress within the current level: 150 xp of 200 needed gives 75. The cast
    // comes before the division, as whole numbers would give 0 until the level is full, and a need
    // of 0 or less leaves the bar empty instead of dividing by it.
    const int needed = RoosterSystem::getInstance()->getRoosterLevelXp(_shownRooster->getLevel());
    bar->setPercent(needed > 0 ? static_cast<float>(_shownRooster->getXp()) / needed * 100 : 0);
    back->addChild(bar);
    front->setPosition(centreOf(back));
    back->addChild(front);
    _details = details;
    _background->addChild(_details);
}

// Made anew on each call, because the panel type is fixed when it is created and depends on
// whether a placeholder is shown.
void InventoryScene::setBottomPanel() {
    if (_bottomPanel) {
        _bottomPanel->removeFromParent();
        _bottomPanel = nullptr;
    }
    if (!_shownRooster) {
        return;
    }
    const auto type = isPlaceholderShown() ? InventoryBottomPanel::PanelType::NewRooster
                                           : InventoryBottomPanel::PanelType::OwnedRooster;
    _bottomPanel = InventoryBottomPanel::create(
        type, _shownRooster, [this](int code) { inventoryBottomPanelCallback(code); }, kGameType);
    if (_bottomPanel) {
        // Measured from the visible area's bottom, as the tutorial's create button is: the
        // background, centred on the view, is taller than a 16:9 view.
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        // Half the background's height minus half the view's is where the view's bottom edge lies
        // within the background. With a background 400 high and a view of 320, that is 40, and the
        // panel goes to 60.31.
        _bottomPanel->setPosition(
            engine::Vec2(visible.width / 2, _background->getContentSize().height / 2 -
                                                visible.height / 2 + kInventoryBottomPanelY));
        _background->addChild(_bottomPanel);
    }
}

// Takes the skeleton and the bottom panel off the working copy and back to the shown rooster. It
// runs when editing ends without a request, and after an equip request whether it succeeded or
// failed.
void InventoryScene::rebindShownRooster() {
    if (_skeleton && _shownRooster) {
        _skeleton->changeRoosterData(_shownRooster);
        // The direction is set again after each change of rooster data, here and in the side panel
        // methods.
        _skeleton->setDirection(RoosterDirection::PlayerSide);
    }
    if (_bottomPanel) {
        _bottomPanel->changeRoosterData(_shownRooster);
    }
}

// ---- training timer -------------------------------------------------------------------------

void InventoryScene::setTrainingTimer() {
    // Starting from a negative value means that every early way out leaves a timer which the next
    // tick treats as no training.
    _remainingTime = kNoTraining;
    if (!_shownRooster || isPlaceholderShown()) {
        _trainingLabel->setVisible(false);
        return;
    }
    // Time is only counted when the player has a training room. An end time of 5000 at the time
    // 4880 gives 120; an end time already past gives a negative number, which hides the label on
    // the next tick.
    if (TrainingSystem::getInstance()->getCurrentRoomId() >= 1) {
        _remainingTime = OutsideNumber::subtract(_shownRooster->getEndTrainTime(),
                                                 UserSystem::getInstance()->getNowTime());
    }
}

// Subtracts before showing, so a timer set to 120 first appears as 119. At exactly 0 the label is
// left as it was, and the tick after that, at -1, hides it. With no training the number just goes
// further below zero.
void InventoryScene::oneSecondUpdate() {
    _remainingTime = OutsideNumber::subtract(_remainingTime, 1);
    if (_remainingTime >= 1) {
        _trainingLabel->setVisible(true);
        _trainingLabel->setString(GameHelpers::GetTimeFormattedShort(_remainingTime));
    } else if (_remainingTime < 0) {
        _trainingLabel->setVisible(false);
    }
}

// ---- touches --------------------------------------------------------------------------------

void InventoryScene::inventoryBottomPanelCallback(int code) {
    // The item slots have consecutive codes, from the weapon's to the consumable's, so one range
    // test covers them all and the rest go to the switch.
    if (code >= Code::kWeaponTag && code <= Code::kConsumableTag) {
        // In the tutorial any slot leads to the weapon tab, and the running step is closed before
        // the panel opens.
        if (inTutorial()) {
            ScreenOpeners::get().closeTutorialNow();
            openInventory(InventoryPanel::Weapon);
            return;
        }
        // The code's distance from the weapon tag is the index: the weapon slot gives index 0 and
        // tab 3, the next slot gives index 1 and tab 0. A new slot tag inside the range needs its
        // own entry in kSlotTabs.
        openInventory(kSlotTabs[code - Code::kWeaponTag]);
        return;
    }
    switch (code) {
        case Code::kDefaultRoosterTag:
            sendDefaultRooster();
            break;
        case Code::kSkipTrainingTag:
            // A rooster whose training was claimed trains no more: nothing to claim.
            if (_shownRooster && _shownRooster->getEndTrainTime() > 0) {
                // True when the end time has passed: an end of 1000 at the time 1001 is claimed
                // for free, while at 900 there are 100 seconds left to pay for with gems.
                sendTrainClaim(_shownRooster->getEndTrainTime() <
                               UserSystem::getInstance()->getNowTime());
            }
            break;
        case Code::kCreateTag:
            openCustomize(true);
            if (inTutorial()) {
                ScreenOpeners::get().closeTutorial();
            }
            break;
        default:
            break;
    }
}

void InventoryScene::openInventory(int tab) {
    // A placeholder has no items to dress.
    if (_sidePanel || !_shownRooster || isPlaceholderShown()) {
        return;
    }
    // The panel gets a plain pointer to this copy, so the copy must live as long as the panel.
    // Replacing it is only possible because the test above rules out an open side panel.
    _workingCopy = std::make_unique<RoosterData>();
    _workingCopy->initWithRoosterData(_shownRooster);
    InventoryPanel* panel = InventoryPanel::create(
        tab, _workingCopy.get(),
        [this](bool itemPanel, bool newRooster) {
            inventoryBaseCloseCallback(itemPanel, newRooster);
        },
        [this](bool save) { inventoryBaseDoneCallback(save); },
        [this] { updateRoosterSelectedItemsCallback(); }, kGameType);
    if (!panel) {
        return;
    }
    SoundManager::playSound(kOpenSound);
    showSidePanel(panel);
    // The bottom panel follows the working copy, so that each equip made in the side panel shows
    // in its slots through updateRoosterSelectedItemsCallback before anything is saved.
    if (_bottomPanel) {
        _bottomPanel->changeRoosterData(_workingCopy.get());
    }
}

void InventoryScene::openCustomize(bool newRooster) {
    if (_sidePanel) {
        return;
    }
    // A rooster is created from the placeholder; only an owned one is edited.
    RoosterData* source = newRooster == isPlaceholderShown() ? _shownRooster : nullptr;
    // Source is null when the request and the shown rooster do not match: creating while an owned
    // rooster is shown, or editing while a placeholder is. Both end here without opening anything.
    if (!source) {
        return;
    }
    _workingCopy = std::make_unique<RoosterData>();
    _workingCopy->initWithRoosterData(source);
    CustomizePanel* panel = CustomizePanel::create(
        newRooster, _workingCopy.get(),
        [this](bool itemPanel, bool created) { inventoryBaseCloseCallback(itemPanel, created); },
        [this](bool save) { inventoryBaseDoneCallback(save); });
    if (!panel) {
        return;
    }
    showSidePanel(panel);
}

// Common to both side panels. _workingCopy must already be filled, as the skeleton is switched to
// it here and shows the edits from then on.
void InventoryScene::showSidePanel(InventoryBase* panel) {
    _sidePanel = panel;
    pushPopup(panel);
    panel->openThis();
    if (_skeleton) {
        _skeleton->changeRoosterData(_workingCopy.get());
        _skeleton->setDirection(RoosterDirection::PlayerSide);
    }
}

void InventoryScene::updateRoosterSelectedItemsCallback() {
    if (_bottomPanel) {
        _bottomPanel->updateRoosterSelectedItems();
    }
}

void InventoryScene::inventoryBaseDoneCallback(bool save) {
    if (_workingCopy && save) {
        // Compared with the rooster stored for the same race. A race without a stored rooster has
        // nothing to equip on, so it falls through to the rebinding below.
        const RoosterData* stored =
            RoosterSystem::getInstance()->getRoosterDataByRace(_workingCopy->getRace());
        if (stored && EquipRequest::isSendAssignItemsToRooster(*stored, *_workingCopy)) {
            // While the request is under way neither the skeleton nor the bottom panel is tied to
            // the working copy. The reply or the failure binds both to the shown rooster again.
            if (_skeleton) {
                _workingCopy->unbindWithSkeleton(_skeleton);
            }
            if (_bottomPanel) {
                _bottomPanel->changeRoosterData(nullptr);
            }
            sendAssignItemsToRooster();
            return;
        }
    }
    rebindShownRooster();
}

void InventoryScene::inventoryBaseCloseCallback(bool itemPanel, bool newRooster) {
    // For the item panel only _sidePanel is cleared; putting the skeleton back is the work of the
    // done callback. The customize panel's close is handled here, in three cases: created, not
    // created, and an owned rooster edited.
    if (!itemPanel && _skeleton && _shownRooster) {
        const Race race = _shownRooster->getRace();
        RoosterData* created =
            newRooster ? RoosterSystem::getInstance()->getRoosterDataByRace(race) : nullptr;
        if (created) {
            // Shown afresh as an owned rooster: skeleton, details, timer and bottom panel.
            _shownRooster = nullptr;
            roosterCallback(race);
            _chooser->setDetails();
            _chooser->setSelectedGlow(race);
        } else if (newRooster) {
            // Nothing was created, so the placeholder comes back and is coloured black again as a
            // silhouette.
            _skeleton->changeRoosterData(_shownRooster);
            if (_skeleton->getSkeleton()) {
                _skeleton->getSkeleton()->setColor(engine::Color3B::BLACK);
            }
        } else {
            _skeleton->changeRoosterData(_shownRooster);
        }
        // Tested again because roosterCallback may have replaced the skeleton, or failed to make
        // one.
        if (_skeleton) {
            _skeleton->setDirection(RoosterDirection::PlayerSide);
        }
    }
    // Once the player owns a rooster, the tutorial's last step here highlights the back button.
    // Popping is enabled first, since startTutorials turned it off, and kLeaveStep is the step at
    // which popThis and keyBack let the player go.
    if (!itemPanel && inTutorial() && RoosterSystem::getInstance()->getUserRoostersDataSize() > 0) {
        if (engine::ui::Button* back = ServiceHooks::get().topBarBackButton()) {
            setPopEnabled(true);
            ScreenOpeners::get().clearTutorialCloseCallback();
            ScreenOpeners::get().closeTutorialNow();
            startTutorialStep(kLeaveStep, {back}, false);
        }
    }
    _sidePanel = nullptr;
}

bool InventoryScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // In the tutorial the touch is claimed at once and the base class is not asked.
    return inTutorial() || LayerExtension::onTouchBegan(touch, event);
}

void InventoryScene::popThis() {
    // Leaving is blocked during the tutorial until the leave step; keyBack repeats the test so
    // that the back key cannot get round it.
    if (inTutorial() && UserSystem::getInstance()->tutorialStep != kLeaveStep) {
        return;
    }
    LayerExtension::popThis();
}

void InventoryScene::keyBack() {
    if (inTutorial() && UserSystem::getInstance()->tutorialStep != kLeaveStep) {
        return;
    }
    LayerExtension::keyBack();
}

// ---- entering and the tutorial --------------------------------------------------------------

void InventoryScene::onEnter() {
    LayerExtension::onEnter();
    ScreenOpeners::get().topBar(this, true, false, true);
    startTutorials();
}

void InventoryScene::refreshPopup() {
    LayerExtension::refreshPopup();
    ScreenOpeners::get().topBar(this, true, true, true);
}

bool InventoryScene::inTutorial() const {
    return UserSystem::getInstance()->getIsTutorial();
}

void InventoryScene::startTutorials() {
    if (!inTutorial()) {
        return;
    }
    setPopEnabled(false);
    const int step = UserSystem::getInstance()->tutorialStep;
    // The button test keeps a second onEnter from adding another button. When the button or its
    // label cannot be made the pointer goes back to null, so a later entry tries again.
    if (step == kCreateStep && !_createButton) {
        _createButton =
            engine::ui::Button::create(kInventoryCreateFrame, {}, {}, TextureResType::PLIST);
        if (!_createButton || !PopupParts::addCentredLabel(
                                  _createButton, GameHelpers::getLocalString(kInventoryCreateKey),
                                  kInventoryCreateTitleSize)) {
            _createButton = nullptr;
            return;
        }
        const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
        _createButton->setPosition(engine::Vec2(
            kCreateButtonX,
            _background->getContentSize().height / 2 - visibleHeight / 2 + kCreateButtonRise));
        _createButton->addTouchEventListener(PopupParts::onTouchEnded([this] {
            // The button stays on screen when the player picks another race. With an owned rooster
            // shown, openCustomize finds no source and opens nothing.
            if (_placeholder) {
                inventoryBottomPanelCallback(InventoryBottomPanel::kCreateTag);
            }
        }));
        _background->addChild(_createButton);
        startTutorialStep(kChooseStep, {_chooser, _createButton}, true);
    } else if (step == kBeforeLevelStep && _details) {
        startTutorialStep(
            kLevelStep, {_details->getChildByName("level"), _details->getChildByName("level_text")},
            true);
    }
}

void InventoryScene::startTutorialStep(int step, const std::vector<engine::Node*>& nodes,
                                       bool withCallback) {
    // Parent and position are noted before the nodes are handed over, as tutorialCallback needs
    // them to put each node back. Null nodes are not recorded.
    _tutorialNodes.clear();
    for (engine::Node* node : nodes) {
        if (node) {
            _tutorialNodes.push_back({node, node->getParent(), node->getPosition()});
        }
    }
    std::function<void(int)> onClose;
    if (withCallback) {
        // The callback holds a counted reference, so the screen object stays alive until the step
        // lets go of it, even after it has left the scene.
        engine::RefPtr<InventoryScene> self(this);
        onClose = [self](int closed) {
            // A step that outlives the screen finds it gone from the scene.
            if (self->getParent()) {
                self->tutorialCallback(closed);
            }
        };
    }
    ScreenOpeners::get().tutorialStepWithNodes(this, step, nodes, std::move(onClose));
}

void InventoryScene::tutorialCallback(int step) {
    // The highlighted nodes go back where they stood.
    for (TutorialNode& record : _tutorialNodes) {
        // A node already under its old parent is left alone.
        if (!record.node || !record.parent || record.node->getParent() == record.parent.get()) {
            continue;
        }
        record.node->removeFromParent();
        record.parent->addChild(record.node.get());
        record.node->setPosition(record.position);
    }
    _tutorialNodes.clear();
    // Closing the level step leads to the stats step, and closing that one to the weapons step.
    // The last has no callback, so the chain ends there.
    if (step == kLevelStep && _bottomPanel) {
        ScreenOpeners::get().clearTutorialCloseCallback();
        ScreenOpeners::get().closeTutorialNow();
        startTutorialStep(kStatsStep, {_bottomPanel->getRoosterStats()}, true);
    } else if (step == kStatsStep && _bottomPanel) {
        startTutorialStep(kWeaponsStep, {_bottomPanel->getTutorialButton()}, false);
    }
}

// ---- requests -------------------------------------------------------------------------------

void InventoryScene::sendAssignItemsToRooster() {
    if (!_workingCopy) {
        return;
    }
    sendRequest(EquipRequest::kApiName, EquipRequest::generateAssignItemRapidJson(*_workingCopy),
                true);
}

void InventoryScene::sendDefaultRooster() {
    sendShownRoosterRequest(kDefaultRoosterApi, nullptr);
}

// Worked out from the time left at this moment, so it falls as training goes on. Without a shown
// rooster it is 0, which callers take as nothing to pay.
int InventoryScene::getSkipPriceInGem() const {
    if (!_shownRooster) {
        return 0;
    }
    const int64_t seconds = OutsideNumber::subtract(_shownRooster->getEndTrainTime(),
                                                    UserSystem::getInstance()->getNowTime());
    return OutsideNumber::clamp<int>(UserSystem::getInstance()->getTrainSkipGemCost(seconds));
}

void InventoryScene::sendTrainClaim(bool trainingOver) {
    if (trainingOver) {
        sendTrainClaimTimeOut();
        return;
    }
    _skipPrice = getSkipPriceInGem();
    // A price of 0 or less asks nothing, and a box that is already open is not doubled. _skipBox
    // is cleared by the box's own close callback below.
    if (_skipPrice <= 0 || _skipBox) {
        return;
    }
    GameOptions* options = GameOptions::getInstance();
    MessageBoxPopup* box = MessageBoxPopup::create(
        options->getLocalizedString(std::string(kInventorySkipTitleKey)),
        GameHelpers::formatLocalized(options->getLocalizedString(std::string(kSkipMessageKey)),
                                     _skipPrice),
        MessageBoxPopup::selector(this, &InventoryScene::confirmSkipGem),
        MessageBoxPopup::selector(this, &InventoryScene::closeSkipGem), ButtonType::Positive,
        ButtonType::Negative, [this] { _skipBox = nullptr; }, LabelStyle::FirstOutlineShadow);
    if (box) {
        _skipBox = box;
        pushPopup(box);
    }
}

void InventoryScene::closeSkipGem(engine::Ref*) {
    if (_skipBox) {
        _skipBox->popThis();
    }
}

void InventoryScene::confirmSkipGem(engine::Ref*) {
    // The price of now: the training went on while the box was open.
    _skipPrice = getSkipPriceInGem();
    // Training that ran out while the player was deciding is claimed as finished and costs
    // nothing.
    if (_skipPrice <= 0) {
        sendTrainClaimTimeOut();
        return;
    }
    sendTrainClaimByGem();
}

void InventoryScene::sendTrainClaimTimeOut() {
    // Zeroed so that onTrainClaimed takes no gems for this claim. On the gem path the price stays
    // set until the reply arrives.
    _skipPrice = 0;
    sendShownRoosterRequest(kTrainClaimApi, "false");
}

void InventoryScene::sendTrainClaimByGem() {
    sendShownRoosterRequest(kTrainClaimApi, "true");
}

// Shared by the requests that name only a rooster. A placeholder is not known to the server, so
// nothing is sent for it. A null instant leaves that member out.
void InventoryScene::sendShownRoosterRequest(const char* apiName, const char* instant) {
    if (!_shownRooster || isPlaceholderShown()) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("roosterId", rapidjson::Value(static_cast<int64_t>(_shownRooster->getId())),
                   body.GetAllocator());
    if (instant) {
        // The value travels as the text "true" or "false", not as a JSON boolean. StringRef keeps
        // only the pointer, so instant must outlive the body; the callers pass literals.
        body.AddMember("instant", rapidjson::StringRef(instant), body.GetAllocator());
    }
    sendRequest(apiName, body, true);
}

void InventoryScene::sendRequestSuccedded(const std::string& apiName,
                                          const rapidjson::Value& reply) {
    // The screen's own handler runs before the base class, which gets every reply, including those
    // not matched here.
    if (apiName == kTrainClaimApi) {
        onTrainClaimed(reply);
    } else if (apiName == kDefaultRoosterApi) {
        onDefaultRooster(reply);
    } else if (apiName == EquipRequest::kApiName) {
        onEquipped(reply);
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void InventoryScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                       const rapidjson::Value& reply) {
    // The changes were not accepted, so the view goes back to the stored items. Without this the
    // bottom panel would stay without a rooster after a failed request.
    if (apiName == EquipRequest::kApiName) {
        rebindShownRooster();
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

namespace {

// The reply's "data", or null when it has none.
const rapidjson::Value* inventoryReplyData(const rapidjson::Value& reply) {
    if (!reply.IsObject()) {
        return nullptr;
    }
    const auto data = reply.FindMember("data");
    return data == reply.MemberEnd() || data->value.IsNull() ? nullptr : &data->value;
}

// The first count numbers of an array, or none when it is shorter or holds another type.
bool readIntegers(const rapidjson::Value& array, size_t count, std::vector<int>& numbers) {
    // Numbers is only meaningful when the result is true: a short array leaves the old contents,
    // and an element of the wrong type leaves those read before it.
    if (!array.IsArray() || array.Size() < count) {
        return false;
    }
    numbers.clear();
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        const std::optional<int> number = OutsideNumber::integer<int>(array[i]);
        if (!number) {
            return false;
        }
        numbers.push_back(*number);
    }
    return true;
}

}  // namespace

void InventoryScene::onTrainClaimed(const rapidjson::Value& reply) {
    const rapidjson::Value* data = inventoryReplyData(reply);
    if (!data) {
        return;
    }
    std::vector<int> numbers;
    // The expected form is two arrays, the three training stats and then the room's id and xp.
    // With [[12, 7, 9], [3, 450]] strength becomes 12, charisma 7 and agility 9, in room 3 with
    // 450 xp. Each half is applied on its own, so a bad one does not hold back the other.
    if (data->IsArray() && data->Size() >= 2) {
        if (_shownRooster && readIntegers((*data)[0], 3, numbers)) {
            _shownRooster->setRoosterTrainingStat(RoosterStat::Strength, numbers[0]);
            _shownRooster->setRoosterTrainingStat(RoosterStat::Charisma, numbers[1]);
            _shownRooster->setRoosterTrainingStat(RoosterStat::Agility, numbers[2]);
        }
        if (readIntegers((*data)[1], 2, numbers)) {
            TrainingSystem::getInstance()->setCurrentRoomId(numbers[0]);
            TrainingSystem::getInstance()->setTrainingRoomXp(numbers[1]);
        }
    }
    if (_shownRooster) {
        // The countdown and the skip button go with the training.
        _shownRooster->setEndTrainTime(0);
        setTrainingTimer();
        // Hidden here because for an owned rooster setTrainingTimer leaves the label alone, and it
        // would otherwise stay until the next tick.
        _trainingLabel->setVisible(false);
        setBottomPanel();
    }
    if (_skipBox) {
        _skipBox->popThis();
        _skipBox = nullptr;
    }
    // A wallet in the reply is applied by the base handler and is what the wallet shows.
    const bool walletInReply = data->IsObject() && data->HasMember("wallet");
    // The price is above 0 only after a gem claim, so a claim of finished training takes nothing.
    if (_skipPrice > 0 && !walletInReply) {
        UserSystem::getInstance()->decreaseCurrency(_skipPrice, Currency::Gem);
    }
    _skipPrice = 0;
}

void InventoryScene::onDefaultRooster(const rapidjson::Value& reply) {
    const rapidjson::Value* data = inventoryReplyData(reply);
    const rapidjson::Value* idMember = data ? ParserHelper::findMember(*data, "id") : nullptr;
    const std::optional<int64_t> id = idMember ? OutsideNumber::integer(*idMember) : std::nullopt;
    // Without a readable id the default rooster, the button and the chooser all stay as they are.
    if (!id) {
        return;
    }
    RoosterSystem::getInstance()->setDefaultRoosterId(*id);
    if (_bottomPanel) {
        _bottomPanel->setButtonEnable(false);
    }
    _chooser->updateDefaultRooster();
}

void InventoryScene::onEquipped(const rapidjson::Value& reply) {
    const rapidjson::Value* data = inventoryReplyData(reply);
    RoosterData* stored =
        _shownRooster ? RoosterSystem::getInstance()->getRoosterDataByRace(_shownRooster->getRace())
                      : nullptr;
    // A reply that is not whole, or of another rooster, leaves the stored rooster as it was.
    if (stored && data) {
        stored->updateWithJson(*data);
    }
    // Runs for every reply, even one without data, because the skeleton and bottom panel were
    // released when the request was sent.
    rebindShownRooster();
}

}  // namespace Galdora
