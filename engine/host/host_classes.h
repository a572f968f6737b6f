#pragma once

namespace engine {

// The host activity's classes that the library calls through HostLink.

// Store, account, advert, intent and device services of the game's activity.
inline constexpr const char* PLATFORM_LINK_CLASS = "info/velmont/galdora/PlatformLink";
// The phone's local notifications. The name keeps dots in the package part.
inline constexpr const char* NOTIFICATION_RECEIVER_CLASS =
    "info.velmont.galdora/LocalNotifReceiver";
// The carrier payment service's wrapper, on the market that pays through the carrier.
inline constexpr const char* IN_TOUCH_WRAPPER_CLASS = "info/velmont/galdora/InTouchWrapper";
// The rewarded-video advert network's wrapper: static queries and commands by advert location.
inline constexpr const char* CHARTBOOST_AD_CLASS = "info/velmont/galdora/ChartboostAd";
// The engine's own helper in the host (opening addresses).
inline constexpr const char* ENGINE_HELPER_CLASS = "galdora/engine/EngineHelper";

}  // namespace engine
