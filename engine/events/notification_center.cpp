/*
 * Keeps one lazily made list of observers and calls those whose name matches a posted one,
 * synchronously and in list order. A post works from a snapshot but checks the live list before
 * each call, so callbacks may add and remove observers meanwhile.
 */
#include "engine/events/notification_center.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {
std::unique_ptr<NotificationCenter> gCenter;
}

NotificationCenter* NotificationCenter::getInstance() {
    if (!gCenter) {
        gCenter = std::make_unique<NotificationCenter>();
    }
    return gCenter.get();
}

void NotificationCenter::destroyInstance() {
    gCenter.reset();
}

void NotificationCenter::addObserver(const void* target, const std::string& name,
                                     Callback callback) {
    for (auto& o : _observers) {
        if (o.target == target && o.name == name) {
            // Replacing in place keeps the pair's position in the calling order and the list free
            // of duplicate keys.
            o.callback = std::move(callback);
            return;
        }
    }
    _observers.push_back({target, name, std::move(callback)});
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    std::erase_if(_observers,
                  [&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* target) {
    std::erase_if(_observers, [&](const Observer& o) { return o.target == target; });
}

void NotificationCenter::postNotification(const std::string& name, const std::string& text) {
    // Copies, not references: a callback that changes _observers could invalidate them, or destroy
    // the function being run.
    std::vector<Observer> current;
    for (const auto& o : _observers) {
        if (o.name == name) {
            current.push_back(o);
        }
    }
    for (auto& o : current) {
        // Skip observers removed by an earlier callback of this post.
        bool stillThere = std::any_of(_observers.begin(), _observers.end(), [&](const Observer& x) {
            // Only the key is compared, so a pair whose callback is replaced during the post still
            // runs the old one this time.
            return x.target == o.target && x.name == o.name;
        });
        if (stillThere && o.callback) {
            o.callback(text);
        }
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(std::count_if(_observers.begin(), _observers.end(),
                                             [&](const Observer& o) { return o.name == name; }));
}

}  // namespace engine
