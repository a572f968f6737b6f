/*
 * Runs the dungeon screen, which shows one of three views at a time: the book of general dungeons,
 * the special dungeon's page or the progress map. Opening it requests the dungeon list, and the
 * views are first built when that reply arrives. Every change of view goes through
 * createSceneParts, which clears the old parts and keeps only the animated background. Registering
 * and leaving run from a tap or a timer through checks and an optional message box to a request,
 * and the model changes only on the reply. The chosen dungeon, cost and level wait in fields
 * meanwhile, since the confirm methods take no arguments.
 */
#include "game/world/dungeons/dungeone_scene.h"

#include <algorithm>

#include "engine/actions/action_ease.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/currency.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/game_analytics_helper.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/world/dungeons/dungeon_system.h"

namespace Galdora {

namespace {

const char* const kDungeoneSheets[] = {"TopBar", "LeaguePanel"};
const char* const kSkeletonFile = "Dungeone/Dungeon.json";
const char* const kAtlasFile = "Dungeone/Dungeon.atlas";
const char* const kRightArrowFrame = "BUTTONS_dungeone_dark.png";
const char* const kLeftArrowFrame = "BUTTONS_dungeone_dark_left.png";
const char* const kNoOrbFrame = "BUTTON_Dungeon_noOrb.png";
const char* const kOrbFrame = "BUTTON_Dungeon_orb.png";
const char* const kShineOrbFrame = "BUTTON_Dungeon_shineOrb_orange.png";
const char* const kPageViewEvent = "dungeons_page_view";

const engine::Size kBookSize(182.81f, 248);
constexpr float kBookGap = 5;
constexpr float kBookTilt = 30;
constexpr float kIntroSeconds = 2;
constexpr float kSkeletonLift = 400;
constexpr float kMoveSeconds = 1;
constexpr float kArrowX = 116;
const engine::Vec2 kOrbOffset(190, -92);
// The height above the screen's middle from which the orb drops in; it comes to rest 92 below the
// middle, as kOrbOffset says.
constexpr float kOrbDrop = 492;
constexpr float kOrbZoom = -0.01f;
constexpr float kOrbTextSize = 9.84f;
constexpr float kTimerSeconds = 1;
// The analytics of a wallet change by a dungeon registration.
constexpr int kRegisterItemType = 18;
constexpr int kRegisterItemId = 44;

DungeonSystem* dungeons() {
    return DungeonSystem::getInstance();
}

engine::Vec2 screenCentre() {
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    return director->getVisibleOrigin() + engine::Vec2(view.width / 2, view.height / 2);
}

bool isSpecial(const DungeoneData& dungeon) {
    return dungeon.type == DungeonSystem::kSpecialType;
}

}  // namespace

// Building

engine::Scene* DungeoneScene::createScene() {
    return createSceneWith(create());
}

DungeoneScene* DungeoneScene::create() {
    return engine::createRef(new DungeoneScene(), [](DungeoneScene* s) { return s->init(); });
}

bool DungeoneScene::init() {
    // The configuration switch is tested first, so with the mode turned off neither the base layer
    // is set up nor a request sent.
    if (!GameConfigs::getInstance()->getConfig(kDungeonSwitch).asBool() ||
        !LayerExtension::init()) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    setTouchMode(ClaimNoTouches);
    AnalyticsWrapper::trackEvent(kPageViewEvent);
    // The list request carries no parameters; an empty object serves as its body.
    rapidjson::Document empty(rapidjson::kObjectType);
    sendRequest(kListRequest, empty, true, kListPath);
    return true;
}

// Centres the book in the space under the top bar and adds a small gap: a bar 60 high lowers it by
// 60 / 2 + 5 = 35 from the screen's middle.
engine::Vec2 DungeoneScene::bookPosition() const {
    const float header = ServiceHooks::get().topBarBackgroundHeight();
    return screenCentre() - engine::Vec2(0, header / 2 + kBookGap);
}

// The background is left out on purpose of this list: it lives through all view changes. The time
// label is a child of the orb and is removed with it, so only its pointer is cleared. With each
// pointer null afterwards, a second call does nothing.
void DungeoneScene::removeParts() {
    for (engine::Node* part : std::initializer_list<engine::Node*>{
             _book, _leftArrow, _rightArrow, _orb, _specialPage, _map, _hintParent}) {
        if (part) {
            part->removeFromParent();
        }
    }
    _book = nullptr;
    _leftArrow = _rightArrow = _orb = nullptr;
    _orbTimeLabel = nullptr;
    _specialPage = nullptr;
    _map = nullptr;
    _hintParent = nullptr;
}

void DungeoneScene::createSceneParts(DungeoneSceneState state) {
    // The timer works on the orb that is about to be removed, so it stops first; createBook starts
    // it again when there is a special dungeon.
    unschedule(kSpecialTimerKey);
    for (const char* sheet : kDungeoneSheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
    const engine::Vec2 centre = screenCentre();
    bool skeletonIsNew = false;
    // The skeleton is created once and then reused. skeletonIsNew is therefore true only for the
    // view built together with it, which lets the book play its entry only then.
    if (!_background) {
        _background = engine::SkeletonAnimation::createWithJsonFile(
            kSkeletonFile, kAtlasFile,
            1 / engine::Director::getInstance()->getContentScaleFactor());
        if (_background) {
            skeletonIsNew = true;
            _background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            _background->setPosition(centre + engine::Vec2(0, kSkeletonLift));
            addChild(_background, -1);
        }
    }
    if (_background) {
        // Ends a move still under way, so that a quick change of view does not leave two moves
        // pulling at the same node.
        _background->stopAllActions();
        _background->runAction(
            engine::EaseExponentialOut::create(engine::MoveTo::create(kMoveSeconds, centre)));
    }
    _state = state;
    switch (state) {
        case DungeoneSceneState::Book:
            createBook(skeletonIsNew);
            break;
        case DungeoneSceneState::SpecialPage:
            createSpecialPage();
            break;
        case DungeoneSceneState::ProgressMap:
            createProgressMap();
            break;
    }
    if (_background) {
        switch (state) {
            case DungeoneSceneState::Book:
                _background->setAnimation(0, "dungeon_1", false);
                break;
            case DungeoneSceneState::SpecialPage:
                _background->setAnimation(0, "dungeon_3_2", false);
                // Queued behind the one-shot animation on the same track: the opening plays once
                // and then the cycle repeats.
                _background->addAnimation(0, "dungeon_3_cycle", true);
                break;
            case DungeoneSceneState::ProgressMap:
                _background->setAnimation(0, "dungeon_4", true);
                break;
        }
    }
}

// Book pages and the special page are both made here, so they share one register flow and one
// leave flow. The callbacks hold a plain pointer to the scene.
DungeonePageUI* DungeoneScene::makePage(const DungeoneData& dungeon) {
    return DungeonePageUI::create(
        dungeon, [this](int id, int cost) { registerCallback(id, cost); },
        [this](int id, bool ask) { leaveCallback(id, ask); });
}

void DungeoneScene::createBook(bool skeletonIsNew) {
    removeParts();
    // Read again on each build, since a new list may have brought, changed or removed the special
    // dungeon.
    _specialDungeonId = dungeons()->getSpecialDungeonId();
    const engine::Vec2 centre = screenCentre();
    _book = engine::ui::PageView::create();
    _book->setContentSize(kBookSize);
    _book->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _book->setPosition(bookPosition());
    for (const DungeoneData& dungeon : dungeons()->getNormalDungeonData()) {
        if (DungeonePageUI* page = makePage(dungeon)) {
            _book->addPage(page);
        }
    }
    // The book has at least a page to show: with no general dungeon, or none whose page could be
    // built, the empty page steps in.
    if (_book->getPageCount() == 0) {
        if (DungeonePageUI* page = DungeonePageUI::createEmpty()) {
            _book->addPage(page);
        }
    }
    // On the first entry the book tilts from 30 degrees to flat while the background slides in;
    // later rebuilds show it flat at once.
    if (skeletonIsNew) {
        _book->setRotation3D(engine::Vec3(kBookTilt, 0, 0));
        _book->runAction(engine::EaseExponentialOut::create(
            engine::RotateTo3D::create(kIntroSeconds, engine::Vec3(0, 0, 0))));
    }
    addChild(_book);

    // With a single page the arrows stay in view but are grey and take no touches, in step with
    // the same limit in turnPage.
    const bool turns = _book->getPageCount() >= 2;
    const auto arrow = [&](const char* frame, float x, int direction) {
        auto* button = engine::ui::Button::create(frame, "", "", engine::ui::TextureResType::PLIST);
        // A missing picture gives a null arrow, which removeParts accepts.
        if (!button) {
            return button;
        }
        button->setPosition(engine::Vec2(centre.x + x, bookPosition().y));
        button->setEnabled(turns);
        button->setBright(turns);
        button->setColor(turns ? engine::Color3B(255, 255, 255) : engine::Color3B(128, 128, 128));
        button->addTouchEventListener(
            [this, direction](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                if (type == engine::ui::Widget::TouchEventType::ENDED) {
                    turnPage(direction);
                }
            });
        addChild(button);
        return button;
    };
    _rightArrow = arrow(kRightArrowFrame, kArrowX, 1);
    _leftArrow = arrow(kLeftArrowFrame, -kArrowX, -1);
    // An orb is made in either case; without a special dungeon it shows the empty picture and gets
    // no tag, and orbReleased then ignores it.
    createOrb(_specialDungeonId > 0 ? kOrbFrame : kNoOrbFrame, skeletonIsNew);
    if (_specialDungeonId > 0 && _orb) {
        // The tag carries the dungeon id, and a value above zero marks the orb as usable.
        _orb->setTag(_specialDungeonId);
        const bool completed =
            dungeons()->getUserDungeoneStatus(_specialDungeonId) == PlayerDungeonStatus::Completed;
        // A completed special dungeon gets no countdown; the timer below then returns at once for
        // want of a label.
        if (!completed) {
            _orbTimeLabel = gdLabel::create("", kOrbTextSize, LabelStyle::FirstOutline);
            if (_orbTimeLabel) {
                const engine::Size size = _orb->getContentSize();
                _orbTimeLabel->setPosition(size.width / 2, size.height / 2);
                _orb->addChild(_orbTimeLabel);
                // Fills the text without waiting a second for the first tick. If the time has
                // already passed, this call removes the label again and turns the orb off.
                updateSpecialTimer();
            }
        }
        schedule([this](float) { updateSpecialTimer(); }, kTimerSeconds, kSpecialTimerKey);
    }
    addHintButton(kBookHintStep);
}

void DungeoneScene::createOrb(const std::string& frame, bool dropIn) {
    _orb = engine::ui::Button::create(frame, "", "", engine::ui::TextureResType::PLIST);
    if (!_orb) {
        return;
    }
    const engine::Vec2 place = screenCentre() + kOrbOffset;
    _orb->setZoomScale(kOrbZoom);
    _orb->setPosition(place);
    // The position set above is where the orb rests; dropping in only changes the starting height,
    // and the move ends at that same point.
    if (dropIn) {
        _orb->setPosition(engine::Vec2(place.x, screenCentre().y + kOrbDrop));
        _orb->runAction(
            engine::EaseExponentialOut::create(engine::MoveTo::create(kMoveSeconds, place)));
    }
    _orb->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) {
            orbReleased();
        }
    });
    addChild(_orb);
}

