#pragma once

#include "engine/ui/bars.h"
#include "game/clans/gd_clan_records.h"
#include "game/core/ui/popup_panel.h"

namespace Galdora {

// How many cards an open donation request has received of how many it may receive, with the
// requested card.
class GDClanDonatedCardsPanel : public PopupPanel {
  public:
    static constexpr float kWidth = 240;

    static GDClanDonatedCardsPanel* create(const GDClanDonationData& donation);

    void okButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The card picture with the item's icon and name; the empty card for an item not in the
    // catalogue; null without the card picture.
    static engine::Node* getItemIcon(int shopItemId);
    // Cards a request of the item may receive: the donation table's row of its card rarity;
    // 0 for an item not in the catalogue or a rarity without a row.
    static int getDonationLimit(int shopItemId);

    engine::ui::LoadingBar* getProgressBar() const { return _progressBar; }
    gdLabel* getProgressLabel() const { return _progressLabel; }

    const char* getTypeName() const override { return "GDClanDonatedCardsPanel"; }

  private:
    GDClanDonatedCardsPanel() = default;
    bool init(const GDClanDonationData& donation);

    engine::ui::LoadingBar* _progressBar = nullptr;
    gdLabel* _progressLabel = nullptr;
};

}  // namespace Galdora
