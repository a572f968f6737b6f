#pragma once

#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The base of the screens that carry the slide-out global chat strip (the town map, the clan
// screens). Until the social subsystem brings the chat, it keeps only the show-chat flag and
// has no chat panel to open or close.
class LayerExGlobalChat : public LayerExtension {
  public:
    bool isChatShown() const { return _showChat; }
    // Closes the chat panel; true when it was open.
    virtual bool closeChatPanel() { return false; }
    // After the player joined a clan from the chat.
    virtual void updateOnClanJoinGlobalChatPopup() = 0;

  protected:
    LayerExGlobalChat() = default;
    // The plain screen initialiser, with the chat strip shown or not.
    bool initWithChat(bool showChat) {
        _showChat = showChat;
        return LayerExtension::init();
    }

  private:
    bool _showChat = false;
};

}  // namespace Galdora
