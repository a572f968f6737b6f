#pragma once

namespace Galdora {

// Connects the account subsystem to the rest of the game.
struct AccountServices {
    // Points the core's migration hooks at MigrationSystem and sets the openers of the account
    // screens other subsystems open (the rewarded advert popup, the nickname popup). Start-up calls
    // it once.
    static void install();
};

}  // namespace Galdora
