#pragma once

#include "game/fight/roll/fight_roll.h"

namespace Galdora {

// The roll of the online fight: a FightRoll that also keeps the acting fighter's ability.
class FightRollEx : public FightRoll {
  public:
    static FightRollEx* create(FightAction action, const DrawChanceHolder& chances,
                               const RoosterData* rooster, bool attacking, FightAbility ability);

    bool createProgressBars() override;
    void changeIcon(FightAction action) override;

    FightAbility getAbility() const { return _ability; }

    const char* getTypeName() const override { return "FightRollEx"; }

  private:
    FightRollEx() = default;

    FightAbility _ability = FightAbility::None;
};

}  // namespace Galdora
