#pragma once

#include "game/core/ui/system_popup.h"

namespace Galdora {

// With true, invites the player to rate the game in the store; with false, tells the player that
// this client is too old and must be updated. The main button opens the store page of the
// build's market (configuration 92) on every press and leaves the popup open; only the close
// button closes it.
class RatingForceUpdatePopup : public SystemPopup {
  public:
    static constexpr int kStorePageConfig = 92;

    static RatingForceUpdatePopup* create(bool rating);

    bool isRating() const { return _rating; }

    const char* getTypeName() const override { return "RatingForceUpdatePopup"; }

  private:
    RatingForceUpdatePopup() = default;
    bool init(bool rating);
    void openStorePage() const;

    bool _rating = false;
};

}  // namespace Galdora
