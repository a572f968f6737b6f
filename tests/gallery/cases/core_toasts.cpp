/*
 * Registers cases for short messages shown over the scene. The info and error toasts are added to
 * the scene straight through a shared helper, while the last case goes through a BackgroundNode
 * that is given the messages itself.
 */
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "gallery/gallery.h"
#include "game/app/background_node.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/ui/message_popup.h"

namespace {

using Galdora::MessagePopup;
using gallery::GallerySession;

// Toasts are added as scene children and not through pushPopup; a null popup is returned as it is,
// without touching the scene.
engine::Node* toast(GallerySession& s, const std::string& message, bool isError) {
    MessagePopup* popup = MessagePopup::create(message, isError);
    if (popup) {
        s.scene()->addChild(popup);
    }
    return popup;
}

const bool coreToastsRegistered = gallery::registerCases({
    {"core/toast_info",
     [](GallerySession& s) {
         return toast(s, Galdora::GameHelpers::getLocalString("FORCE_UPDATE_TEXT"), false);
     }},
    {"core/toast_error",
     [](GallerySession& s) {
         return toast(s, Galdora::GameHelpers::getLocalString("NETWORK_ERROR_MAINTENACE_MODE"),
                      true);
     }},
    // Two toasts queued through the node above every scene: the second stacks lower.
    {"core/background_node_toasts",
     [](GallerySession& s) -> engine::Node* {
         Galdora::BackgroundNode* node = Galdora::BackgroundNode::create();
         if (!node) {
             return nullptr;
         }
         // The node goes to the director and not into the scene, and is in place before the first
         // message is given to it.
         engine::Director::getInstance()->setNotificationNode(node);
         node->showMessage(Galdora::GameHelpers::getLocalString("RATING_GAME_TEXT"));
         node->showError(Galdora::GameHelpers::getLocalString("NETWORK_ERROR_MAINTENACE_MODE"));
         // Runs two frames so that the node can work on its queue before the case is handed back.
         s.runFrames(2);
         return node;
     }},
});

}  // namespace
