#pragma once

#include <rapidjson/document.h>

namespace Galdora {

// The daily-login rewards. A stand-in that keeps nothing until the shop subsystem brings the
// rewards; the base-info dispatch calls it.
class DailyLoginSystem {
  public:
    static DailyLoginSystem* getInstance();

    // The daily-login rewards of the base-info "secretShop" object; answers true.
    bool initDailyRewards(const rapidjson::Value& rewards);
    // The daily-chain rewards and their factor; answers true.
    bool initDailyChainRewards(const rapidjson::Value& chainInfos, double chainFactor);

  private:
    DailyLoginSystem() = default;
};

}  // namespace Galdora