void DungeoneScene::createSpecialPage() {
    if (_specialDungeonId <= 0 && dungeons()->getSpecialDungeonId() <= 0) {
        return;
    }
    removeParts();
    // The id is refreshed along with the page, so the orb's tag and the page shown name the same
    // dungeon.
    _specialDungeonId = dungeons()->getSpecialDungeonId();
    _specialPage = makePage(dungeons()->getSpecialDungeon());
    if (_specialPage) {
        _specialPage->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        _specialPage->setPosition(bookPosition());
        addChild(_specialPage);
    }
    // The orb stays on this view as the way back to the book, already in place and not dropping
    // in.
    createOrb(kShineOrbFrame, false);
    if (_orb) {
        _orb->setTag(_specialDungeonId);
    }
    addHintButton(kBookHintStep);
}

// Draws the dungeon held in _mapDungeon, so that field has to be set before the switch to this
// view; the register flow and onEnter both do so.
void DungeoneScene::createProgressMap() {
    removeParts();
    _map = DungeonMap::create([this](int level) { nodeCallback(level); },
                              [this](int id, bool ask) { leaveCallback(id, ask); }, _mapDungeon);
    if (_map) {
        _map->setPosition(screenCentre());
        addChild(_map);
    }
    addHintButton(kMapHintStep);
}

