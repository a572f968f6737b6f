#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The host's receiver of local notifications: shows a notification after a delay, or cancels
// one, by a numeric id the caller keeps.
class NotificationReceiver {
  public:
    // Whether the host can schedule, and cancel, notifications (its methods are found).
    static bool canSchedule();
    static bool canCancel();
    static void schedule(const std::string& title, const std::string& text, int32_t id,
                         int64_t delaySeconds);
    static void cancel(int32_t id);
};

}  // namespace engine
