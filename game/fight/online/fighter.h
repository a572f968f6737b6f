#pragma once

#include <map>
#include <memory>

#include "game/fight/rules/fight_action.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

class FightActionData;

// One rooster of the online team fight: its own copy of the rooster record, its hit points,
// its team and side, and one action record per action it can take.
class Fighter {
  public:
    Fighter();
    ~Fighter();
    Fighter(const Fighter&) = delete;
    Fighter& operator=(const Fighter&) = delete;

    // Takes the rooster, builds its actions and starts at the rooster's total HP. False without
    // a rooster or when no action could be built.
    bool init(std::unique_ptr<RoosterData> rooster, int team, bool isLocal);
    // One record per action 0 to 6 whose initialisation succeeds; false when none does.
    bool initActions();
    // None when the fighter has no such action.
    FightActionData* getActionData(FightAction action) const;

    RoosterData* getRoosterData() const { return _rooster.get(); }
    int getHitPoints() const { return _hitPoints; }
    void setHitPoints(int hitPoints) { _hitPoints = hitPoints; }
    bool getFighterAlive() const { return _hitPoints > 0; }
    int getTeam() const { return _team; }
    bool getIsLocal() const { return _isLocal; }

  private:
    std::unique_ptr<RoosterData> _rooster;
    std::map<FightAction, std::unique_ptr<FightActionData>> _actions;
    int _hitPoints = 0;
    int _team = 0;
    bool _isLocal = false;
};

}  // namespace Galdora
