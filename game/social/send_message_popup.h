#pragma once

#include <rapidjson/fwd.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The small popup in which the player writes one message of at most 70 characters, sent
// privately to one player or to the player's clan. A sent message closes it; a failed one
// keeps it open with its text. It claims every touch, so nothing behind it reacts.
class SendMessagePopup : public LayerExtension, public engine::ui::EditBoxDelegate {
  public:
    static constexpr const char* kPrivateApi = "player_sendMessage";
    static constexpr const char* kClanApi = "gdclan_message_send";
    static constexpr const char* kClanEvent = "send_message_clan";
    static constexpr const char* kSentKey = "MESSAGE_SENT";
    static constexpr const char* kSendSound = "UI/click_mail";
    static constexpr int kMaxCharacters = 70;

    // receiverId and receiverName are ignored for the clan's message (0 and a caption).
    static SendMessagePopup* create(int64_t receiverId, const std::string& receiverName,
                                    bool clanMessage);

    // SEND: the message goes while the box holds text.
    void sendCallback();
    // CLEAR: the box and its echo emptied.
    void clearCallback();

    int64_t getReceiverId() const { return _receiverId; }
    const std::string& getReceiverName() const { return _receiverName; }
    bool isClanMessage() const { return _clanMessage; }
    engine::ui::EditBox* getEditBox() const { return _editBox; }
    gdLabel* getCounterLabel() const { return _counter; }
    gdLabel* getEchoLabel() const { return _echo; }

    // Keeps at most 70 characters (code points) and shows the count.
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox*) override {}

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "SendMessagePopup"; }

  private:
    SendMessagePopup() = default;
    bool init(int64_t receiverId, const std::string& receiverName, bool clanMessage);
    void showText(const std::string& text, int count);

    int64_t _receiverId = 0;
    std::string _receiverName;
    bool _clanMessage = false;
    // Children of the frame, or null.
    engine::ui::EditBox* _editBox = nullptr;
    gdLabel* _echo = nullptr;
    gdLabel* _counter = nullptr;
};

}  // namespace Galdora
