#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <string>

namespace Galdora {

// What the rooster and item models ask of the session, the host, analytics and the background
// node. Every hook starts as a no-op or a neutral answer; start-up wiring replaces each with
// the real call, never with an empty function.
struct RoosterServices {
    // UserSystem::getNowTime: the server clock in seconds (CoreHooks::nowTime by default).
    std::function<int64_t()> nowTime;
    // UserSystem: the player's level.
    std::function<int()> playerLevel = [] { return 0; };
    // UserSystem: the loaded flag (the base-info configuration was read).
    std::function<bool()> sessionLoaded = [] { return false; };
    // UserSystem: sets the inventory-changed flag the resources bar reads.
    std::function<void()> setInventoryChanged = [] {};
    // UserSystem::initConfig with the base-info "data".
    std::function<void(const rapidjson::Value& data)> initUserConfig = [](const rapidjson::Value&) {
    };
    // NotificationSystem::initServerMessages with the base-info "data".
    std::function<void(const rapidjson::Value& data)> initServerMessages =
        [](const rapidjson::Value&) {};
    // PlatformHelper::queryInventoryInfo: asks the store for the details of the products.
    std::function<void(const std::string& skus)> queryInventoryInfo = [](const std::string&) {};
    // AnalyticsWrapper::trackEvent.
    std::function<void(const std::string& name)> trackEvent = [](const std::string&) {};
    // GameAnalyticsHelper::cardsResourceEvent.
    std::function<void(int itemId, int cards)> cardsResourceEvent = [](int, int) {};
    // BackgroundNode::showMessage: queues a localized information text.
    std::function<void(const std::string& text)> showMessage = [](const std::string&) {};

    RoosterServices();
    static RoosterServices& get();
    // Every hook back to its default (tests).
    static void reset();
};

}  // namespace Galdora
