#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/scene/node.h"

namespace Galdora {

class CampaignScene;

// One land of the campaign map: the level nodes and path dots of one district of one world,
// as laid out in the tiled map. It colours its nodes by the player's progress, fades them in
// when the ship arrives and moves the marker along its levels. The campaign screen owns one per
// district of the map; the nodes belong to the map.
class CampaignWorld {
  public:
    static constexpr int kUntaggedTouchArea = -10;
    static inline const engine::Color3B kOpenColor{141, 0, 2};
    static inline const engine::Color3B kAheadColor{143, 73, 28};
    static constexpr float kNodeFadeSeconds = 0.05f;
    static constexpr float kMarkerFadeSeconds = 0.5f;
    static constexpr float kMarkerMoveSeconds = 0.5f;
    static constexpr float kMarkerWaitSeconds = 1;

    // Takes the level nodes and dots of [world][district] from the screen and lays out the
    // drawing order: level 0, the dots after it, level 1, its dots, and so on.
    void init(int world, int district, CampaignScene* scene);

    // -1 when the first level node lies right of the last one, 1 otherwise, 0 without levels.
    int getTawDirection() const;
    // Remembers the marker and turns it to face along the land.
    void setTaw(engine::Node* marker);
    void shipArrivedToDistrict(engine::Node* marker);
    // Tags the touch areas with their level ids, shows the nodes and colours them by the
    // position of the model.
    void updateMap();
    // Moves the marker to level node position[2] of this land, after a wait when delayed.
    void moveTaw(const std::vector<int>& position, bool delayed);
    // Hides the marker and sends the ship on to the model's position.
    void fadeOutTaw();

    const std::vector<engine::Node*>& getNodes() const { return _nodes; }
    int getFadeIndex() const { return _fadeIndex; }

  private:
    void tagTouchAreas();
    void startFadeInLevels();
    void fadeInNext();
    void fadeInMarker();

    int _world = 0;
    int _district = 0;
    CampaignScene* _scene = nullptr;         // owns this land
    std::vector<engine::Node*> _levelNodes;  // children of the map
    std::vector<engine::Node*> _nodes;       // children of the map, in drawing order
    engine::Node* _marker = nullptr;         // a child of the map container
    int _fadeIndex = -1;
};

}  // namespace Galdora
