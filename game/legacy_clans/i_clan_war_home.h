#pragma once

#include "game/legacy_clans/i_clan_home.h"

namespace Galdora {

// The backgrounds of the clan home screen.
enum class ClanBackgroundType : int { Leaving = 0, NoClan = 1, Clan = 2, ClanWar = 3 };

// What the older clan war screens need of the clan home screen below them: its war button, its
// chat panel, its background, and taking the screen back when the war screen leaves.
class IClanWarHome : public IClanHome {
  public:
    // 2: "START_WAR"; 1: "WAR".
    virtual void sendWarButton(int type) = 0;
    // True when it closed an open chat panel.
    virtual bool closeChatPanel() = 0;
    virtual void changeBackgroundWithFlash(ClanBackgroundType type) = 0;
    // Removes the war screen and brings the home's panels back.
    virtual void backFromClanWar(bool flash) = 0;

  protected:
    ~IClanWarHome() = default;
};

}  // namespace Galdora
