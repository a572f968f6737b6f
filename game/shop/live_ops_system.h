#pragma once

#include <rapidjson/document.h>

namespace Galdora {

// The timed live events. A stand-in that keeps nothing until the shop subsystem brings them;
// the base-info dispatch calls it.
class LiveOpsSystem {
  public:
    static LiveOpsSystem* getInstance();

    // The live events of the whole base-info reply ("data"."liveOpsList").
    void init(const rapidjson::Value& reply);

  private:
    LiveOpsSystem() = default;
};

}  // namespace Galdora
