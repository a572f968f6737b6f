/*
 * Forwards notification requests to static methods of one Java class through the shared HostLink.
 * The checks and the calls use the same name and signature constants, so a positive check speaks
 * of exactly the method that is called later.
 */
#include "engine/host/notification_receiver.h"

#include "engine/host/host_classes.h"
#include "engine/host/host_link.h"

namespace engine {

namespace {
constexpr const char* kSchedule = "SetNotification";
// Two strings, an int and a long, returning nothing. The order and widths must match the arguments
// passed in schedule: id is 32 bits wide for I, delaySeconds 64 bits for J.
constexpr const char* kScheduleSignature = "(Ljava/lang/String;Ljava/lang/String;IJ)V";
constexpr const char* kCancel = "CancelNotification";
constexpr const char* kCancelSignature = "(I)V";
}  // namespace

bool NotificationReceiver::canSchedule() {
    return HostLink::getInstance()->hasStaticMethod(NOTIFICATION_RECEIVER_CLASS, kSchedule,
                                                    kScheduleSignature);
}

bool NotificationReceiver::canCancel() {
    return HostLink::getInstance()->hasStaticMethod(NOTIFICATION_RECEIVER_CLASS, kCancel,
                                                    kCancelSignature);
}

void NotificationReceiver::schedule(const std::string& title, const std::string& text, int32_t id,
                                    int64_t delaySeconds) {
    HostLink::getInstance()->callStaticVoidMethod(
        NOTIFICATION_RECEIVER_CLASS, kSchedule, kScheduleSignature, title, text, id, delaySeconds);
}

void NotificationReceiver::cancel(int32_t id) {
    HostLink::getInstance()->callStaticVoidMethod(NOTIFICATION_RECEIVER_CLASS, kCancel,
                                                  kCancelSignature, id);
}

}  // namespace engine
