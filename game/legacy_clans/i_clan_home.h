#pragma once

#include <cstdint>

#include "game/legacy_clans/clan_details.h"

namespace Galdora {

class LayerExtension;

// What the older clan panels need of the clan home screen that opened them: joining and leaving
// the clan it shows, its membership state, its resources bar, reloading the player's clan, and
// the screen itself, on which the panels push their boxes.
class IClanHome {
  public:
    // False for a clan id below 0.
    virtual bool joinClan(int64_t clanId, int64_t roosterId, ClanDetails::RoosterRole role) = 0;
    virtual void leaveClan() = 0;
    virtual void setJoinState(ClanDetails::RoosterJoinState state) = 0;
    virtual void updateTopBarUI() = 0;
    virtual void fetchMyClan() = 0;
    virtual LayerExtension* getHomeScreen() = 0;

  protected:
    ~IClanHome() = default;
};

}  // namespace Galdora
