#pragma once

#include "engine/ui/layout.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_panel.h"

namespace Galdora {

// The card-donation request popup: the player's arsenal in pick mode; a picked card, once
// confirmed, is asked of the clan mates with "gdclan_donate_request" and becomes the player's
// open request in the own clan.
class GDClanArsenalPanel : public PopupPanel {
  public:
    static constexpr const char* kApiName = "gdclan_donate_request";

    static GDClanArsenalPanel* create();

    // The picker in a clipping layout on the frame.
    bool setArsenal();
    // The confirmation box of a picked card; nothing for an id below 1.
    void sendItemRequest(int shopItemId);
    // The confirmation box's buttons.
    void itemRequest(engine::Ref* sender);
    void closeMessageBoxPopUp(engine::Ref* sender);

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    MessageBoxPopup* getConfirmPopup() const { return _confirmPopup.get(); }
    engine::ui::Layout* getPickerHolder() const { return _pickerHolder; }

    const char* getTypeName() const override { return "GDClanArsenalPanel"; }

  private:
    GDClanArsenalPanel() = default;
    bool init() override;
    void closeConfirmPopup();

    engine::RefPtr<MessageBoxPopup> _confirmPopup;  // tagged with the shop item id
    engine::ui::Layout* _pickerHolder = nullptr;    // child of the frame
};

}  // namespace Galdora
