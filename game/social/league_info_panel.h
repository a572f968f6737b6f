#pragma once

#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

class LeaguePanel;

// The card that explains the leagues, opened from the league banner's info button inside the
// leaderboards panel: back returns to the panel, close closes both.
class LeagueInfoPanel : public LayerExtension {
  public:
    // panel: the leaderboards panel that holds the card (may be none). Null when a picture is
    // missing.
    static LeagueInfoPanel* createLeagueInfo(LeaguePanel* panel);

    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void backButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void keyBack() override;

    engine::ui::Button* getCloseButton() const { return _closeButton; }
    engine::ui::Button* getBackButton() const { return _backButton; }

    const char* getTypeName() const override { return "LeagueInfoPanel"; }

  private:
    LeagueInfoPanel() = default;
    bool initLeagueInfo(LeaguePanel* panel);

    LeaguePanel* _panel = nullptr;  // holds this card as a child of its body
    engine::ui::Button* _closeButton = nullptr;
    engine::ui::Button* _backButton = nullptr;
};

}  // namespace Galdora
