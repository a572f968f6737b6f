#pragma once

namespace Galdora {

// Connects the social subsystem (chat, friends, profiles, inbox, leagues) to the rest of the
// game.
struct SocialServices {
    // Points the session's hooks at LeagueSystem (the login's and the configuration's league,
    // the reward table, its purge), the town map's league result and the fight entry's league
    // standing. Start-up calls it once.
    static void install();
};

}  // namespace Galdora
