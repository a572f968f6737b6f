#pragma once

#include "engine/events/event.h"

namespace Galdora {

// The live events' once-a-second news: which kind of live event it is about (LiveOpsType; 100
// is the general tick) and whether it ended.
class LiveOpsEvent : public engine::EventCustom {
  public:
    static constexpr const char* kName = "live_ops_event";
    static constexpr int kGeneralTick = 100;

    LiveOpsEvent(int type, bool ended) : engine::EventCustom(kName), type(type), ended(ended) {}

    int type;
    bool ended;
};

}  // namespace Galdora
