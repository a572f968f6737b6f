#pragma once

#include <cstdint>
#include <functional>

namespace Galdora {

class LayerExtension;

// What the town map and the resources bar read of systems that later issues bring: chests and
// the one-time offer, daily login, live events, the piggy bank, the league, clans and the
// tutorial. Each starts as a neutral answer (nothing to show) or a no-op; the owning
// subsystem's start-up wiring replaces it with the real call, never with an empty function.
struct MapHooks {
    // ChestSystem: chests the player holds (at most eight), whether one is ready to open
    // (state 2) and whether one is being opened (state 1).
    std::function<int()> chestCount = [] { return 0; };
    std::function<bool()> anyChestReady = [] { return false; };
    std::function<bool()> anyChestOpening = [] { return false; };
    // ChestSystem::getOfferAvailable, and its flag that the one-time offer popup is to be shown.
    std::function<bool()> offerAvailable = [] { return false; };
    std::function<bool()> offerPopupPending = [] { return false; };
    // DailyLoginSystem: whether the next daily reward's time has passed.
    std::function<bool()> dailyRewardReady = [] { return false; };
    // PiggyBankManager::getShowPiggyBankPopup.
    std::function<bool()> showPiggyBankPopup = [] { return false; };
    // LiveOpsSystem: the number of live events, whether one is enabled, and when the live
    // events end (server seconds).
    std::function<int()> liveOpsCount = [] { return 0; };
    std::function<bool()> anyLiveOpsEnabled = [] { return false; };
    std::function<int64_t()> liveOpsEndTime = [] { return int64_t{0}; };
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
