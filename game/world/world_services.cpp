#include "game/world/world_services.h"

#include "game/core/services/service_hooks.h"
#include "game/world/map/top_bar.h"

namespace Galdora {

void WorldServices::install() {
    ServiceHooks::get().purgeTopBar = [] { TopBar::purge(); };
}

}  // namespace Galdora
