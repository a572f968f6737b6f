#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/host/desktop_host_backend.h"

namespace desktop {

// A stand-in for the phone's store, kept in a JSON file so that it outlives the game as the
// real store does: {"unconsumed": [purchase...], "consumed": [purchase...], "nextOrder": N},
// a purchase being {"sku", "orderId", "token"}.
//
// At start every unconsumed purchase is reported again (the store hands back what the game
// never consumed); a purchase flow sells the product at once as a new order; a consumption
// consumes the oldest unconsumed order of the product, or, when none is left, reports the
// orders of that product it consumed before (a game killed before it heard of them). Product
// details are answered for every product asked about. Reports reach the game on the next
// frame, as the phone's host calls back. Every other host call goes to the desktop host.
class DesktopStore : public engine::HostBackend {
  public:
    // Consumed orders remembered for a repeated consumption.
    static constexpr size_t kRememberedConsumed = 16;

    // Throws std::runtime_error when the file exists but cannot be read as a store.
    DesktopStore(std::filesystem::path file, std::function<void(const std::string&)> print);

    // Reports the unconsumed purchases; once, after the game has launched.
    void reportUnconsumed();

    bool lookup(const std::string& className, const std::string& method,
                const std::string& signature) override;
    engine::HostValue invoke(const engine::HostCall& call) override;

  private:
    struct Purchase {
        std::string sku;
        std::string orderId;
        std::string token;
    };

    void sell(const std::string& sku);
    void consume(const std::string& sku);
    void answerDetails(const std::string& skus);
    void save() const;

    std::filesystem::path _file;
    std::function<void(const std::string&)> _print;
    engine::DesktopHostBackend _desktop;
    std::vector<Purchase> _unconsumed;
    std::vector<Purchase> _consumed;
    long long _nextOrder = 1;
};

}  // namespace desktop
