#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/media/skeleton_animation.h"
#include "engine/scene/sprite.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/world/map/building_type.h"

namespace Galdora {

// The town itself: one skeleton that draws the whole town, with a name label, a badge and a
// lock on each of its fourteen buildings (placed by the skeleton's bones). One finger pans it
// with inertia, two fingers zoom it between 1.0 and 2.0, and a tap on a building's bone calls
// the building callback (enabled buildings) or says why the building is locked.
class MapBackground : public LayerExtension {
  public:
    using BuildingCallback = std::function<void(unsigned type)>;

    // The node's name: the town the player drags about.
    static constexpr const char* kNodeName = "town";
    static constexpr const char* kSkeletonFile = "Map/skeleton.json";
    static constexpr const char* kAtlasFile = "Map/skeleton.atlas";
    static constexpr float kMinZoom = 1.0f;
    static constexpr float kMaxZoom = 2.0f;
    // The height the map is drawn for; shorter views get a vertical correction.
    static constexpr float kMapHeight = 360;
    static constexpr float kTapSlop = 10;
    static constexpr float kRadiusPerSize = 0.46875f;

    // One building: its bone's place, its touch radius and its nodes (none without a bone).
    struct Building {
        bool enabled = true;
        int type = 0;
        engine::Vec2 position;
        float radius = 0;
        engine::Node* name = nullptr;  // the name label, or the coming-soon sign
        gdLabel* label = nullptr;      // the name label (none on coming-soon buildings)
        engine::Sprite* badge = nullptr;
        engine::Sprite* lock = nullptr;
    };

    // Null when the skeleton or the container cannot be made.
    static MapBackground* create(BuildingCallback callback);

    // Types outside the list are ignored.
    void setBuildingEnable(int type, bool enabled);
    // Showing is refused while the building's lock shows; a shown badge pulses.
    void setBuildingNotificationVisible(int type, bool visible);
    void setBackgroundAnimations();
    void setClanAnimation();
    // Zoom 1.0, no inertia, the map centred (the campaign step of the tutorial).
    void setCampaignCameraForTutorial();

    static float getBuildingSizeByType(int type);
    static bool isComingSoonBuilding(int type);
    static engine::Vec2 getComingSoonPosition(int type);
    // The offsets of the building's "label_" and "notif_" bones; zero without them.
    engine::Vec2 getBuildingLabelPosition(int type) const;
    engine::Vec2 getBuildingNotiPosition(int type) const;
    // A building's skeleton position, less half the view, in world space (the hit test).
    engine::Vec2 getBuildingPosition(const engine::Vec2& position) const;
    float getBuildingSize(float size) const { return size * getZoom(); }
    // The toast for a tap on a disabled building.
    void disableBuildingCallback(int type);

    float getZoom() const;
    // Zooms to zoom about the world point pivot, keeping the map under the fingers.
    void scaleBackground(float zoom, const engine::Vec2& pivot);
    engine::Node* getContainer() const { return _container.get(); }
    engine::SkeletonAnimation* getSkeleton() const { return _skeleton.get(); }
    const Building& getBuilding(int type) const { return _buildings.at(static_cast<size_t>(type)); }
    const engine::Vec2& getVelocity() const { return _velocity; }

    // The back key belongs to the screen the map is part of.
    void keyBack() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    const char* getTypeName() const override { return "MapBackground"; }

  protected:
    MapBackground() = default;
    bool init(BuildingCallback callback);

  private:
    void createBuildings();
    engine::Vec2 bonePosition(const std::string& bone) const;
    void setLabelOpacity();
    // The y correction of a view shorter than the map, at the current zoom.
    float tapCorrection() const;
    void resetMaxAndMinBackgroundPos();
    void fixBackgroundPosition();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches);
    void checkBuildingsTouch(const engine::Vec2& point);
    void pan(const engine::Vec2& movement);
    void pinch(const engine::Touch& first, const engine::Touch& second);

    BuildingCallback _callback;
    engine::RefPtr<engine::Node> _container;
    engine::RefPtr<engine::SkeletonAnimation> _skeleton;
    engine::RefPtr<engine::EventListenerTouchAllAtOnce> _touchListener;
    std::vector<Building> _buildings;
    engine::Vec2 _minPosition;
    engine::Vec2 _maxPosition;
    engine::Vec2 _velocity;
    float _sincePanStep = 0;
    engine::Vec2 _touchStart;
};

}  // namespace Galdora
