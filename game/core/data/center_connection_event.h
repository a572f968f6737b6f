#pragma once

#include "engine/events/event.h"

namespace Galdora {

enum class CenterConnectionEventType : int { SignedIn = 0, SignedOut = 1 };

// The player signed in to, or out of, the platform game account.
class CenterConnectionEvent : public engine::EventCustom {
  public:
    static constexpr const char* kName = "center_connection";

    explicit CenterConnectionEvent(CenterConnectionEventType type)
        : engine::EventCustom(kName), type(type) {}

    CenterConnectionEventType type;
};

}  // namespace Galdora
