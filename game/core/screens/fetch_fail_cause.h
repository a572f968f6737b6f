#pragma once

#include <cstdint>

namespace Galdora {

// Why a request to the game server failed, as handed to a screen's failure handler. The
// numbers are fixed: screens test for 5 and 10 to 14. Nothing produces 0, 3 or 7.
enum class FetchFailCause : int32_t {
    None = 0,
    // "FORCE_MESSAGE" without a usable "data" text.
    ForceMessageWithoutData = 1,
    // The reply object has no "msg".
    MissingMessage = 2,
    Unused3 = 3,
    // The body is not JSON, is too large or too deep, or its root is not an object.
    InvalidJson = 4,
    // "msg" is none of the known messages.
    UnknownMessage = 5,
    // "FORCE_MESSAGE" with HTTP status 400.
    ForceMessageRefused = 6,
    Unused7 = 7,
    // An empty body or an unexpected HTTP status.
    UnexpectedStatus = 8,
    // HTTP status 500.
    InternalServerError = 9,
    // HTTP status 401.
    Unauthorized = 10,
    // No HTTP answer at all.
    HostUnavailable = 11,
    // "SERVER_MESSAGE".
    ServerMessage = 12,
    // "INVALID_CLIENT_VERSION": the client is too old.
    InvalidClientVersion = 13,
    // "MAINTENANCE_MODE".
    MaintenanceMode = 14,
    // "LOGOUT" or "INVALID_ACCESS_TOKEN": the session ended; the loading scene replaces every
    // screen.
    LoggedOut = 15,
};

}  // namespace Galdora
