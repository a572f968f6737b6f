#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/media/skeleton_animation.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/tmx_tiled_map.h"
#include "engine/ui/widget.h"
#include "game/core/screens/layer_extension.h"
#include "game/world/campaign/campaign_world.h"

namespace Galdora {

// The campaign map: one tall tiled map on which the districts are lands of level nodes joined
// by dotted paths. A ship sails from land to land and a marker stands on the level to play
// next; touching a level opens its level popup. Every visit asks the server for the progress
// (and new campaign data when the cache is outdated), then moves the marker on when the last
// fight passed a level.
class CampaignScene : public LayerExtension {
  public:
    static constexpr const char* kMapFile = "CampaignMap/CampaignMap.tmx";
    static constexpr const char* kMarkerSkeleton = "CampaignMap/Taw/taw.json";
    static constexpr const char* kMarkerAtlas = "CampaignMap/Taw/taw.atlas";
    static constexpr const char* kMusic = "music/NU_Campaign.mp3";
    static constexpr const char* kRequest = "game_campaign";
    // Object groups of the map and the tags of the nodes they leave in it.
    static constexpr const char* kDotGroup = "dot";
    static constexpr const char* kLevelGroup = "lvl";
    static constexpr const char* kShipGroup = "shp";
    static constexpr const char* kMapPointGroup = "map";
    static constexpr const char* kMarkerGroup = "taws";
    static constexpr const char* kTouchAreaName = "levelTouch";
    static constexpr int kDotTag = -4;
    static constexpr int kLevelTag = -3;
    static constexpr float kTouchAreaSize = 30;
    static constexpr float kBaseScrollSpeed = 3;
    static constexpr float kScrollDecay = 0.2f;
    // Points the ship sails per second.
    static constexpr float kShipSpeed = 100;
    // Server configuration switch of the campaign.
    static constexpr int kCampaignSwitch = 59;
    // Tutorial steps: the first-run campaign step and the level hint.
    static constexpr int kTutorialStep = 5;
    static constexpr int kHintStep = 37;
    // A waypoint never set in the map.
    static inline const engine::Vec2 kUnsetWaypoint{-1000, -1000};

    // The campaign screen in a new scene; null (and the "GAME_ACCESS" notice) when the
    // campaign is switched off.
    static engine::Scene* createScene(int unused);
    static CampaignScene* create();

    // Copies of the map's nodes of one land; empty out of range.
    std::vector<engine::Node*> getLandLevelNodes(int world, int district) const;
    std::vector<std::vector<engine::Node*>> getLandDotNodes(int world, int district) const;
    // Sails the ship to the district of position [world, district, ...].
    void moveShip(const std::vector<int>& position);
    // Where a node of the tiled map stands in the map container (the marker's parent).
    engine::Vec2 containerPositionOf(const engine::Node* node) const;
    // True when the position holds three indices that name a level node of the map.
    bool physicalNodeExists(const std::vector<int>& position) const;
    // Shows the progress: the lands up to the current one, the ship, the scroll and the marker.
    void updateMap();
    void goToNextLevel();

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void refreshPopup() override {}
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Set while the ship or the marker moves: level touches and drags are ignored.
    bool inputBlocked = false;

    engine::Node* getMapContainer() const { return _mapContainer; }
    engine::TMXTiledMap* getTiledMap() const { return _tiledMap; }
    engine::Sprite* getShip() const { return _ship; }
    engine::SkeletonAnimation* getMarker() const { return _marker; }
    CampaignWorld* getLand(int world, int district) const;
    float getScrollVelocity() const { return _velocity; }

    const char* getTypeName() const override { return "CampaignScene"; }

  private:
    CampaignScene() = default;
    bool init() override;

    // The table builder of the tiled map: each object of the named groups.
    void addMapObject(const engine::TMXObject& object, const std::string& group);
    engine::Node* makeObjectNode(const engine::TMXObject& object) const;
    void addLevelTouchArea(engine::Node* levelNode);
    void addCoverLight();
    void sendMapRequest();
    void closeScreen();

    bool dragBegan(engine::Touch* touch);
    void dragMoved(engine::Touch* touch);
    void levelButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onShipMoveEnded();
    void onTutorialFinishedCallback();
    void setContainerY(float y);

    // The tables of the map, by [world][district][level or waypoint][dot].
    std::vector<std::vector<std::vector<std::vector<engine::Node*>>>> _dots;
    std::vector<std::vector<std::vector<engine::Node*>>> _levelNodes;
    std::vector<std::vector<std::vector<engine::Vec2>>> _shipRoutes;
    std::vector<std::vector<engine::Vec2>> _mapPoints;
    std::vector<std::vector<std::unique_ptr<CampaignWorld>>> _lands;

    engine::Node* _mapContainer = nullptr;         // a child of the background
    engine::TMXTiledMap* _tiledMap = nullptr;      // a child of the map container
    engine::Sprite* _ship = nullptr;               // a child of the tiled map
    engine::SkeletonAnimation* _marker = nullptr;  // a child of the map container
    engine::RefPtr<engine::EventListenerTouchOneByOne> _dragListener;
    float _velocity = 0;
    // The "game_campaign" reply was read; the tutorial's step closed before it came.
    bool _mapReceived = false;
    bool _tutorialStepClosed = false;
};

}  // namespace Galdora
