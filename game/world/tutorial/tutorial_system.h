#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/user_system.h"
#include "game/world/tutorial/tutorial_bubble.h"

namespace Galdora {

class TutorialBase;
struct TutorialStepRow;

// A node a tutorial step lifted above the overlay, with where it came from: its former parent
// (none when the step lifts its nodes in place or the node had no parent), position and
// z-order.
class NodeObjects {
  public:
    NodeObjects(engine::Node* node, engine::Node* parent, const engine::Vec2& position, int zOrder);

    engine::Node* getNode() const { return _node.get(); }
    engine::Node* getParent() const { return _parent.get(); }
    const engine::Vec2& getNodePosition() const { return _position; }
    int getZOrder() const { return _zOrder; }

    // Takes the node off the overlay and puts it back on its former parent, at its former
    // position and z-order. A node without a former parent is only taken off; false then.
    bool putBack() const;

  private:
    engine::RefPtr<engine::Node> _node;
    engine::RefPtr<engine::Node> _parent;
    engine::Vec2 _position;
    int _zOrder = 0;
};

// The first-run tutorial and the hints, one numbered step at a time, over whatever screen is
// showing: a dark overlay that takes every touch, a text bubble with the guide character, a
// pointing hand, and the screen's own nodes lifted onto the overlay so that only they can be
// touched. A screen starts a step with init, then sets the close callback; when the step ends
// the overlay leaves the screen and the callback gets the step and the lifted nodes, which it
// usually puts back (NodeObjects::putBack) before starting the next step. The steps are
// TutorialStepsTable's rows.
//
// There is one overlay for the whole process; it moves from screen to screen and keeps its
// listeners when a screen it was on is cleaned up.
class TutorialSystem : public LayerExtension {
  public:
    using CloseCallback = std::function<void(TutorialSteps step, std::vector<NodeObjects> nodes)>;

    static constexpr const char* kButtonsSheet = "Buttons";
    static constexpr const char* kHandFrame = "TP_Hand.png";
    static constexpr const char* kHaveAccountFrame = "BUTTONS_Fight.png";
    static constexpr const char* kHaveAccountKey = "HAVE_AN_ACCOUNT";
    static constexpr const char* kMigrationTitleKey = "MIGRATE_ACCOUNT";
    static constexpr int kZOrder = 1000;
    static constexpr int kContainerZOrder = 10;
    static constexpr int kLiftedZOrder = 20;
    static constexpr int kHandZOrder = 1000;
    // Time "runs" above this scheduler time scale; at or below it everything happens at once.
    static constexpr float kRunningTimeScale = 0.2f;

    // The overlay, made on first use; null when it cannot be made (a sheet or the guide is
    // missing).
    static TutorialSystem* getInstance();
    // Drops the overlay (tests).
    static void destroyInstance();

    // Starts a step on screen: the overlay goes on the screen, the step becomes the session's,
    // and a text step shows its first text. Any running step is dropped without its callback,
    // its lifted nodes put back. False when the screen is missing.
    bool init(TutorialSteps step, LayerExtension* screen);
    // As above, for any step, with the nodes the step lifts (step 1 adds its have-an-account
    // button itself).
    bool init(TutorialSteps step, LayerExtension* screen, const std::vector<engine::Node*>& nodes);

    // Set after init (init clears it); called once when the step ends.
    void setTutorialCloseCallback(CloseCallback callback);
    void setOnChangeCallback(std::function<void()> callback);
    // Calls the change callback once and forgets it.
    void callOnChangeCallback();

    // Ends the step: the bubble and guide slide away while time runs, then the overlay leaves
    // and the close callback runs; with time frozen all of it happens now.
    void closeThis();
    // Ends the step now.
    void closeThisNow();

    TutorialSteps getTutorialStep() const;

    // The bubble with the text of the key, at the top or the bottom by the key.
    void showMessage(const std::string& key);
    void openBubble();
    void closeBubble();
    void openLogoSprite();
    void closeLogoSprite();
    void closeBubbleAndLogoSprite();
    void openThis();
    // Lifts the nodes onto the overlay (in place, or at their screen positions), then shows the
    // hand when the step has one.
    void addNode(const std::vector<engine::Node*>& nodes, bool keepInPlace);
    bool isSetHand() const;
    // Where the hand points for the current step, on the screen.
    engine::Vec2 getHandPosition() const;
    // The have-an-account button: the migration code popup on the overlay.
    void onAlreadyHaveAccountClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // What is showing (tests and the gallery).
    bool hasStep() const { return static_cast<bool>(_stepObject); }
    const TutorialBase* getStepObject() const { return _stepObject.get(); }
    const std::string& getShownKey() const { return _shownKey; }
    const std::vector<NodeObjects>& getNodeObjects() const { return _lifted; }
    engine::Scale9Sprite* getBubble() const { return _bubble.getBubble(); }
    gdLabel* getBubbleLabel() const { return _bubble.getLabel(); }
    engine::SkeletonAnimation* getGuide() const { return _bubble.getGuide(); }
    engine::Sprite* getHand() const { return _hand; }
    bool isBubbleOpen() const { return _bubble.isOpen(); }
    bool isGuideOpen() const { return _bubble.isGuideOpen(); }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The back key and popping act only at step 4 (leaving the barracks for the map).
    void popThis() override;
    void keyBack() override;
    // The overlay outlives the screens it visits (see the class comment).
    void cleanup() override {}

    const char* getTypeName() const override { return "TutorialSystem"; }
    void describe(engine::PropertyList& properties) const override;

  protected:
    TutorialSystem();
    ~TutorialSystem() override;
    bool init() override;

  private:
    static bool timeRuns();
    void showHand();
    void detachLifted(bool putBack);
    void retainAndRemove(CloseCallback callback);
    engine::ui::Button* createHaveAccountButton();

    TutorialBubble _bubble;
    engine::Sprite* _hand = nullptr;
    std::unique_ptr<TutorialBase> _stepObject;
    std::vector<NodeObjects> _lifted;
    CloseCallback _closeCallback;
    std::function<void()> _changeCallback;
    std::string _shownKey;
};

}  // namespace Galdora