// The button is built elsewhere and hung under a node of our own, so removeParts can take it away
// through one pointer.
void DungeoneScene::addHintButton(int step) {
    _hintParent = engine::Node::create();
    addChild(_hintParent);
    ScreenOpeners::get().hintButton(_hintParent, this, step, kHintPosition);
}

// Touches

void DungeoneScene::turnPage(int direction) {
    if (!_book || _book->getPageCount() < 2) {
        return;
    }
    const long count = static_cast<long>(_book->getPageCount());
    // Adding the count keeps the left side from going below zero, where % would give a negative
    // result. With three pages, back from page 0 is (0 - 1 + 3) % 3 = 2, and forward from page 2
    // is (2 + 1 + 3) % 3 = 0.
    _book->scrollToPage((_book->getCurrentPageIndex() + direction + count) % count);
}

// The same orb leads both ways: from the book to the special page if its tag is positive, and from
// the special page back.
void DungeoneScene::orbReleased() {
    if (_state == DungeoneSceneState::SpecialPage) {
        goBack();
    } else if (_state == DungeoneSceneState::Book && _orb && _orb->getTag() > 0) {
        createSceneParts(DungeoneSceneState::SpecialPage);
    }
}

// Only from the book does the back key reach the base layer; the other two views step back within
// the scene.
void DungeoneScene::keyBack() {
    if (_state == DungeoneSceneState::Book) {
        LayerExtension::keyBack();
        return;
    }
    goBack();
}

