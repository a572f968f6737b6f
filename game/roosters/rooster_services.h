#pragma once

#include <functional>
#include <string>

namespace Galdora {

// The seam between the rooster and item models and the rest of the game.
struct RoosterServices {
    // BackgroundNode::showMessage: queues a localized information text. A no-op until the
    // background node is wired in; replace it with a working function, never an empty one.
    std::function<void(const std::string& text)> showMessage = [](const std::string&) {};

    static RoosterServices& get();
    // Every hook back to its default (tests).
    static void reset();

    // Points the session's and the configuration's hooks at the rooster store, the owned items,
    // the catalogue and the gym: the login readers, the logout purges, the rooster level table,
    // the highest rooster level and the card rarity of an item. Start-up calls it once.
    static void installSessionHooks();
};

}  // namespace Galdora
