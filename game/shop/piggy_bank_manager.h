#pragma once

#include <rapidjson/document.h>

namespace Galdora {

// The piggy bank. A stand-in that keeps nothing until the shop subsystem brings it; the
// base-info dispatch calls it.
class PiggyBankManager {
  public:
    static PiggyBankManager* getInstance();

    // The piggy-bank configuration of the base-info "data" ("piggyBankInfo").
    void initConfig(const rapidjson::Value& data);

  private:
    PiggyBankManager() = default;
};

}  // namespace Galdora
