// Touch, key and custom event dispatch order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/events/notification_center.h"
#include "engine/testing/event_watcher.h"
#include "support/engine_fixture.h"

namespace {

using engine::Event;
using engine::EventKeyboard;
using engine::EventListenerKeyboard;
using engine::EventListenerTouchOneByOne;
using engine::Layer;
using engine::Node;
using engine::Touch;
using engine::Vec2;

// The listeners write to one log in the order they are called, so comparing it with a list checks
// both who was reached and in what order.
class EventsTest : public testing_support::EngineTest {
  protected:
    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A touch listener on `node` that logs "<name>:<phase>" and claims the touch.
    EventListenerTouchOneByOne* touchLogger(Node* node, const std::string& name, bool swallow) {
        // With a null node the listener is returned unregistered, and the caller must add it, as
        // the fixed priority test does. The name is copied into the callbacks because they run
        // later.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name + ":began");
            // Claiming is what entitles the listener to the end of the touch, so a tap gives two
            // entries per claiming listener.
            return true;
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        if (node) {
            dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        }
        return l;
    }
    std::vector<std::string> log;
};

TEST_F(EventsTest, SwallowingPopupOverAScreenTakesTheTouchAlone) {
    auto* screen = Layer::create();
    scene->addChild(screen);
    auto* popup = Layer::create();
    // The order of 100 places the popup above its parent, so its listener is asked first and
    // swallows the touch before the screen sees it.
    screen->addChild(popup, 100);
    touchLogger(screen, "screen", true);
    touchLogger(popup, "popup", true);

    input.tap(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"popup:began", "popup:ended"}));

    log.clear();
    // Its listener goes with the popup, so the same tap now falls through to the screen.
    popup->removeFromParent();
    input.tap(Vec2(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"screen:began", "screen:ended"}));
}

TEST_F(EventsTest, FixedPrioritiesBracketTheSceneGraph) {
    auto* screen = Layer::create();
    scene->addChild(screen);
    auto* below = Node::create();
    screen->addChild(below, -1);  // drawn before its parent: below it
    touchLogger(screen, "screen", false);
    touchLogger(below, "below", false);
    // Lower numbers are called first, with negative priorities before the scene graph and positive
    // ones after it. "late" is registered before "first" and "second", so the expected order
    // cannot come from the order of registration. None of the listeners swallows, which lets the
    // touch reach all five.
    dispatcher()->addEventListenerWithFixedPriority(touchLogger(nullptr, "late", false), 5);
    dispatcher()->addEventListenerWithFixedPriority(touchLogger(nullptr, "first", false), -10010);
    dispatcher()->addEventListenerWithFixedPriority(touchLogger(nullptr, "second", false), -10000);

    input.touchBegan(Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"first:began", "second:began", "screen:began",
                                             "below:began", "late:began"}));
}

TEST_F(EventsTest, UnclaimedTouchGetsNoEnd) {
    auto* screen = Layer::create();
    scene->addChild(screen);
    auto* l = EventListenerTouchOneByOne::create();
    int ended = 0;
    // Returning false declines the touch, so although the tap includes a release, the end callback
    // stays silent.
    l->onTouchBegan = [](Touch*, Event*) { return false; };
    l->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, screen);
    input.tap(Vec2(1, 1));
    EXPECT_EQ(ended, 0);
}

