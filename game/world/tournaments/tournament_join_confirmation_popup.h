#pragma once

#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

class TournamentScene;

// The are-you-sure popup of a tournament registration: its gem button, labelled with the
// price, confirms the registration on the list screen.
class TournamentJoinConfirmationPopup : public LayerExtension {
  public:
    static TournamentJoinConfirmationPopup* create(TournamentScene* list, int tournamentId,
                                                   int price);

    void confirm();
    engine::ui::Button* getGemButton() const { return _gemButton; }
    int getTournamentId() const { return _tournamentId; }

    const char* getTypeName() const override { return "TournamentJoinConfirmationPopup"; }

  private:
    TournamentJoinConfirmationPopup() = default;
    bool init(TournamentScene* list, int tournamentId, int price);

    TournamentScene* _list = nullptr;
    int _tournamentId = -1;
    engine::ui::Button* _gemButton = nullptr;
};

}  // namespace Galdora
