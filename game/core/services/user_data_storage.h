#pragma once

namespace Galdora {

// The persistent defaults of the key-value store written at first launch, at start and at
// logout.
class UserDataStorage {
  public:
    // On the first launch only ("FirstLaunch" absent or true): resetDefaults, then the tutorial
    // switched on.
    static void firstTimeDefaults();
    // Seeds the cosmetic random generator with the time.
    static void startupDefaults();
    // Full volumes, a failed login to retry, no first launch; purges the shop and the session.
    static void resetDefaults();
    // Purges the shop, the session, the top bar, the tutorial panel and the roosters.
    static void onLogout();
};

}  // namespace Galdora
