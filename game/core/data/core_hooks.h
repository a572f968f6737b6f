#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/runtime/clock.h"

namespace Galdora {

// Calls the options, the server configuration and the helpers make into systems that are
// wired in at start-up (the background node, the host bridge, sound, the user session, the
// league and clan systems). Every hook starts as a no-op (or a neutral answer); replace one
// with a working function, never with an empty one. The reader hooks may throw
// std::invalid_argument to report a malformed part of the configuration, which stops its
// reading.
struct CoreHooks {
    using JsonReader = std::function<void(const rapidjson::Value&)>;

    // BackgroundNode::showError: queues a localized error toast.
    std::function<void(const std::string& text)> showError = [](const std::string&) {};
    // PlatformHelper::getCurrentLanguage: the device language code; empty when unknown.
    std::function<std::string()> deviceLanguage = [] { return std::string(); };
    // SoundManager::setMusicVolume / setSoundVolume, percent 0 to 100.
    std::function<void(int percent)> setMusicVolume = [](int) {};
    std::function<void(int percent)> setSoundVolume = [](int) {};
    // UserSystem::getNowTime: the server clock in seconds; the device clock until wired.
    std::function<int64_t()> nowTime = [] { return engine::Clock::nowSeconds(); };
    // BackgroundNode: the retry interval of the purchase confirmation, in seconds.
    std::function<void(int seconds)> setConfirmRetryInterval = [](int) {};
    // Readers of parts of the base-info "config" object.
    JsonReader initPlayerLevelXp = [](const rapidjson::Value&) {};       // UserSystem
    JsonReader initLeagueRewards = [](const rapidjson::Value&) {};       // LeagueSystem
    JsonReader initRoosterLevelXp = [](const rapidjson::Value&) {};      // RoosterSystem
    JsonReader initClanLevelXp = [](const rapidjson::Value&) {};         // GDClanSystem
    JsonReader initClanDonationDetail = [](const rapidjson::Value&) {};  // GDClanSystem

    static CoreHooks& get();
    // Every hook back to its no-op (tests).
    static void reset();
};

}  // namespace Galdora
