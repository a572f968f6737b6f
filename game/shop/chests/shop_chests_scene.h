#pragma once

#include <memory>
#include <vector>

#include "engine/scene/scene.h"
#include "game/shop/chest.h"
#include "game/shop/shop_list_scene.h"

namespace Galdora {

class ChestVisual;

// The shop screen that sells chests for gems: the chests on sale at the player's level from
// "shop_chest", three to a row, each bought through the confirmation popup. When the chest-sale
// live event ends the list is asked for again, so the prices lose their discount.
class ShopChestsScene : public ShopListScene {
  public:
    static constexpr const char* kListRequest = "shop_chest";
    static constexpr const char* kPageViewEvent = "shop_chests_page_view";
    static constexpr int kChestsPerRow = 3;
    static constexpr float kRowHeight = 250;
    static constexpr float kFirstX = 90;
    static constexpr float kChestGap = 10;
    static constexpr int kTutorialStep = 23;

    static engine::Scene* createScene();
    static ShopChestsScene* create();

    void sendRequestForChestList();
    // The live-op badge's end: empties the list and asks for it again.
    void onEventTimerFinished();

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void onEnter() override;

    const std::vector<std::unique_ptr<Chest>>& getChests() const { return _chests; }
    // The visuals of the rows, in order.
    const std::vector<ChestVisual*>& getVisuals() const { return _visuals; }

    const char* getTypeName() const override { return "ShopChestsScene"; }

  private:
    ShopChestsScene() = default;
    bool init() override;
    void clearList();
    void buildRows();

    std::vector<std::unique_ptr<Chest>> _chests;
    std::vector<ChestVisual*> _visuals;  // children of the list's rows
};

}  // namespace Galdora
