#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/host_link.h"

namespace engine {

// A host for tests: every method exists, every call is recorded with its arguments, and the
// answers are scripted per class and method. Answers are given out in order; the last one keeps
// answering. Without an answer a method returns nothing (so its caller gets the default).
class RecordingHostBackend : public HostBackend {
  public:
    void addAnswer(const std::string& className, const std::string& method, HostValue answer);

    const std::vector<HostCall>& getCalls() const { return _calls; }
    // The recorded calls of one method, in order.
    std::vector<HostCall> getCalls(const std::string& method) const;
    void clearCalls() { _calls.clear(); }

    bool lookup(const std::string&, const std::string&, const std::string&) override {
        return true;
    }
    HostValue invoke(const HostCall& call) override;

  private:
    std::map<std::pair<std::string, std::string>, std::deque<HostValue>> _answers;
    std::vector<HostCall> _calls;
};

}  // namespace engine