// A touch claimed by a listener whose node leaves the stage, is paused or loses the listener is
// forgotten then, as it is when the same touch id begins again: no later touch with that id
// ends on the old listener.
TEST_F(EventsTest, ClaimsAreForgottenWhenTheClaimingListenerGoesAway) {
    using Step = std::function<void(Node*, EventListenerTouchOneByOne*)>;
    // Each case supplies two steps: leave makes the claiming listener unavailable, and back undoes
    // that. In the last case leave begins the same touch id again instead, and back has nothing to
    // undo.
    struct Case {
        const char* what;
        Step leave;
        Step back;
    };
    const std::vector<Case> cases = {
        {"scene pushed",
         [this](Node*, auto*) {
             director()->pushScene(engine::Scene::create());
             // The scene change is given a frame to take effect before the next touch is sent.
             frames.tick();
         },
         [this](Node*, auto*) {
             director()->popScene();
             frames.tick();
         }},
        {"node paused", [](Node* node, auto*) { node->pause(); },
         [](Node* node, auto*) { node->resume(); }},
        {"listener removed", [this](Node*, auto* l) { dispatcher()->removeEventListener(l); },
         [this](Node* node, auto* l) {
             dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
         }},
        {"same id begins again", [this](Node*, auto*) { input.touchBegan(Vec2(300, 5)); },
         [](Node*, auto*) {}},
    };
    for (const auto& c : cases) {
        // The finger may lift while the listener is away or after it has returned. The claim must
        // be gone either way, so the four cases make eight runs.
        for (const bool upWhileAway : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (upWhileAway ? ", up while away" : ", up after"));
            auto* screen = Layer::create();
            scene->addChild(screen);
            // Claims touches that begin left of x = 100, like a button there.
            engine::RefPtr<EventListenerTouchOneByOne> l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [this](Touch* touch, Event*) {
                log.push_back("began");
                return touch->getLocation().x < 100;
            };
            l->onTouchEnded = [this](Touch*, Event*) { log.push_back("ended"); };
            // The RefPtr keeps the listener alive when a case removes it from the dispatcher, so
            // that back can add the same object again.
            dispatcher()->addEventListenerWithSceneGraphPriority(l.get(), screen);
            log.clear();

            // At x = 5 this is left of 100, so the listener claims it.
            input.touchBegan(Vec2(5, 5));
            c.leave(screen, l.get());
            if (upWhileAway) {
                input.touchEnded(Vec2(5, 5));
            }
            c.back(screen, l.get());
            if (!upWhileAway) {
                input.touchEnded(Vec2(5, 5));
            }
            // A new touch with the same id, begun where the listener does not claim it.
            input.touchBegan(Vec2(300, 5));
            // The release is at x = 5, inside the claimed area, yet must not arrive: the claim is
            // decided where the touch begins, and this one began at 300.
            input.touchEnded(Vec2(5, 5));
            // Only ends are counted, since the listener may rightly be asked about new touches and
            // log "began" several times.
            EXPECT_EQ(std::count(log.begin(), log.end(), "ended"), 0);
            // Takes the listener away too, so it cannot answer the touches of the next run.
            screen->removeFromParent();
        }
    }
}

