#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Named notifications carrying a text, separate from the event dispatcher. Observers are
// keyed by (target, name); adding the same pair again replaces the callback.
class NotificationCenter {
  public:
    using Callback = std::function<void(const std::string& text)>;

    static NotificationCenter* getInstance();
    static void destroyInstance();

    void addObserver(const void* target, const std::string& name, Callback callback);
    void removeObserver(const void* target, const std::string& name);
    void removeAllObservers(const void* target);
    // Observers added or removed by a callback take effect for the next post.
    void postNotification(const std::string& name, const std::string& text = {});
    size_t observerCount(const std::string& name) const;

  private:
    struct Observer {
        const void* target;
        std::string name;
        Callback callback;
    };
    std::vector<Observer> _observers;
};

}  // namespace engine
