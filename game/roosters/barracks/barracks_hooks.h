#pragma once

#include <functional>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref_ptr.h"
#include "engine/scene/node.h"

namespace engine::ui {
class Button;
}

namespace Galdora {

class LayerExtension;

// A node the tutorial highlighted, with the parent and position it came from, so that the
// screen can put it back when the step closes.
struct TutorialNodeRecord {
    engine::RefPtr<engine::Node> node;
    engine::RefPtr<engine::Node> parent;
    engine::Vec2 position;
};

// What the barracks screens reach of the world subsystem: the tutorial system, the resources
// bar and the hint button. Each starts as a neutral answer or a no-op; the world's start-up
// wiring replaces it with the real call, never with an empty function.
struct BarracksHooks {
    using TutorialCloseCallback =
        std::function<void(int step, std::vector<TutorialNodeRecord>& nodes)>;

    // TutorialSystem::init with the step, the screen and the nodes to highlight, then
    // TutorialSystem::setTutorialCloseCallback with onClose (empty: none). True when the step
    // started.
    std::function<bool(int step, LayerExtension* screen, const std::vector<engine::Node*>& nodes,
                       TutorialCloseCallback onClose)>
        startTutorialStep = [](int, LayerExtension*, const std::vector<engine::Node*>&,
                               TutorialCloseCallback) { return false; };
    // TutorialSystem::closeThis: ends the current step (after 0.3 s at normal speed).
    std::function<void()> closeTutorialStep = [] {};
    // TutorialSystem::closeThisNow: ends the current step at once.
    std::function<void()> closeTutorialStepNow = [] {};
    // TutorialSystem::setTutorialCloseCallback with an empty function.
    std::function<void()> clearTutorialCloseCallback = [] {};

    // TopBar::changeParent: the resources bar moves under the screen (show the shop shortcut,
    // force the move, show the experience bar).
    std::function<void(LayerExtension* screen, bool shopShortcut, bool force, bool xpBar)>
        moveTopBar = [](LayerExtension*, bool, bool, bool) {};
    // TopBar::getBackButtonClone: a second back button of the resources bar; null without one.
    std::function<engine::ui::Button*()> topBarBackButton = [] {
        return static_cast<engine::ui::Button*>(nullptr);
    };
    // TopBar::setOverlayButtonEnable.
    std::function<void(bool enabled)> setTopBarOverlayButtonEnable = [](bool) {};

    // HintButton::create on the parent for the screen's hint step at a HintPosition; null when
    // there is none.
    std::function<engine::Node*(engine::Node* parent, LayerExtension* screen, int step,
                                int position)>
        createHintButton = [](engine::Node*, LayerExtension*, int, int) {
            return static_cast<engine::Node*>(nullptr);
        };

    static BarracksHooks& get();
    // Every hook back to its neutral answer (tests).
    static void reset();
};

}  // namespace Galdora
