#pragma once

#include <functional>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/world/tutorial/tutorial_bubble.h"

namespace Galdora {

// The stage of the older first-run flows that TutorialPanel follows: 0 to 5, or
// kNoTutorialMainState before any is set.
using TutorialMainState = int;
constexpr TutorialMainState kNoTutorialMainState = 6;

// The older tutorial overlay, kept for first-visit explanations of single screens: a dim layer
// with the text bubble and the guide, a fixed chain of texts walked one per tap, one node of
// the screen lifted above the dim layer, a pointing hand during the first-run tutorial, and the
// screen's callback when it is done.
//
// One panel for the process (released at logout by purge). A screen closes any open panel,
// calls init and adds the panel on itself (placeOn); a tap closes it or the screen does. The
// callbacks are the screen's: they must not outlive it, so a screen that leaves while the panel
// is on it closes the panel first. Like the tutorial overlay the panel keeps its listeners when
// a screen it was on is cleaned up.
class TutorialPanel : public LayerExtension {
  public:
    using Callback = std::function<void()>;

    static constexpr const char* kHandFrame = "TP_Hand.png";
    static constexpr const char* kHaveAccountFrame = "Green botton_resized.png";
    static constexpr const char* kHaveAccountKey = "HAVE_AN_ACCOUNT";
    static constexpr const char* kMigrationTitleKey = "MIGRATE_ACCOUNT";
    static constexpr const char* kHaveAccountName = "tutorial_panel_have_account";
    // The z-order of the panel on the screen that shows it.
    static constexpr int kZOrder = 1000;
    static constexpr int kContainerZOrder = 10;
    static constexpr int kLiftedZOrder = 20;
    static constexpr int kHaveAccountZOrder = 30;
    static constexpr int kHandZOrder = 90;

    // The panel, made on first use; null when it cannot be made (a sheet or the guide is
    // missing).
    static TutorialPanel* getInstance();
    static bool hasInstance();
    // Releases the panel (logout): a lifted node goes home, the panel leaves its screen.
    static void purge();

    // Fills the panel for a text (empty: no bubble, the node lifted at once) and a node to lift
    // (or none). closeOnTap: the tap after the last text closes the panel and calls the
    // callback. nodeTakesTouch: a touch inside the node calls the callback and reaches the
    // node. liftCount: the tap at which the node is lifted (the first tap is 1).
    void init(const std::string& textKey, engine::Node* node, bool closeOnTap, bool nodeTakesTouch,
              int liftCount);
    // As init, with the node lifted at once.
    void initType2(const std::string& textKey, engine::Node* node, bool closeOnTap,
                   bool nodeTakesTouch, int liftCount);
    // As init with nodeTakesTouch, and a second node that setSecondStep lifts in the first's
    // place.
    void initMainMenuLeftButtons(const std::string& textKey, engine::Node* node,
                                 engine::Node* secondNode, bool closeOnTap, int liftCount);
    // Takes the panel off any screen and adds it on parent at the origin, at kZOrder.
    void placeOn(engine::Node* parent);

    // The bubble to its side and the guide in.
    void openThis();
    // The bubble and the guide slide away, then closeTutorialPanel.
    void closeThis();
    // The lifted node goes home, the second node is forgotten and the panel leaves its parent.
    void closeTutorialPanel();
    // As closeTutorialPanel, leaving the panel where it is.
    void closeTutorialPanelNoRemove();
    void closeBubble();
    // The first node goes home and the second is lifted in its place.
    void setSecondStep();
    // The next sub-step: the node leaves the screen and is forgotten.
    void releaseNode();
    // Where the lifted node goes back to.
    void setNodeParent(engine::Node* parent);

    void setCallBack(Callback callback) { _callback = std::move(callback); }
    void callCallBack();
    void setOnEnterMainMenuCallback(Callback callback) { _mainMenuCallback = std::move(callback); }
    void callOnEnterMainMenuCallback();

    // Starts a stage (sub-step 0); a change to 0 to 5 sends "tutorial_0" to "tutorial_5".
    void setTutorialState(TutorialMainState state);
    TutorialMainState getTutorialState() const { return _state; }
    // Shop mode: the node is lifted where it stands, without moving.
    void setIsShop(bool shop) { _shopMode = shop; }
    // Main-menu mode: taps after the lift call the callback.
    void setIsMainMenuPopup(bool mainMenu) { _mainMenuMode = mainMenu; }
    void setIsPause(bool pause) { _pauseFlag = pause; }
    // Pause-scene mode: everything moves at once; turning it on opens the panel.
    void setIsPauseScene(bool pauseScene);
    void setLogoSpriteVisible(bool visible);

    // The have-an-account button: the migration code popup on the panel.
    void haveAccountCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The panel cannot be popped.
    void popThis() override {}
    // The panel outlives the screens it visits (see the class comment).
    void cleanup() override {}

    // What is showing (tests and the gallery).
    const std::string& getTextKey() const { return _textKey; }
    engine::Node* getNode() const { return _node.get(); }
    bool isNodeLifted() const { return _nodeLifted; }
    int getTapCount() const { return _tapCount; }
    int getOpenCount() const { return _openCount; }
    int getSubStep() const { return _subStep; }
    const TutorialBubble& getBubble() const { return _bubble; }
    engine::Sprite* getHand() const { return _hand; }
    engine::ui::Button* getHaveAccountButton() const { return _haveAccount; }

    const char* getTypeName() const override { return "TutorialPanel"; }
    void describe(engine::PropertyList& properties) const override;

  protected:
    TutorialPanel();
    ~TutorialPanel() override;
    bool init() override;

  private:
    // Every touch of the panel, ahead of its lifted node; false lets it through to the node.
    bool handleTouch(engine::Touch* touch);
    bool touchInside(const engine::Node* node, engine::Touch* touch) const;
    bool animated() const { return !_pauseSceneMode; }
    void showText(const std::string& key);
    void changeToType2();
    // Lifts the node onto the panel (where it stands in shop mode, otherwise at its place on
    // the screen), once.
    void liftNode(float screenX = -1);
    // The lifted node back to its parent (or off the panel when it has none); forgets it.
    void putNodeBack();
    void checkHaveAccount();
    void updateHand();

    TutorialBubble _bubble;
    engine::Sprite* _hand = nullptr;
    engine::ui::Button* _haveAccount = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchCatcher;

    std::string _textKey;
    engine::RefPtr<engine::Node> _node;
    engine::RefPtr<engine::Node> _nodeParent;
    engine::Vec2 _nodePosition;
    int _nodeZOrder = 0;
    bool _nodeLifted = false;
    engine::RefPtr<engine::Node> _secondNode;

    int _tapCount = 0;
    int _liftCount = 0;
    int _openCount = 0;
    int _subStep = 0;
    bool _closeOnTap = false;
    bool _nodeTakesTouch = false;
    bool _shopMode = false;
    bool _mainMenuMode = false;
    bool _pauseSceneMode = false;
    bool _pauseFlag = false;
    bool _type2 = false;
    bool _bubbleTop = false;
    TutorialMainState _state = kNoTutorialMainState;
    Callback _callback;
    Callback _mainMenuCallback;
};

}  // namespace Galdora
