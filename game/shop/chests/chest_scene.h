#pragma once

#include <array>

#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/core/screens/layer_extension.h"
#include "game/shop/chest.h"

namespace Galdora {

class ChestVisual;

// The screen of the player's eight chest slots, two rows of four: each held chest as a
// ChestVisual, filled in list order. A touch starts, speeds up or opens a chest through the
// confirmation popup; a ready chest opens at once. Exists only while the server configuration
// enables it.
class ChestScene : public LayerExtension {
  public:
    static constexpr int kEnabledConfig = 71;
    static constexpr int kFirstChestTag = 74;
    static constexpr int kSlotCount = 8;
    static constexpr int kSlotsPerRow = 4;
    static constexpr const char* kOpenRequest = "game_chest";
    static constexpr const char* kBackgroundFrame = "Chest_Bg.png";
    static constexpr const char* kSlotFrame = "CHEST_Can_Open.png";
    static constexpr const char* kPageViewEvent = "slots_page_view";
    static constexpr float kFirstSlotX = 101;
    static constexpr float kFirstSlotY = 218;
    static constexpr float kSlotGapX = 6;
    static constexpr float kSlotGapY = 1;
    static constexpr float kBackgroundRise = 400;
    static constexpr float kTilt = 30;
    // Tutorial steps of the screen: the first chest, then the ready first chest.
    static constexpr int kSlotsStep = 17;
    static constexpr int kStartedStep = 18;
    static constexpr int kOpenStep = 20;

    // One place of the grid and the visual placed there (null when empty).
    struct SlotPosition {
        engine::Vec2 position;
        ChestVisual* visual = nullptr;
    };

    // A new scene holding the screen; null when the screen is switched off or cannot be built.
    static engine::Scene* createScene();
    static ChestScene* create();

    void loadSlots();
    void loadChests();
    void removeChests();
    // The buy callback of every visual: opens the ready chest of the sender's tag.
    void buyCallback(engine::Ref* sender);
    // Opens a ready chest ("game_chest"); nothing for a chest in any other state.
    void requestChestContent(int chestId);
    static engine::Vec2 getFirstSlotPos() { return {kFirstSlotX, kFirstSlotY}; }
    void oneSecondUpdate(float) {}
    void onStoreClickCallback() {}

    void refreshPopup() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void onEnter() override;
    void onExit() override;

    const std::array<SlotPosition, kSlotCount>& getSlotPositions() const { return _slots; }
    engine::Node* getSlotContainer() const { return _container; }
    engine::Sprite* getBackground() const { return _background; }
    int getFirstChestTag() const { return _firstChestTag; }
    // The visual of the first slot, or null.
    ChestVisual* getFirstChest() const { return _slots[0].visual; }

    const char* getTypeName() const override { return "ChestScene"; }

  private:
    ChestScene() = default;
    bool init() override;
    void startTutorialStep(int step);

    std::array<SlotPosition, kSlotCount> _slots{};
    int _pendingChestId = -1;
    ChestType _pendingChestType{0};
    int _firstChestTag = -1;
    engine::Sprite* _background = nullptr;
    engine::Node* _container = nullptr;
};

}  // namespace Galdora
