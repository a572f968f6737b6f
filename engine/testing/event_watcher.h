#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"

namespace engine {

// Records the custom events of the given names, in the order they were dispatched. An optional
// describer turns each event into a text (its payload) recorded beside the name.
class EventWatcher {
  public:
    struct Emission {
        std::string name;
        std::string detail;
        bool operator==(const Emission&) const = default;
    };
    using Describer = std::function<std::string(EventCustom*)>;

    explicit EventWatcher(const std::vector<std::string>& names, Describer describer = nullptr);
    ~EventWatcher();
    EventWatcher(const EventWatcher&) = delete;
    EventWatcher& operator=(const EventWatcher&) = delete;

    const std::vector<Emission>& emissions() const { return _emissions; }
    std::vector<std::string> names() const;
    size_t count(const std::string& name) const;
    void clear() { _emissions.clear(); }

  private:
    std::vector<RefPtr<EventListenerCustom>> _listeners;
    std::vector<Emission> _emissions;
};

}  // namespace engine
