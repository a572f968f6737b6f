#pragma once

#include <rapidjson/fwd.h>

#include "engine/ui/edit_box.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

class FriendPanel;

// A friend request by the other player's numeric friend code. No screen opens it yet.
class AddFriendByCodePopup : public LayerExtension, public engine::ui::EditBoxDelegate {
  public:
    static constexpr const char* kAddByCodeApi = "add_friend_by_code";
    static constexpr const char* kInvalidKey = "TEXT_INVALID";
    static constexpr int kMaxCodeLength = 32;

    // The panel it is opened from is kept, not used.
    static AddFriendByCodePopup* create(FriendPanel* panel);

    // CONFIRM: the request for a code of 2 bytes or more, else "TEXT_INVALID".
    void confirmCallback();

    engine::ui::EditBox* getEditBox() const { return _editBox; }

    // The code field takes its input box once the popup has opened.
    void openActionFinished() override;
    void editBoxReturn(engine::ui::EditBox*) override {}

    const char* getTypeName() const override { return "AddFriendByCodePopup"; }

  private:
    AddFriendByCodePopup() = default;
    bool init(FriendPanel* panel);

    FriendPanel* _panel = nullptr;  // not owned
    engine::Sprite* _codeField = nullptr;
    engine::ui::EditBox* _editBox = nullptr;
};

}  // namespace Galdora
