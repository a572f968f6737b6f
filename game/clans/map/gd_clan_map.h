#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/sprite.h"
#include "game/clans/map/gd_clan_map_base.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The faction map: the standing of the blue and the red faction in the current period as two
// percentages, 31 map parts tinted by it, the war-log totals of both factions and the time left
// in the period. When the period ends it rebuilds itself once and runs its callback (the owner
// fetches the map info again).
class GDClanMap : public GDClanMapBase {
  public:
    static constexpr int kMapPartCount = 31;
    static constexpr const char* kTimerKey = "gdClan_map_one_sec_update";
    static constexpr const char* kPartFrameFormat = "RCM_mapPart_%d.png";
    // Tints of the map parts by side.
    static inline const engine::Color3B kBluePart{80, 95, 255};
    static inline const engine::Color3B kRedPart{255, 95, 80};

    static GDClanMap* create(std::function<void()> onPeriodEnd);

    // (blue, red) percentages of b blue and r red wins: blue is 100 b / (b + r) rounded down,
    // red the rest; both 0 without wins.
    static std::pair<int, int> getFactionPercent(int blueWins, int redWins);
    // The map parts shown blue for a blue percentage.
    static int getBluePartCount(int bluePercent);
    // Frame name and position of map part i; an empty name at (0, 0) outside 0 to 30.
    static std::pair<std::string, engine::Vec2> getMapPartDetail(int i);

    void createHeader();
    void createMap();
    void createMapParts();
    void createWarLog();
    // The period countdown, every second while the map is on the stage.
    void oneSecondUpdate(float dt);

    gdLabel* getTimerLabel() const { return _timerLabel; }
    engine::Sprite* getMapBackground() const { return _mapBackground; }
    engine::Node* getWarLogNode() const { return _warLogNode; }

    const char* getTypeName() const override { return "GDClanMap"; }

  protected:
    void onEnter() override;
    void onExit() override;

  private:
    GDClanMap() = default;
    bool init(std::function<void()> onPeriodEnd);

    engine::Sprite* _mapBackground = nullptr;  // child of the background
    engine::Node* _warLogNode = nullptr;       // child of the background
    gdLabel* _timerLabel = nullptr;            // child of the header
    std::function<void()> _onPeriodEnd;
    // The period's end was handled; cleared when a period with time left is shown.
    bool _periodEnded = false;
};

}  // namespace Galdora