void DungeoneScene::goBack() {
    if (_state == DungeoneSceneState::ProgressMap) {
        // The map returns to the view its dungeon was entered from, judged by the type of the
        // current dungeon.
        createSceneParts(isSpecial(dungeons()->getCurrentDungeoneData())
                             ? DungeoneSceneState::SpecialPage
                             : DungeoneSceneState::Book);
    } else if (_state == DungeoneSceneState::SpecialPage) {
        createSceneParts(DungeoneSceneState::Book);
    }
}

void DungeoneScene::updateSpecialTimer() {
    if (!_orb || !_orbTimeLabel || _specialDungeonId <= 0) {
        return;
    }
    const int64_t left =
        OutsideNumber::subtract(dungeons()->getDungeonDataById(_specialDungeonId).endTime,
                                UserSystem::getInstance()->getNowTime());
    // Zero seconds left still shows the countdown; the orb is turned off only once the end has
    // passed.
    if (left >= 0) {
        _orbTimeLabel->setString(GameHelpers::GetTimeFormattedShort(left));
        return;
    }
    // The orb turns into the empty one: tag 0 and no touches close the way to the special page.
    // Clearing the label pointer makes later ticks return at the first check, so this part runs
    // once per orb.
    _orb->loadTextureNormal(kNoOrbFrame, engine::ui::TextureResType::PLIST);
    _orb->setTag(0);
    _orb->setTouchEnabled(false);
    _orbTimeLabel->removeFromParent();
    _orbTimeLabel = nullptr;
}

