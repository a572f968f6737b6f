/*
 * Reads a building's unlock level from the server configuration, using the type as a list index
 * that is checked at both ends first.
 */
#include "game/world/map/building_type.h"

#include "game/core/data/game_configs.h"

namespace Galdora {

int getBuildingUnlockLevel(int type) {
    const ConfigValue levels =
        GameConfigs::getInstance()->getConfigQuietly(kBuildingUnlockLevelsConfig);
    const ConfigValue::List& list = levels.asList();
    if (type < 0 || static_cast<size_t>(type) >= list.size()) {
        return 0;
    }
    return list[static_cast<size_t>(type)].asInt();
}

}  // namespace Galdora
