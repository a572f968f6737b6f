#pragma once

namespace Galdora {

// Connects the economy models to the rest of the game.
struct ShopServices {
    // Points the session's login readers and logout purges at the chests, the offer chest, the
    // daily login, the piggy bank, the quests and the live events, and every reply's quest
    // changes at the quest system, and sets the openers of the shop's popups. Start-up calls it
    // once.
    static void install();
};

}  // namespace Galdora
