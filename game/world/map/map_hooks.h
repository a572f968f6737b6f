#pragma once

#include <cstdint>
#include <functional>

namespace Galdora {

class LayerExtension;

// What the town map reads of systems that later issues bring: the league, clans and the
// tutorial. Each starts as a neutral answer (nothing to show) or a no-op; the owning
// subsystem's start-up wiring replaces it with the real call, never with an empty function.
struct MapHooks {
    // LeagueSystem: the league result waiting to be shown (0 for none), and clearing it.
    std::function<int()> leagueResult = [] { return 0; };
    std::function<void()> clearLeagueResult = [] {};
    // GDClanSystem: the player's clan id (above 0 in a clan) and the war status of the held
    // detail of the player's own clan (2 at war; 0 when it is not held).
    std::function<int64_t()> clanId = [] { return int64_t{0}; };
    std::function<int()> ownClanWarStatus = [] { return 0; };
    // TutorialSystem::init: starts a tutorial step on the screen; onClose runs with the step
    // when the step closes.
    std::function<void(int step, LayerExtension* screen, std::function<void(int step)> onClose)>
        startTutorialStep = [](int, LayerExtension*, std::function<void(int)>) {};

    static MapHooks& get();
    // Every hook back to its neutral answer (tests).
    static void reset();
};

}  // namespace Galdora
