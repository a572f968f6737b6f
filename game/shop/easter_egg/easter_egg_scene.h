#pragma once

#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/media/skeleton_animation.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/core/screens/layer_extension.h"
#include "game/shop/easter_egg/easter_egg.h"

namespace Galdora {

// The easter-egg game, reached from the shop: six eggs in a tray; the player picks one, pays
// the turn's price and sees what it held. After six eggs, or when the player declines a turn
// after the first, the waiting time before the next game starts. The screen always leaves for
// a new shop on its category list, in place of itself and the shop that opened it.
class EasterEggScene : public LayerExtension {
  public:
    static constexpr const char* kBackgroundFrame = "SHOP_Background.png";
    static constexpr const char* kHeaderFrame = "SHOP_Header.png";
    static constexpr const char* kTrayFrame = "EES_EasterFullBack.png";
    static constexpr const char* kGuideSkeleton = "Guide/skeleton.json";
    static constexpr const char* kGuideAtlas = "Guide/skeleton.atlas";
    static constexpr const char* kGuideAnimation = "animation";
    static constexpr const char* kTitleKey = "EASTER_EGG_UPPER";
    static constexpr const char* kChooseKey = "CHOOSE_EGG";
    static constexpr const char* kTutorialKey = "TUT_EASTER_EGG";
    // Followed by the player id: the game's first-visit explanation was shown.
    static constexpr const char* kTutorialFlagPrefix = "TutEasterEgg";
    static constexpr const char* kPageViewEvent = "shop_easterEggs_page_view";
    static constexpr int kEggCount = 6;
    static constexpr int kEggsPerRow = 3;
    // After the last egg the screen stays this long.
    static constexpr float kCloseDelay = 2;

    static engine::Scene* scene();
    static EasterEggScene* create();
    // Pops this scene and the shop below it and opens a new shop on its category list.
    static void returnToShop();

    // Back (the key or the resources bar's button): to the shop, starting no waiting time.
    void popThis() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    int getOpenedCount() const { return _openedCount; }
    const std::vector<engine::RefPtr<EasterEgg>>& getEggs() const { return _eggs; }
    engine::Sprite* getTray() const { return _tray; }
    engine::SkeletonAnimation* getGuide() const { return _guide; }
    bool isClosing() const { return _closing; }

    const char* getTypeName() const override { return "EasterEggScene"; }

  private:
    EasterEggScene() = default;
    bool init() override;
    bool buildBackground();
    // Lays out six new eggs at turn 0, growing in one after another.
    bool resetItems();
    void showTutorialOnce();
    void setEggsEnabled(bool enabled);

    // The eggs' callbacks.
    void eggChosen(EasterEgg* egg);
    void eggOpened(EasterEgg* egg);
    void eggFailed(EasterEgg* egg, bool waitingTimeSet);
    // The game is over: the waiting time starts and the screen closes, at once or after delay.
    void endGame(float delay);

    int _openedCount = 0;
    bool _closing = false;
    std::vector<engine::RefPtr<EasterEgg>> _eggs;
    // Children, or null.
    engine::Sprite* _background = nullptr;
    engine::Sprite* _tray = nullptr;
    engine::SkeletonAnimation* _guide = nullptr;
};

}  // namespace Galdora
