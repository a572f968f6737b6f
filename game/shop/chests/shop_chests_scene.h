#pragma once

#include <memory>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/list_view.h"
#include "game/core/screens/layer_extension.h"
#include "game/shop/chest.h"

namespace Galdora {

class ChestVisual;

// The shop screen that sells chests for gems: the chests on sale at the player's level from
// "shop_chest", three to a row, each bought through the confirmation popup. When the chest-sale
// live event ends the list is asked for again, so the prices lose their discount.
class ShopChestsScene : public LayerExtension {
  public:
    static constexpr const char* kListRequest = "shop_chest";
    static constexpr const char* kBackgroundFrame = "SHOP_Background.png";
    static constexpr const char* kPageViewEvent = "shop_chests_page_view";
    static constexpr int kChestsPerRow = 3;
    static constexpr float kRowHeight = 250;
    static constexpr float kFirstX = 90;
    static constexpr float kChestGap = 10;
    static constexpr float kListMargin = 25;
    static constexpr int kTutorialStep = 23;

    static engine::Scene* createScene();
    static ShopChestsScene* create();

    void sendRequestForChestList();
    // The live-op badge's end: empties the list and asks for it again.
    void onEventTimerFinished();
    void refreshPopup() override;

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void onEnter() override;
    void onExit() override;

    const std::vector<std::unique_ptr<Chest>>& getChests() const { return _chests; }
    engine::ui::ListView* getList() const { return _list; }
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
    engine::Sprite* _background = nullptr;
    engine::ui::ListView* _list = nullptr;
};

}  // namespace Galdora
