#pragma once

#include "engine/scene/scene.h"
#include "game/fight/arena/pvp.h"
#include "game/world/tournaments/tournament_data.h"

namespace Galdora {

// The tournament's variant of the arena opponent screen, kept as a placeholder: it cannot be
// built, so it never shows.
class TournamentAcceptOpponentScene : public Pvp {
  public:
    // A new scene without the screen in it (the screen cannot be built).
    static engine::Scene* createScene(const TournamentDetailsData& own,
                                      const TournamentDetailsData& opponent, int number);
    // Always null.
    static TournamentAcceptOpponentScene* create(const TournamentDetailsData& own,
                                                 const TournamentDetailsData& opponent, int number);

    void openLayoutPanelCallBack(int) {}
    void closeLayoutPanelCallBack(int) {}

    const char* getTypeName() const override { return "TournamentAcceptOpponentScene"; }

  private:
    TournamentAcceptOpponentScene() = default;
    bool init(const TournamentDetailsData& own, const TournamentDetailsData& opponent, int number);
};

}  // namespace Galdora
