#include "game/roosters/rooster_services.h"

#include "game/core/core_hooks.h"

namespace Galdora {

RoosterServices::RoosterServices() : nowTime([] { return CoreHooks::get().nowTime(); }) {}

RoosterServices& RoosterServices::get() {
    static RoosterServices services;
    return services;
}

void RoosterServices::reset() {
    get() = RoosterServices();
}

}  // namespace Galdora
