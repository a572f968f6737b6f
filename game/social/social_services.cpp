/*
 * Fills the hooks of other subsystems with lambdas that forward to the league system or open
 * social screens. Installing only stores them; the singletons are fetched and the screens created
 * when a hook is called. The openers share one pattern: create the screen, then push it on the
 * calling screen only if creation succeeded.
 */
#include "game/social/social_services.h"

#include <rapidjson/document.h>

#include <stdexcept>

#include "game/core/data/core_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_system.h"
#include "game/fight/loader/fight_loader_hooks.h"
#include "game/social/friend_panel.h"
#include "game/social/inbox_panel.h"
#include "game/social/league_panel.h"
#include "game/social/league_promotion_panel.h"
#include "game/social/league_system.h"
#include "game/social/public_profile_scene.h"
#include "game/social/public_profile_scene_new.h"
#include "game/social/send_message_popup.h"
#include "game/world/map/map_hooks.h"

namespace Galdora {

void SocialServices::install() {
    using Json = rapidjson::Value;
    // The lambdas stored below capture nothing, so they stay valid after install returns.
    ServiceHooks& hooks = ServiceHooks::get();
    // The login fails on a malformed "leagueInfo"; the configuration's reader keeps the state.
    hooks.initLeague = [](const Json& data) {
        if (!LeagueSystem::getInstance()->init(data)) {
            // The lambda returns nothing, so a false from init has to leave as an exception, which
            // the caller must be ready to catch.
            throw std::invalid_argument("json: member data type mismatch");
        }
    };
    hooks.purgeLeague = [] { LeagueSystem::getInstance()->purge(); };
    CoreHooks::get().initLeagueRewards = [](const Json& config) {
        LeagueSystem::getInstance()->initLeagueRewards(config);
    };

    MapHooks& map = MapHooks::get();
    // An unranked player has no promotion panel to show, so no result either.
    map.leagueResult = [] {
        const LeagueSystem* league = LeagueSystem::getInstance();
        // With league 0 and a result state of 2 this gives 0; the state itself is left as it is.
        return league->getCurrentLeague() > 0 ? league->getResultState() : 0;
    };
    map.clearLeagueResult = [] { LeagueSystem::getInstance()->clearResultState(); };

    // The standing is put together at each call, so it holds the league, score and crowns of that
    // moment.
    FightLoaderHooks::get().leagueStanding = [] {
        const UserSystem* user = UserSystem::getInstance();
        return FightLoaderHooks::LeagueStanding{LeagueSystem::getInstance()->getCurrentLeague(),
                                                user->score, user->crowns};
    };

    ScreenOpeners& openers = ScreenOpeners::get();
    openers.sendMessagePopup.set(
        [](LayerExtension* screen, int64_t receiverId, std::string name, bool clanMessage) {
            // When create gives null nothing is pushed, and the calling screen stays as it was.
            if (SendMessagePopup* popup = SendMessagePopup::create(receiverId, name, clanMessage)) {
                screen->pushPopup(popup);
            }
        });
    openers.friendPanel.set([](LayerExtension* screen) {
        if (FriendPanel* panel = FriendPanel::create()) {
            screen->pushPopup(panel);
        }
    });
    openers.inboxPanel.set([](LayerExtension* screen) {
        if (InboxPanel* panel = InboxPanel::create()) {
            screen->pushPopup(panel);
        }
    });
    openers.publicProfileScene.set([](LayerExtension* screen, const rapidjson::Value& roosters,
                                      GameType gameType, std::string name) {
        if (auto* profile = PublicProfileScene::create(roosters, gameType, name)) {
            screen->pushPopup(profile);
        }
    });
    // Takes a player id, where the opener above is handed the roosters as JSON.
    openers.publicProfileSceneNew.set(
        [](LayerExtension* screen, GameType gameType, int64_t playerId, std::string name) {
            if (auto* profile = PublicProfileSceneNew::create(gameType, playerId, name)) {
                screen->pushPopup(profile);
            }
        });
    // Leaderboards and the league result.
    openers.leaguePanel.set([](LayerExtension* screen, int leftTab) {
        // The tab arrives as a plain int, so callers can do without LeagueLeftTab. The cast checks
        // no range: the number has to be one of the enum's values.
        if (LeaguePanel* panel = LeaguePanel::create(static_cast<LeagueLeftTab>(leftTab))) {
            screen->pushPopup(panel);
        }
    });
    openers.leaguePromotionPanel.set([](LayerExtension* screen) {
        if (LeaguePromotionPanel* panel = LeaguePromotionPanel::create()) {
            screen->pushPopup(panel);
        }
    });
}

}  // namespace Galdora
