#pragma once

namespace Galdora {

// Connects the rooster and item models to the rest of the game.
struct RoosterServices {
    // Points the session's and the configuration's hooks at the rooster store, the owned items,
    // the catalogue and the gym: the login readers, the logout purges, the rooster level table,
    // the highest rooster level and the card rarity of an item. Start-up calls it once.
    static void installSessionHooks();
    // Sets the openers of the arsenal, its pick mode, the repair panel, the barracks, the item
    // side panel, the gym and the level-up popups. Start-up calls it once.
    static void installScreenOpeners();
};

}  // namespace Galdora
