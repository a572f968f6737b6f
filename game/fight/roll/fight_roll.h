#pragma once

#include <functional>
#include <vector>

#include "engine/scene/node.h"
#include "game/fight/rules/draw_chance_holder.h"
#include "game/fight/rules/fight_action.h"

namespace engine {
class Sprite;
}

namespace Galdora {

class RoosterData;

// The spinning wheel an action popup shows before its pattern: one coloured band per action,
// sized by the side's initial draw chance, under a wobbling pivot, with the icon of the band
// under the pivot in the middle. The wheel turns four times and slows down onto the middle of
// the band of the action already chosen, then calls its finish callback and leaves. A rage
// roll has no bands and never finishes by itself.
class FightRoll : public engine::Node {
  public:
    using FinishCallback = std::function<void()>;

    // The rooster is not owned (the item icons). Null when the sheet's pictures are missing.
    static FightRoll* create(FightAction action, const DrawChanceHolder& chances,
                             const RoosterData* rooster, bool attacking);

    // Builds the bands and the wheel's target; false when a band cannot be drawn.
    virtual bool createProgressBars();
    // The icon shows the action's picture; nothing changes when the action has none.
    virtual void changeIcon(FightAction action);

    // With a finish callback: calls it and leaves the parent. Without one nothing happens.
    void finish();
    void setFinishCallback(FinishCallback callback) { _finishCallback = std::move(callback); }

    void update(float dt) override;

    FightAction getAction() const { return _action; }
    const DrawChanceHolder& getDrawChances() const { return _chances; }
    bool isAttacking() const { return _attacking; }
    bool isFinished() const { return _finished; }
    // 360, then the end angle of each band; and each band's action.
    const std::vector<int>& getBandAngles() const { return _bandAngles; }
    const std::vector<FightAction>& getBandActions() const { return _bandActions; }
    float getTargetRotation() const { return _targetRotation; }
    engine::Node* getWheel() const { return _wheel; }
    engine::Sprite* getPivot() const { return _pivot; }
    engine::Sprite* getIcon() const { return _icon; }
    // The action whose picture the icon shows.
    FightAction getShownAction() const { return _shownAction; }

    const char* getTypeName() const override { return "FightRoll"; }

  protected:
    FightRoll() = default;
    bool initWithAction(FightAction action, const DrawChanceHolder& chances,
                        const RoosterData* rooster, bool attacking);

  private:
    void startFinishAction();

    FightAction _action = FightAction::Punch;
    DrawChanceHolder _chances;
    const RoosterData* _rooster = nullptr;
    bool _attacking = true;
    bool _finished = false;
    // Children of this node.
    engine::Sprite* _background = nullptr;
    engine::Node* _wheel = nullptr;
    engine::Sprite* _pivot = nullptr;
    engine::Sprite* _icon = nullptr;
    FightAction _shownAction = FightAction::Punch;
    std::vector<int> _bandAngles;
    std::vector<FightAction> _bandActions;
    float _targetRotation = 0;
    FinishCallback _finishCallback;
};

}  // namespace Galdora
