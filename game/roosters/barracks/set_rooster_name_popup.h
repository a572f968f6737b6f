#pragma once

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

class CustomizePanel;

// The popup in which the player names a new rooster: one text field and a confirm button that
// hands the name to the customisation panel, which sends it and removes this popup once the
// server has accepted the rooster. A name counts from 4 bytes up to the field's length limit.
class SetRoosterNamePopup : public LayerExtension, public engine::ui::EditBoxDelegate {
  public:
    static constexpr int kMaxNameConfig = 134;
    static constexpr int kDefaultMaxName = 12;
    static constexpr size_t kMinNameBytes = 4;

    // Null without a panel or when a part cannot be made.
    static SetRoosterNamePopup* create(CustomizePanel* panel);

    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox*) override {}

    engine::ui::EditBox* getEditBox() const { return _editBox; }
    engine::ui::Button* getConfirmButton() const { return _confirmButton; }
    engine::ui::Button* getCloseButton() const { return _closeButton; }

    const char* getTypeName() const override { return "SetRoosterNamePopup"; }

  private:
    SetRoosterNamePopup() = default;
    bool init(CustomizePanel* panel);
    void setConfirmEnabled(bool enabled);
    void onConfirm();

    CustomizePanel* _panel = nullptr;  // the parent, not owned
    // Children of the frame, or null.
    engine::ui::EditBox* _editBox = nullptr;
    engine::ui::Button* _confirmButton = nullptr;
    engine::ui::Button* _closeButton = nullptr;
};

}  // namespace Galdora