TEST_F(EventsTest, BackKeyReachesOnlyTheTopmostScreenThatStopsIt) {
    auto* screen = Layer::create();
    scene->addChild(screen);
    auto* popup = Layer::create();
    screen->addChild(popup, 100);
    auto* overlay = Node::create();  // the overlay watches keys but never answers the back key
    director()->setNotificationNode(overlay);

    auto keyLogger = [&](Node* node, const std::string& name, bool stops) {
        auto* l = EventListenerKeyboard::create();
        // Other keys are ignored without being stopped. Stopping the event keeps it from listeners
        // further down, while logging alone lets it pass.
        l->onKeyReleased = [this, name, stops](EventKeyboard::KeyCode code, Event* e) {
            if (code != EventKeyboard::KeyCode::KEY_BACK) {
                return;
            }
            log.push_back(name);
            if (stops) {
                e->stopPropagation();
            }
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    };
    keyLogger(screen, "screen", true);
    keyLogger(popup, "popup", true);
    keyLogger(overlay, "overlay", false);

    // The overlay is asked before the scene and lets the key through, then the popup stops it, so
    // the screen never hears it although it would have answered.
    input.backKey();
    EXPECT_EQ(log, (std::vector<std::string>{"overlay", "popup"}));
    // Pins the number behind the enumerator, so a key inserted before it fails here.
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
}

TEST_F(EventsTest, ListenersOfACoveredSceneHearNothing) {
    auto* screen = Layer::create();
    scene->addChild(screen);
    touchLogger(screen, "screen", true);
    director()->pushScene(engine::Scene::create());
    frames.tick();
    input.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    director()->popScene();
    frames.tick();
    input.tap(Vec2(1, 1));
    // One "began" and one "ended": the listener stayed registered while its scene was covered and
    // works again without being added anew.
    EXPECT_EQ(log.size(), 2u);
}

// A payload carried by a custom event.
struct ScoreEvent : engine::EventCustom {
    // The event name is fixed here, and listeners for "score" rely on it when they cast the event
    // back to this type. A plain custom event sent under that name would make the cast invalid.
    explicit ScoreEvent(int v) : EventCustom("score"), value(v) {}
    int value;
};

TEST_F(EventsTest, CustomListenersMayBeAddedAndRemovedDuringDispatch) {
    engine::EventListenerCustom* second = nullptr;
    std::vector<int> seen;
    // During the first dispatch this logs 7, removes the second listener before its turn, so 99
    // never appears, and adds a new one that has to wait for the next dispatch.
    dispatcher()->addCustomEventListener("score", [&](engine::EventCustom* e) {
        seen.push_back(static_cast<ScoreEvent*>(e)->value);
        if (second) {
            dispatcher()->removeEventListener(second);  // removed before its turn
        }
        dispatcher()->addCustomEventListener("score",
                                             [&](engine::EventCustom*) { seen.push_back(-1); });
    });
    second = dispatcher()->addCustomEventListener(
        "score", [&](engine::EventCustom*) { seen.push_back(99); });
    // Created before the first dispatch so that it sees all three events, including "other", which
    // has no other listener.
    engine::EventWatcher watcher({"score", "other"});

    ScoreEvent first(7);
    dispatcher()->dispatchEvent(&first);
    EXPECT_EQ(seen, (std::vector<int>{7}));
    // Already removed, so the pointer is cleared to keep the callback from removing it again.
    second = nullptr;
    ScoreEvent next(8);
    dispatcher()->dispatchEvent(&next);
    // The second dispatch adds 8, then -1 from the listener added during the first. The one added
    // just now waits in turn, so there is only one -1.
    EXPECT_EQ(seen, (std::vector<int>{7, 8, -1}));
    dispatcher()->dispatchCustomEvent("other");
    EXPECT_EQ(watcher.names(), (std::vector<std::string>{"score", "score", "other"}));
}

TEST_F(EventsTest, NodeListenersGoWithTheNode) {
    auto* screen = Layer::create();
    scene->addChild(screen);
    auto* l = dispatcher()->addCustomEventListener("x", [](engine::EventCustom*) {});
    (void)l;
    touchLogger(screen, "screen", true);
    const size_t before = dispatcher()->getListenerCount();
    screen->removeFromParent();
    // Only the touch listener was tied to the node. The custom listener for "x" belongs to no node
    // and stays, so the count drops by one, not two.
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 1);
}

TEST(NotificationCenterTest, ObserversGetTheTextAndCanLeave) {
    auto* center = engine::NotificationCenter::getInstance();
    std::vector<std::string> got;
    // The two ints serve only as distinct addresses that identify the observers; their values are
    // never read.
    int a = 0;
    int b = 0;
    center->addObserver(&a, "adEvent", [&](const std::string& text) { got.push_back("a" + text); });
    center->addObserver(&b, "adEvent", [&](const std::string& text) {
        got.push_back("b" + text);
        // By then the first observer has already had its turn, so "a1" is logged, but the second
        // post reaches only the other one and gives "b2".
        center->removeObserver(&a, "adEvent");
    });
    center->postNotification("adEvent", "1");
    center->postNotification("adEvent", "2");
    center->postNotification("addGem", "5");
    EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "b2"}));
    // The second observer is still registered and its callback refers to local variables, so the
    // center is destroyed before they go out of scope.
    engine::NotificationCenter::destroyInstance();
}

}  // namespace
