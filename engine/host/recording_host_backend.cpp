/*
 * Stores each call and replies from a queue kept per class and method name. The signature is not
 * part of the key, so overloads of a method share one queue.
 */
#include "engine/host/recording_host_backend.h"

namespace engine {

void RecordingHostBackend::addAnswer(const std::string& className, const std::string& method,
                                     HostValue answer) {
    _answers[{className, method}].push_back(std::move(answer));
}

std::vector<HostCall> RecordingHostBackend::getCalls(const std::string& method) const {
    std::vector<HostCall> calls;
    for (const HostCall& call : _calls) {
        if (call.method == method) {
            calls.push_back(call);
        }
    }
    return calls;
}

HostValue RecordingHostBackend::invoke(const HostCall& call) {
    _calls.push_back(call);
    auto it = _answers.find({call.className, call.method});
    if (it == _answers.end() || it->second.empty()) {
        return {};
    }
    std::deque<HostValue>& answers = it->second;
    HostValue answer = answers.front();
    // The last answer is never removed: with A and B queued, three calls get A, B and B.
    if (answers.size() > 1) {
        answers.pop_front();
    }
    return answer;
}

}  // namespace engine
