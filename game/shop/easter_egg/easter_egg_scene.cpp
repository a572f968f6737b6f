/*
 * Runs the egg-picking game of the shop as one screen. init builds the backdrop and tray first,
 * then lays the eggs out relative to the tray. A tap goes through eggChosen, which locks the eggs
 * and asks for the turn's price in a popup; breaking the egg reports back through eggOpened or
 * eggFailed, which unlock the eggs or leave. _openedCount is the shared turn number, raised only
 * when an egg has opened. Each way out ends in popThis, which acts once.
 */
#include "game/shop/easter_egg/easter_egg_scene.h"

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/storage/key_value_store.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/socket_connection.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/shop/easter_egg/easter_egg_next_popup.h"
#include "game/shop/shop_parts.h"
#include "game/world/map/top_bar.h"
#include "game/world/tutorial/tutorial_panel.h"

namespace Galdora {

namespace {

using engine::Vec2;

constexpr float kEasterEggTitleSize = 14;
constexpr float kEasterEggTitleAboveCentre = 7;
constexpr float kTrayX = 200;
constexpr float kTrayBelowTop = 157.49f;
const Vec2 kGuideAt(383.88f, 114.83f);
constexpr int kGuideZOrder = 10;
constexpr float kChooseX = 200;
constexpr float kChooseBelowMiddle = 120;
// The first egg from the tray's bottom-left corner, and the steps to the next egg and row.
const Vec2 kFirstEggOffset(64, 150.19f);
// Steps are measured between neighbouring eggs: columns go right and rows go down, so resetItems
// negates the row step.
constexpr float kEggStep = 79.04f;
constexpr float kRowStep = 91.66f;
constexpr float kEggStartScale = 0.01f;
constexpr float kEggScale = 0.75f;
constexpr float kEggGrowSeconds = 0.4f;
constexpr float kEggDelayStep = 0.1f;
// The tutorial panel's text chain option of this screen.
constexpr int kTutorialLiftCount = 2;

}  // namespace

engine::Scene* EasterEggScene::scene() {
    return createSceneWith(create());
}

EasterEggScene* EasterEggScene::create() {
    return engine::createRef(new EasterEggScene(), [](EasterEggScene* s) { return s->init(); });
}

void EasterEggScene::returnToShop() {
    auto* director = engine::Director::getInstance();
    // Two pops, because the shop that opened this screen lies directly below it on the scene
    // stack. The fresh shop then takes the place of both, so this may only run while that order
    // holds.
    director->popScene();
    director->popScene();
    ScreenOpeners::get().shopScene(0, 0);
}

bool EasterEggScene::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    setOpenAnimation(false);
    setCloseAnimation(false);
    // The sheets must be loaded before buildBackground, which looks its sprites up by frame name
    // and fails init when one is not found.
    PopupParts::loadSheets({"EasterEggScene", "ShopScene"});
    _openedCount = 0;
    if (SocketConnection* socket = SocketConnection::get()) {
        socket->resetWatchdogTimer();
    }
    // The order matters: resetItems reads the size, position and anchor of the tray that
    // buildBackground creates.
    if (!buildBackground() || !resetItems()) {
        return false;
    }
    AnalyticsWrapper::trackEvent(kPageViewEvent);
    showTutorialOnce();
    return true;
}

