/*
 * Gives the caller an empty scene in place of an opponent screen: init refuses whatever it is
 * handed, so create yields null and createScene has no screen to show.
 */
#include "game/world/tournaments/tournament_accept_opponent_scene.h"

namespace Galdora {

engine::Scene* TournamentAcceptOpponentScene::createScene(const TournamentDetailsData& own,
                                                          const TournamentDetailsData& opponent,
                                                          int number) {
    engine::Scene* scene = engine::Scene::create();
    // The result is dropped because it is null while init returns false. Once init can succeed,
    // the screen has to be added to the scene here.
    create(own, opponent, number);
    return scene;
}

TournamentAcceptOpponentScene* TournamentAcceptOpponentScene::create(
    const TournamentDetailsData& own, const TournamentDetailsData& opponent, int number) {
    return engine::createRef(
        new TournamentAcceptOpponentScene(),
        [&](TournamentAcceptOpponentScene* screen) { return screen->init(own, opponent, number); });
}

bool TournamentAcceptOpponentScene::init(const TournamentDetailsData&, const TournamentDetailsData&,
                                         int) {
    // What the screen would show is not decided; until it is, it is never built.
    return false;
}

}  // namespace Galdora
