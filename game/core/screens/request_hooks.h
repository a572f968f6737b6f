#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

namespace Galdora {

// Calls the screen framework and the request layer make into systems that later parts of the
// game provide: the background node's message line and the quest system. Each starts as a
// no-op; start-up wiring replaces it with the real call, never with an empty function.
struct RequestHooks {
    // BackgroundNode::showMessage: queues a localized information toast.
    std::function<void(const std::string& text)> showMessage = [](const std::string&) {};
    // QuestSystem::updateData: applies the quest changes of a reply's "data" object. May throw
    // std::invalid_argument for malformed data.
    std::function<void(const rapidjson::Value& data)> updateQuestData =
        [](const rapidjson::Value&) {};

    static RequestHooks& get();
    // Every hook back to its no-op (tests).
    static void reset();
};

}  // namespace Galdora
