#pragma once

#include "engine/host/host_link.h"

namespace engine {

// A host without any of the classes: every lookup fails, so every call gives its default.
class NoHostBackend : public HostBackend {
  public:
    bool lookup(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    HostValue invoke(const HostCall&) override { return {}; }
};

}  // namespace engine
