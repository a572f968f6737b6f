#pragma once

#include <exception>

namespace engine {

// Logs an exception that escaped a callback the network layer delivered (standard error).
void reportCallbackFailure(const char* where, const char* what);

// Runs one game callback delivered by the network layer (an HTTP reply, a socket event or
// connection report). The last line of defence: an exception that escapes it is logged and
// the game goes on with the next frame.
template <class Callback>
void runGuarded(const char* where, Callback&& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        reportCallbackFailure(where, error.what());
    } catch (...) {
        reportCallbackFailure(where, "an exception of unknown type");
    }
}

}  // namespace engine
