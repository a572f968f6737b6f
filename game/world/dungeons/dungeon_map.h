#pragma once

#include <functional>

#include "engine/ui/button.h"
#include "game/core/services/gd_label.h"
#include "game/world/dungeons/dungeon_data.h"
#include "game/world/dungeons/dungeon_map_entity.h"

namespace Galdora {

// The dungeon screen's progress map: the path of levels, the leave button and the time left
// until the dungeon ends, around the screen centre where the screen places it.
class DungeonMap : public engine::Node {
  public:
    using LeaveCallback = std::function<void(int dungeonId, bool ask)>;
    static constexpr const char* kTimerKey = "dungeon_map_one_sec_update";

    static DungeonMap* create(DungeonMapEntity::NodeCallback nodeCallback,
                              LeaveCallback leaveCallback, const DungeoneData& dungeon);

    // Rewrites the time left; once it has passed, leaves the dungeon without asking.
    void updateTime();

    DungeonMapEntity* getPath() const { return _path; }
    engine::ui::Button* getLeaveButton() const { return _leaveButton; }
    gdLabel* getTimeLabel() const { return _timeLabel; }

    const char* getTypeName() const override { return "DungeonMap"; }

  private:
    DungeonMap() = default;
    bool init(DungeonMapEntity::NodeCallback nodeCallback, LeaveCallback leaveCallback,
              const DungeoneData& dungeon);

    DungeoneData _dungeon;
    LeaveCallback _leaveCallback;
    DungeonMapEntity* _path = nullptr;           // a child of this map
    engine::ui::Button* _leaveButton = nullptr;  // a child of this map
    gdLabel* _timeLabel = nullptr;               // a child of this map
};

}  // namespace Galdora