// Flows

void DungeoneScene::showMessage(const std::string& text, void (DungeoneScene::*confirm)()) {
    // One box at a time: an open one is closed first, since _messageBox can follow only one.
    closeMessage();
    auto* box = MessageBoxPopup::create(
        "", text, [this](engine::Ref*) { closeMessage(); },
        [this, confirm](engine::Ref*) { (this->*confirm)(); }, ButtonType::Negative,
        ButtonType::Positive, {}, LabelStyle::FirstOutlineShadow);
    if (box) {
        _messageBox = box;
        pushPopup(box);
    }
}

// Harmless without an open box, which the confirm methods need, as they are also called directly
// or after the purchase popup.
void DungeoneScene::closeMessage() {
    if (_messageBox) {
        _messageBox->popThis();
        _messageBox = nullptr;
    }
}

void DungeoneScene::registerCallback(int dungeonId, int cost) {
    // Kept for confirmRegister, which may run much later from the message box or the purchase
    // popup.
    _chosenDungeonId = dungeonId;
    _chosenCost = cost;
    DungeonSystem* model = dungeons();
    if (!model->isValidDungeon(dungeonId) ||
        model->getUserDungeoneStatus(dungeonId) == PlayerDungeonStatus::Completed) {
        return;
    }
    if (model->getCurrentId() > 0) {
        // Tapping the dungeon already joined opens its map without a request or a price.
        if (model->getCurrentId() == dungeonId) {
            _mapDungeon = model->getDungeonDataById(dungeonId);
            createSceneParts(DungeoneSceneState::ProgressMap);
            return;
        }
        // Any other current dungeon blocks the entry unless it is completed. A stopped one blocks
        // too: with dungeon 3 current and stopped, a tap on dungeon 5 ends in the error.
        if (model->getCurrentDungeoneStatus() != PlayerDungeonStatus::Completed) {
            CoreHooks::get().showError(GameHelpers::getLocalString("DUNGEON_JOIN_FAIL"));
            return;
        }
    }
    // A free dungeon skips the question and goes straight to the request.
    if (cost <= 0) {
        confirmRegister();
        return;
    }
    showMessage(GameHelpers::formatLocalized(GameHelpers::getLocalString("DUNGEON_ENTRY_TEXT"),
                                             std::to_string(cost)),
                &DungeoneScene::confirmRegister);
}

