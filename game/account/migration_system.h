#pragma once

#include <rapidjson/document.h>

#include <string>

namespace Galdora {

// The client's side of moving an account between devices: the confirmation status of the
// player's contact data and what the signed-in platform saved game says. A stand-in for the
// account subsystem's migration flow; it keeps the state the core reads and writes. The fields
// are read and written directly. Main thread only.
class MigrationSystem {
  public:
    static MigrationSystem* getInstance();
    // Back to the start values (tests; the game keeps it for the whole process).
    static void destroyInstance();
    // Points the core's migration hooks (the saved game's player id, the load after sign-in,
    // the login's confirmation status, the logout purge) at this system. Start-up runs it.
    static void install();

    // Logout: the confirmation status goes back to 0; the saved-game fields stay.
    void purge();
    // The login reply's data: "confirmationStatus" when present and not null, else 0.
    void initConfirmationStatus(const rapidjson::Value& data);
    // The "Data" of the saved-game lookup: "Username" and "MaxLevel", each when present.
    void loadCenterSavedGameData(const rapidjson::Value& data);
    // Forgets the saved game's account: no name, no id, level -1.
    void resetCenterSavedGameData();

    // 0 none, 1 e-mail address, 2 phone number, 3 both confirmed.
    int confirmationStatus = 0;
    // The next successful platform sign-in is to load the saved game.
    bool loadSavedDataAfterSignIn = false;
    std::string savedGameUserName;
    // The player id found in the platform saved game; empty when none.
    std::string savedGameUserId;
    // -1 while none is known.
    int savedGameMaxLevel = -1;

  private:
    MigrationSystem() = default;
};

}  // namespace Galdora