bool EasterEggScene::buildBackground() {
    auto* director = engine::Director::getInstance();
    const engine::Size view = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    _background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    _tray = engine::Sprite::createWithSpriteFrameName(kTrayFrame);
    auto* header = engine::Sprite::createWithSpriteFrameName(kHeaderFrame);
    // Only these three sprites are required. The labels and the guide further down are left out
    // when they cannot be created, and the screen still opens.
    if (!_background || !_tray || !header) {
        return false;
    }
    ShopParts::stretchOverView(_background);
    _background->setAnchorPoint(Vec2(0, 0));
    _background->setPosition(origin);
    addChild(_background);

    // Without a top bar the height counts as 0 and the header touches the top of the view. With a
    // view 600 high and a bar of 40, the header's top edge lies 560 above the origin.
    const float barHeight =
        TopBar::hasInstance() ? TopBar::getInstance()->getBackgroundHeight() : 0;
    header->setAnchorPoint(Vec2(0.5f, 1));
    header->setPosition(origin + Vec2(view.width / 2, view.height - barHeight));
    addChild(header);
    const engine::Size headerSize = header->getContentSize();
    if (gdLabel* title =
            gdLabel::createByKey(kTitleKey, kEasterEggTitleSize, LabelStyle::FirstOutline)) {
        // The title is a child of the header, so its position is measured inside the header and
        // does not include the view's origin.
        title->setPosition(
            Vec2(headerSize.width / 2, headerSize.height / 2 + kEasterEggTitleAboveCentre));
        header->addChild(title);
    }

    _tray->setPosition(origin + Vec2(kTrayX, view.height - kTrayBelowTop));
    addChild(_tray);

    _guide = engine::SkeletonAnimation::createWithJsonFile(kGuideSkeleton, kGuideAtlas);
    if (_guide) {
        _guide->setAnimation(0, kGuideAnimation, true);
        _guide->setPosition(origin + kGuideAt);
        addChild(_guide, kGuideZOrder);
    }
    if (gdLabel* choose =
            gdLabel::createByKey(kChooseKey, kEasterEggTitleSize, LabelStyle::FirstOutline)) {
        choose->setPosition(origin + Vec2(kChooseX, view.height / 2 - kChooseBelowMiddle));
        addChild(choose);
    }
    return true;
}

bool EasterEggScene::resetItems() {
    // An egg is held both by its parent and by _eggs, so it has to leave both before new ones are
    // laid out.
    for (const auto& egg : _eggs) {
        egg->removeFromParent();
    }
    _eggs.clear();
    const engine::Size traySize = _tray->getContentSize();
    // The tray is placed by its anchor, so the anchor's share of the size is taken off to reach
    // the bottom-left corner from which the eggs are measured.
    const Vec2 corner = _tray->getPosition() - Vec2(traySize.width * _tray->getAnchorPoint().x,
                                                    traySize.height * _tray->getAnchorPoint().y);
    for (int index = 0; index < kEggCount; ++index) {
        EasterEgg* egg = EasterEgg::create(index, 0);
        if (!egg) {
            return false;
        }
        // The callbacks capture this screen by plain pointer, so an egg must not report after the
        // screen is gone.
        egg->setCallbacks(
            [this](EasterEgg* chosen) { eggChosen(chosen); },
            [this](EasterEgg* opened) { eggOpened(opened); },
            [this](EasterEgg* failed, bool waitingTimeSet) { eggFailed(failed, waitingTimeSet); });
        // Index 4 gives column 1 and row 1, so that egg sits at 64 + 79.04 = 143.04 across and
        // 150.19 - 91.66 = 58.53 up from the tray's corner.
        const int column = index % kEggsPerRow;
        const int row = index / kEggsPerRow;
        egg->setPosition(
            corner + kFirstEggOffset +
            Vec2(kEggStep * static_cast<float>(column), -kRowStep * static_cast<float>(row)));
        egg->setScale(kEggStartScale);
        // Each egg waits 0.1 seconds longer than the one before it: the last, index 5, starts
        // after 0.5 seconds and is full size after 0.9.
        egg->runAction(engine::Sequence::create(
            engine::DelayTime::create(kEggDelayStep * static_cast<float>(index)),
            engine::EaseExponentialOut::create(
                engine::ScaleTo::create(kEggGrowSeconds, kEggScale))));
        addChild(egg);
        _eggs.emplace_back(egg);
    }
    return true;
}

void EasterEggScene::showTutorialOnce() {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // The flag is kept per player, so a second account on the same device gets its own
    // explanation. For player id "42" the key is "TutEasterEgg42".
    const std::string flag = kTutorialFlagPrefix + UserSystem::getInstance()->playerIdText;
    if (store->getBoolForKey(flag, false)) {
        return;
    }
    if (TutorialPanel* panel = TutorialPanel::getInstance()) {
        // The panel is one shared instance, so whatever it was showing is closed before it is set
        // up for this screen.
        panel->closeTutorialPanel();
        panel->init(kTutorialKey, nullptr, /*closeOnTap=*/true, /*nodeTakesTouch=*/false,
                    kTutorialLiftCount);
        panel->setLogoSpriteVisible(false);
        panel->placeOn(this);
    }
    // Set even when there was no panel to show, so the explanation is tried once per player.
    store->setBoolForKey(flag, true);
}