// The balance is checked at this point and not at the tap, because it may change while the box is
// open.
void DungeoneScene::confirmRegister() {
    closeMessage();
    if (UserSystem::getInstance()->getCurrency(Currency::Gem) < _chosenCost) {
        CoreHooks::get().showError(GameHelpers::getLocalString("DONT_HAVE_ENOUGH_GEM"));
        // After the purchase this method runs again with the stored choice and checks the balance
        // anew.
        ScreenOpeners::get().pleaseBuyPopup(
            this, kGemShortfall, [this](engine::Ref*) { confirmRegister(); }, this);
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("dungeonId", _chosenDungeonId, body.GetAllocator());
    sendRequest(kRegisterRequest, body, true);
}

// With ask the player decides in the message box. Without it the request goes out silently, but
// only if none is under way and the waiting time after a failure is over: an expired page calls
// this every second and would otherwise send a request each time.
void DungeoneScene::leaveCallback(int dungeonId, bool ask) {
    if (ask) {
        _chosenDungeonId = dungeonId;
        showMessage(GameHelpers::getLocalString("DN_LEAVE_MSG"), &DungeoneScene::confirmLeave);
        return;
    }
    if (_leaveUnderWay || UserSystem::getInstance()->getNowTime() < _nextAutomaticLeave) {
        return;
    }
    sendLeave(dungeonId);
}

void DungeoneScene::confirmLeave() {
    closeMessage();
    // A leave confirmed by the player ignores the waiting time after failures, but it still does
    // not double a request under way.
    if (!_leaveUnderWay) {
        sendLeave(_chosenDungeonId);
    }
}

// The id is stored because the reply handler leaves _chosenDungeonId. The flag set here is cleared
// by both the success and the failure handler; if either did not, no further leave could be sent.
void DungeoneScene::sendLeave(int dungeonId) {
    _chosenDungeonId = dungeonId;
    _leaveUnderWay = true;
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("dungeonId", dungeonId, body.GetAllocator());
    sendRequest(kLeaveRequest, body, true);
}

void DungeoneScene::nodeCallback(int level) {
    // Stored before the status check, since confirmRetry opens the fight from this field.
    _selectedLevel = level;
    if (dungeons()->getCurrentDungeoneStatus() == PlayerDungeonStatus::Stopped) {
        if (_mapDungeon.retryCost > 0) {
            showMessage(
                GameHelpers::formatLocalized(GameHelpers::getLocalString("DN_RETRY_COST_TEXT"),
                                             std::to_string(_mapDungeon.retryCost)),
                &DungeoneScene::confirmRetry);
        }
        return;
    }
    openDungeonFight(level);
}

void DungeoneScene::confirmRetry() {
    closeMessage();
    if (UserSystem::getInstance()->getCurrency(Currency::Gem) < _mapDungeon.retryCost) {
        CoreHooks::get().showError(GameHelpers::getLocalString("DONT_HAVE_ENOUGH_GEM"));
        ScreenOpeners::get().pleaseBuyPopup(
            this, kGemShortfall, [this](engine::Ref*) { confirmRetry(); }, this);
        return;
    }
    // Tracked only once the balance suffices, so a shortfall followed by a purchase counts as one
    // retry.
    AnalyticsWrapper::trackEvent(isSpecial(_mapDungeon) ? "dungeon_special_retry"
                                                        : "dungeon_general_retry");
    openDungeonFight(_selectedLevel);
}

void DungeoneScene::openDungeonFight(int level) {
    // The dungeon id comes from the same copy the map was drawn from, so the level tapped belongs
    // to that dungeon.
    ScreenOpeners::get().dungeonFight(_mapDungeon.id, level);
}

// Requests

void DungeoneScene::sendRequestSuccedded(const std::string& apiName,
                                         const rapidjson::Value& reply) {
    // Without usable data the reference falls back to the whole reply, so it is always bound to
    // something; hasData tells the branches whether it may be read as data.
    const bool hasData = reply.IsObject() && reply.HasMember("data") && !reply["data"].IsNull();
    const rapidjson::Value& data = hasData ? reply["data"] : reply;
    DungeonSystem* model = dungeons();
    if (apiName == kListRequest) {
        // The base handler runs first here because both ways out of this branch return before the
        // common call at the end.
        LayerExtension::sendRequestSuccedded(apiName, reply);
        // Without a dungeon list there is nothing to show, so the scene closes itself.
        if (!hasData || !model->initData(data)) {
            popThis();
            return;
        }
        // The result is not needed: if the reply has no record list, the earlier records stay in
        // use.
        model->initUserData(data);
        const int current = model->getCurrentId();
        // A current dungeon that has dropped out of the list or is completed is left without
        // asking. The book is shown meanwhile, and the reply to the leave builds the view again.
        if (current > 0 &&
            (!model->isValidDungeon(current) ||
             model->getUserDungeoneStatus(current) == PlayerDungeonStatus::Completed)) {
            leaveCallback(current, /*ask=*/false);
        }
        createSceneParts(DungeoneSceneState::Book);
        return;
    }
    if (apiName == kRegisterRequest) {
        if (hasData && data.IsObject()) {
            // The id comes from the reply. One that is not listed is refused by the model and
            // leaves the current dungeon as it was.
            if (const auto id = ParserHelper::tryGetValueByKey<int>(data, "dungeonId")) {
                model->dungeonRegister(*id);
            }
            if (data.HasMember("playerInteraction") && !data["playerInteraction"].IsNull()) {
                UserSystem::getInstance()->updateWallet(
                    data["playerInteraction"], static_cast<EGAItemTypes>(kRegisterItemType),
                    static_cast<EGAItemId>(kRegisterItemId), true);
            }
        }
        // The map opens for whichever dungeon the model now holds as current; with none, the view
        // does not change.
        if (model->getCurrentId() > 0) {
            _mapDungeon = model->getCurrentDungeoneData();
            createSceneParts(DungeoneSceneState::ProgressMap);
            AnalyticsWrapper::trackEvent(isSpecial(_mapDungeon) ? "dungeon_register_special"
                                                                : "dungeon_register_general");
        }
    } else if (apiName == kLeaveRequest) {
        // A successful leave also ends the back-off, so the next automatic one may go out at once.
        _leaveUnderWay = false;
        _leaveFailures = 0;
        _nextAutomaticLeave = 0;
        // Read before dungeonLeave, which clears the current id; afterwards the type could no
        // longer be looked up and the choice of event and view would be lost.
        const bool special = isSpecial(model->getCurrentDungeoneData());
        model->dungeonLeave(_chosenDungeonId);
        AnalyticsWrapper::trackEvent(special ? "dungeon_special_quit" : "dungeon_general_quit");
        createSceneParts(special ? DungeoneSceneState::SpecialPage : DungeoneSceneState::Book);
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void DungeoneScene::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                      const rapidjson::Value& reply) {
    if (apiName == kLeaveRequest) {
        _leaveUnderWay = false;
        // The wait doubles with each failure in a row: 2 seconds after the first, 4 after the
        // second, 8 after the third, as far as the two limits allow. The cap on the count bounds
        // the shift, the other cap bounds the wait itself.
        _leaveFailures = std::min(_leaveFailures + 1, kMaxLeaveBackOffSteps);
        _nextAutomaticLeave = UserSystem::getInstance()->getNowTime() +
                              std::min<int64_t>(int64_t{1} << _leaveFailures, kMaxLeaveBackOff);
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

// Entering and leaving

void DungeoneScene::onEnter() {
    LayerExtension::onEnter();
    ScreenOpeners::get().topBar(this, false, false, false);
    SoundManager::playMusic(kMusic);
    DungeonSystem* model = dungeons();
    _specialDungeonId = model->getSpecialDungeonId();
    // Only the map needs another look on entering, as a fight opened from it may have changed or
    // ended the run; the other views stay as they are.
    if (_state != DungeoneSceneState::ProgressMap) {
        return;
    }
    // A fight that completes the current dungeon clears the current id in the model, so coming
    // back from it leads to the book.
    if (model->getCurrentId() <= 0) {
        createSceneParts(DungeoneSceneState::Book);
    } else if (model->getCurrentDungeoneStatus() != PlayerDungeonStatus::Completed) {
        // Copied again and built anew, so the map shows the level and status reached in the fight.
        _mapDungeon = model->getCurrentDungeoneData();
        createSceneParts(DungeoneSceneState::ProgressMap);
    } else if (isSpecial(model->getCurrentDungeoneData())) {
        createSceneParts(DungeoneSceneState::SpecialPage);
    } else {
        createSceneParts(DungeoneSceneState::Book);
    }
}

void DungeoneScene::onExit() {
    unschedule(kSpecialTimerKey);
    LayerExtension::onExit();
}

}  // namespace Galdora
