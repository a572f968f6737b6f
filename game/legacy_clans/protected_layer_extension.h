#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/scene/node.h"

namespace Galdora {

// A handle on a popup that its opener keeps while the popup may close itself: valid while the
// popup is still open (still has a parent, also under a pushed scene) and until marked invalid.
// It holds a reference, so the popup it points to is never a deleted one.
template <class Panel>
class ProtectedLayerExtension : public engine::Node {
  public:
    // Null for a null panel.
    static ProtectedLayerExtension* create(Panel* panel) {
        if (!panel) {
            return nullptr;
        }
        return engine::createRef(new ProtectedLayerExtension(), [&](ProtectedLayerExtension* g) {
            g->_panel = panel;
            return g->init();
        });
    }

    bool isValid() const { return _valid && _panel && _panel->getParent(); }
    void setIsValidFalse() { _valid = false; }
    Panel* getPanel() const { return _panel.get(); }

    const char* getTypeName() const override { return "ProtectedLayerExtension"; }

  private:
    ProtectedLayerExtension() = default;

    engine::RefPtr<Panel> _panel;
    bool _valid = true;
};

}  // namespace Galdora
