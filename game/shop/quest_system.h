#pragma once

#include <rapidjson/document.h>

namespace Galdora {

// The quests. A stand-in that keeps nothing until the shop subsystem brings the quests; the
// base-info dispatch calls it.
class QuestSystem {
  public:
    static QuestSystem* getInstance();

    // The quest definitions of the base-info "data" ("quests"); false when it has none.
    bool initBaseQuests(const rapidjson::Value& data);

  private:
    QuestSystem() = default;
};

}  // namespace Galdora
