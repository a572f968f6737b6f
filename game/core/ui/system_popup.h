#pragma once

#include <functional>
#include <initializer_list>

#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The layout the service popups share: a 260 x 110 frame in the middle of the screen with the
// title plate on its top edge, a body text, one main button and the corner close button, over
// the blurred backdrop. The close button closes the popup; the main button runs the popup's
// own action. Nodes are named "frame", "title", "body", "button" and "close".
class SystemPopup : public LayerExtension {
  public:
    static constexpr float kFrameWidth = 260;
    static constexpr float kFrameHeight = 110;

    // Localization keys of the three texts.
    struct Texts {
        const char* titleKey;
        const char* bodyKey;
        const char* buttonKey;
    };

    const char* getTypeName() const override { return "SystemPopup"; }

  protected:
    SystemPopup() = default;

    // Loads the sheets ("CommonAssets", "SharedPopup" and "Buttons" are always loaded) and
    // builds the layout; false when a picture is missing. onButton runs on each press of the
    // main button.
    bool initSystemPopup(const Texts& texts, std::function<void()> onButton,
                         std::initializer_list<const char*> extraSheets = {});
};

}  // namespace Galdora
