#pragma once

#include <string>
#include <utility>

#include "engine/events/event.h"

namespace Galdora {

// The store's details of one product, as the host's JSON text.
class SkuInformationEvent : public engine::EventCustom {
  public:
    static constexpr const char* kName = "sku_information_event";

    explicit SkuInformationEvent(std::string json)
        : engine::EventCustom(kName), json(std::move(json)) {}

    std::string json;
};

}  // namespace Galdora
