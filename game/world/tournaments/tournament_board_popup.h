#pragma once

#include <rapidjson/document.h>

#include <initializer_list>

#include "engine/scene/sprite.h"
#include "engine/ui/list_view.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The look the tournament leaderboard and reward popups share: a background, a foreground
// plate, a title plate with its title image, a back button that closes the popup, and a list
// over the foreground.
class TournamentBoardPopup : public LayerExtension {
  public:
    engine::Sprite* getBackground() const { return _background; }
    engine::ui::ListView* getList() const { return _list; }

  protected:
    TournamentBoardPopup() = default;
    using LayerExtension::init;
    // Loads the sheets and builds the common look; false when a part of it is missing.
    bool initBoard(std::initializer_list<const char*> sheets, const char* titlePlateFrame,
                   const char* titleFrame, float itemsMargin);
    // The body of the board requests: the session token.
    static rapidjson::Document tokenBody();

  private:
    engine::Sprite* _background = nullptr;
    engine::ui::ListView* _list = nullptr;
};

}  // namespace Galdora
