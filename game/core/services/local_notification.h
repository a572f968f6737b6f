#pragma once

#include <cstdint>
#include <string>

namespace Galdora {

// The phone's local notifications through the host's receiver. Each notification is known by a
// name; the id the host got for it is kept in the key-value store under that name.
class LocalNotification {
  public:
    static LocalNotification* getInstance();

    // Schedules text under title after delaySeconds with a new id for name. Nothing happens,
    // and no id is made, when the host has no receiver.
    void setNotif(const std::string& title, const std::string& text, int64_t delaySeconds,
                  const std::string& name);
    // Cancels the notification of name (id 0 when none was stored) and forgets its id.
    void cancelNotif(const std::string& name);
    // A new id from 1 to 2147483647, drawn from the game's random source and stored for name.
    int makeNotifId(const std::string& name);
    // The stored id of name (0 when none); the stored id is removed.
    int getNotifId(const std::string& name);

  private:
    LocalNotification() = default;
};

}  // namespace Galdora