void EasterEggScene::setEggsEnabled(bool enabled) {
    for (const auto& egg : _eggs) {
        if (enabled) {
            egg->enableEasterEgg();
        } else {
            egg->disableEasterEgg();
        }
    }
}

// --- The turns -------------------------------------------------------------------------------

void EasterEggScene::eggChosen(EasterEgg* egg) {
    // All eggs are locked before the popup opens, so a second egg cannot be chosen during the
    // turn. They stay locked until eggOpened or eggFailed unlocks them; the other outcomes leave
    // the screen.
    setEggsEnabled(false);
    EasterEggNextPopup* popup = EasterEggNextPopup::create(_openedCount);
    if (!popup) {
        // A turn the server does not price ends the game like the last one.
        if (EasterEggNextPopup::isTurnPriced(_openedCount)) {
            popThis();
        } else {
            endGame(0);
        }
        return;
    }
    // The popup's action holds its own reference, so the egg stays alive even if onExit empties
    // _eggs before the player answers.
    engine::RefPtr<EasterEgg> chosen(egg);
    popup->setActions([chosen] { chosen->breakTheEgg(); }, [this] { popThis(); });
    pushPopup(popup);
}

void EasterEggScene::eggOpened(EasterEgg*) {
    // The count goes up before the eggs are told, so they all carry the number of the coming turn:
    // after the first opening, turn 1.
    ++_openedCount;
    for (const auto& egg : _eggs) {
        egg->setTurn(_openedCount);
    }
    // After the sixth egg the others are not unlocked, and the screen stays two seconds so that
    // the last content can be seen.
    if (_openedCount >= kEggCount) {
        endGame(kCloseDelay);
    } else {
        setEggsEnabled(true);
    }
}

void EasterEggScene::eggFailed(EasterEgg*, bool waitingTimeSet) {
    if (waitingTimeSet) {
        // The server's waiting time holds: the shop shows it on the game's button.
        popThis();
    } else {
        // The turn did not count: _openedCount is unchanged, so the next choice is offered as the
        // same turn.
        setEggsEnabled(true);
    }
}

void EasterEggScene::endGame(float delay) {
    // The waiting time starts before any delay, so leaving with the back key during the pause does
    // not avoid it.
    UserSystem::getInstance()->startNextEasterCounter();
    if (delay <= 0) {
        popThis();
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this] { popThis(); })));
}

// --- Leaving ---------------------------------------------------------------------------------

void EasterEggScene::popThis() {
    // Leaving pops two scenes, so a second call, such as the delayed one of endGame after the back
    // key, would take away scenes that do not belong to this screen. The mark is never cleared.
    if (_closing) {
        return;
    }
    _closing = true;
    returnToShop();
}

void EasterEggScene::update(float dt) {
    LayerExtension::update(dt);
    UserSystem* user = UserSystem::getInstance();
    // The request is a flag on the user system that is polled each frame. It is cleared even
    // without a top bar, so it does not linger for a later one.
    if (user->resourceCollectRequested) {
        if (TopBar* bar = TopBar::getInstance()) {
            bar->updateGemAndGold();
        }
        user->resourceCollectRequested = false;
    }
}

void EasterEggScene::onEnter() {
    LayerExtension::onEnter();
    if (TopBar* bar = TopBar::getInstance()) {
        // The one top bar moves from screen to screen, so it is taken over on each entry and its
        // amounts are refreshed.
        bar->changeParent(this, false, true, false);
        bar->updateGemAndGold();
    }
}

void EasterEggScene::onExit() {
    // The panel is shared, so it is closed only while it hangs on this screen; one that has moved
    // elsewhere is left alone.
    if (TutorialPanel::hasInstance() && TutorialPanel::getInstance()->getParent() == this) {
        TutorialPanel::getInstance()->closeTutorialPanel();
    }
    _eggs.clear();
    LayerExtension::onExit();
}

}  // namespace Galdora
