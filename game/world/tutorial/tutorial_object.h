#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/scene/node.h"
#include "game/world/tutorial/tutorial_steps.h"

namespace Galdora {

class TutorialSystem;

// The behaviour of one running tutorial step: the texts still to show (one per tap) and the
// nodes to lift. TutorialSystem owns it and asks it on every tap of the overlay; a false
// answer ends the step unless the step waits for a lifted node's own touch.
class TutorialBase {
  public:
    virtual ~TutorialBase() = default;
    TutorialBase(const TutorialBase&) = delete;
    TutorialBase& operator=(const TutorialBase&) = delete;

    // Fills the texts of the step, snaps the bubble and the guide away, opens the guide when
    // asked and takes the first tap (the first text, or the lift).
    void init(TutorialSteps step, bool guide);
    void init(TutorialSteps step, const std::vector<engine::Node*>& nodes, bool keepInPlace,
              bool guide);

    // One tap of the overlay; false when the step has nothing more to show.
    virtual bool onTouch() = 0;

    TutorialSteps getStep() const { return _step; }
    bool hasGuide() const { return _guide; }
    bool waitsForNode() const { return _waitsForNode; }
    bool hasLifted() const { return _lifted; }
    size_t getTextsLeft() const { return _texts.size(); }

    // The step object of a kind.
    static std::unique_ptr<TutorialBase> make(TutorialKind kind, TutorialSystem& system);

    explicit TutorialBase(TutorialSystem& system) : _system(system) {}

  protected:
    // Shows the next text; false when none is left.
    bool showNextText();
    // Lifts the nodes, once.
    void liftNodes();

    TutorialSystem& _system;
    bool _waitsForNode = false;

  private:
    TutorialSteps _step = 0;
    std::deque<std::string> _texts;
    std::vector<engine::RefPtr<engine::Node>> _nodes;
    bool _keepInPlace = false;
    bool _guide = false;
    bool _lifted = false;
};

// Texts only; the node list is ignored.
class TutorialObject01 : public TutorialBase {
  public:
    using TutorialBase::TutorialBase;
    bool onTouch() override;
};

// Texts, then the nodes lifted with the last one; then the step waits for a node's touch.
class TutorialObject02 : public TutorialBase {
  public:
    using TutorialBase::TutorialBase;
    bool onTouch() override;
};

// The nodes lifted at once; the step waits for a node's touch.
class TutorialObject03 : public TutorialBase {
  public:
    using TutorialBase::TutorialBase;
    bool onTouch() override;
};

// As 02, but the tap after the lift ends the step.
class TutorialObject04 : public TutorialBase {
  public:
    using TutorialBase::TutorialBase;
    bool onTouch() override;
};

// The nodes lifted at once; a tap outside them ends the step.
class TutorialObject05 : public TutorialBase {
  public:
    using TutorialBase::TutorialBase;
    bool onTouch() override;
};

}  // namespace Galdora
