#include "game/fight/online/fighter.h"

#include "game/fight/online/fight_action_data.h"

namespace Galdora {

Fighter::Fighter() = default;
Fighter::~Fighter() = default;

bool Fighter::init(std::unique_ptr<RoosterData> rooster, int team, bool isLocal) {
    if (rooster == nullptr) {
        return false;
    }
    _rooster = std::move(rooster);
    _team = team;
    _isLocal = isLocal;
    _hitPoints = _rooster->getRoosterTotalStat(RoosterStat::HP);
    return initActions();
}

bool Fighter::initActions() {
    _actions.clear();
    for (int value = 0; value < kFightActionCount; ++value) {
        auto data = std::make_unique<FightActionData>();
        if (data->init(this, static_cast<FightAction>(value))) {
            _actions[static_cast<FightAction>(value)] = std::move(data);
        }
    }
    return !_actions.empty();
}

FightActionData* Fighter::getActionData(FightAction action) const {
    const auto found = _actions.find(action);
    return found == _actions.end() ? nullptr : found->second.get();
}

}  // namespace Galdora
