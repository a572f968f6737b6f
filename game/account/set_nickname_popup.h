#pragma once

#include <rapidjson/fwd.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "game/core/screens/layer_extension.h"

namespace engine {
class Sprite;
}

namespace Galdora {

// The player's name, sent with "change_user_name". From the town map it is the first naming,
// which cannot be dismissed and tells a listening settings screen when it is done; from the
// settings screen it is a paid change with a price button and a back button. The input box is
// made when the open animation ends.
class SetNicknamePopup : public LayerExtension {
  public:
    static constexpr const char* kApi = "change_user_name";
    static constexpr const char* kFieldFrame = "CA_TextField3.png";
    static constexpr int kBackTag = 1;
    static constexpr int kConfirmTag = 2;
    // Names of this many bytes or fewer are refused.
    static constexpr size_t kShortestRefused = 3;
    static constexpr int kPriceConfig = 91;
    static constexpr int kMaxLengthConfig = 133;
    static constexpr const char* kNamedEvent = "newUserTutorial:namedCharacter:complete";

    static SetNicknamePopup* create(LayerExtension* parent, bool fromSettings);

    void confirmCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // A name of ASCII letters, digits, blanks, "-", "." and "_" that starts with a letter. The
    // confirm step does not apply it.
    static bool isValidUserName(const char* text);
    static bool isCharacter(char c);
    static bool isNumber(char c);

    void openActionFinished() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    bool isFromSettings() const { return _fromSettings; }
    engine::ui::EditBox* getInputBox() const { return _inputBox; }
    engine::ui::Button* getConfirmButton() const { return _confirmButton; }
    engine::ui::Button* getBackButton() const { return _backButton; }

    const char* getTypeName() const override { return "SetNicknamePopup"; }

  private:
    SetNicknamePopup() = default;
    bool init(LayerExtension* parent, bool fromSettings);
    bool makeConfirmButton(engine::Node* panel);

    bool _fromSettings = false;
    LayerExtension* _parentScreen = nullptr;   // not owned; the opener
    engine::Sprite* _field = nullptr;          // a child of the panel
    engine::ui::EditBox* _inputBox = nullptr;  // a child of the field, once open
    engine::ui::Button* _confirmButton = nullptr;
    engine::ui::Button* _backButton = nullptr;  // only for the paid change
};

}  // namespace Galdora
