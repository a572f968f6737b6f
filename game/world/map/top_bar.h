#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

class RoosterInfoOverlay;

// The resources bar across the top of nearly every screen: the back button, the player's
// rooster overlay, the experience-booster countdown, and the gold, gem and chest counters.
// There is one for the whole process; each screen takes it over when it is entered
// (changeParent), so the counters keep their state from screen to screen.
//
// The bar follows the wallet by itself: once a second it compares the wallet with what it
// shows (a rise flies icons into the bar and counts up, a drop jumps), and each frame it reads
// the session's two request flags (rewrite the numbers; play the collecting effect).
class TopBar : public LayerExtension {
  public:
    static constexpr const char* kSheet = "TopBar";
    static constexpr const char* kChildName = "top_bar";
    static constexpr const char* kOneSecondKey = "top_bar_one_sec_update";
    static constexpr const char* kGoldCounterKey = "GOLD_UPDATE";
    static constexpr const char* kGemCounterKey = "GEM_UPDATE";
    static constexpr const char* kChestCounterKey = "CHEST_UPDATE";
    static constexpr const char* kFlyingIconName = "rcAnimation";
    static constexpr int kChestFullActionTag = 100;

    enum Bar : int { GoldBar = 0, GemBar = 1, ChestBar = 2 };
    static constexpr int kBarCount = 3;
    // Tags of each bar's touch area and plus sign.
    static constexpr std::array<int, kBarCount> kTouchTags = {77, 87, 97};
    static constexpr std::array<int, kBarCount> kPlusTags = {78, 88, 98};

    // The one bar, made on first use; null when it cannot be made.
    static TopBar* getInstance();
    static bool hasInstance();
    // Removes the bar from its screen and forgets it (logout).
    static void purge();

    // Takes the bar over for parent: see the flags' names.
    void changeParent(LayerExtension* parent, bool showXpBar, bool force, bool showShopShortcuts);
    // Records the screen the bar serves without moving the bar. The bar only uses it to know
    // that a screen is set; it is valid while that screen lives.
    void setParentLayerExtension(LayerExtension* parent);
    LayerExtension* getParentLayerExtension() const { return _parentScreen; }

    void setBackEnable(bool enabled);
    void setBackButtonEnable(bool enabled) { setBackEnable(enabled); }
    void setBackVisible(bool visible);
    engine::ui::Button* getBackButton() const { return _backButton; }
    // A second back button over the first, with the same action; null when it cannot be made.
    engine::ui::Button* getBackButtonClone();

    void setXpBarVisible(bool visible);
    void setBoosterBarVisible(bool visible);
    void setBoosterBarOpacity(bool opaque);
    void toggleRoosterOverlay(bool visible);
    void setRoosterInfoOverlayVisible(bool visible, bool withChestBar);
    void toggleShopShortkey(bool visible);
    // The chest bar cannot be touched while the chest screen shows.
    void setIsInChestScene(bool inChestScene);
    // While set (a chest opening popup shows) no icons fly; the numbers still count.
    void setHoldFlyingIcons(bool hold) { _holdFlyingIcons = hold; }
    // Kept for the screens that call them; they do nothing.
    void setOverlayButtonEnable(bool) {}
    void enableKeyReleasedListener(bool) {}

    void updateUI();
    // Writes the amounts at once (bars that are counting keep counting).
    void updateGemAndGold();
    void updateRoosterUI();
    void updateOnlyRoosterUI() { updateRoosterUI(); }
    void updateRoosterName() { updateRoosterUI(); }
    // With eight chests or more the chest number pulses red and white.
    void checkIsChestInventoryFull();
    void showLevelUpAnimation();
    gdLabel* getLevelLabel() const;
    engine::Size getRoosterLogoBackSize() const;
    RoosterInfoOverlay* getRoosterOverlay() const { return _roosterOverlay; }

    // The counting machinery.
    void showResoueceCollecting();
    void addResourcesAnimation(int bar, int64_t amount, bool fromCentre, const engine::Vec2& start);
    void setResourcesLabel(gdLabel* label, int64_t from, int64_t to, int bar);
    void currencyScaleAnimation(gdLabel* label);

    // The wooden header: the background's size, and its height (0 without background).
    engine::Size getTopbarWoodenHeaderSize() const;
    float getBackgroundHeight() const;

    gdLabel* getAmountLabel(int bar) const { return _bars.at(static_cast<size_t>(bar)).amount; }
    engine::Node* getBarNode(int bar) const { return _bars.at(static_cast<size_t>(bar)).node; }
    engine::Sprite* getBoosterSign() const { return _boosterSign; }
    gdLabel* getBoosterLabel() const { return _boosterLabel; }
    // The amounts the bar shows now (gold, gems, chests).
    int64_t getShownAmount(int bar) const { return _shown.at(static_cast<size_t>(bar)); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // The bar outlives the screens it visits: a screen that is cleaned up with the bar still on
    // it leaves the bar's listeners and actions in place (they rest while it is off stage). The
    // bar's own end (purge) drops them.
    void cleanup() override {}

    const char* getTypeName() const override { return "TopBar"; }

  protected:
    TopBar() = default;
    bool init() override;

  private:
    struct BarParts {
        engine::Node* node = nullptr;
        engine::ui::Widget* touchArea = nullptr;
        engine::Sprite* plus = nullptr;
        engine::Sprite* frame = nullptr;
        gdLabel* amount = nullptr;
        engine::Sprite* icon = nullptr;
    };

    bool initBar(int bar);
    engine::ui::Button* createBackButton(int zOrder);
    int64_t currentAmount(int bar) const;
    static std::string amountText(int bar, int64_t amount);
    void startTimers();
    void bounceOnFirstTick(int bar);
    void tickGold(int64_t to);
    // One tick of a one-by-one count whose steps are interval seconds apart; elapsed is the
    // time since the last tick.
    void tickCount(int bar, int64_t from, int64_t to, float interval, float elapsed);

    void backButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void barButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    void oneSecondUpdate(float dt);

    // Not owned: the screen holds the bar, so holding the screen would keep both alive.
    LayerExtension* _parentScreen = nullptr;
    engine::Sprite* _background = nullptr;
    RoosterInfoOverlay* _roosterOverlay = nullptr;
    engine::ui::Button* _backButton = nullptr;
    engine::Sprite* _boosterSign = nullptr;
    gdLabel* _boosterLabel = nullptr;
    std::array<BarParts, kBarCount> _bars{};
    std::array<int64_t, kBarCount> _shown{};
    std::array<bool, kBarCount> _pending{};
    std::array<int64_t, kBarCount> _steps{};
    // Seconds the running count of each bar has run.
    std::array<double, kBarCount> _countSeconds{};
    std::array<bool, kBarCount> _bounced{};
    float _goldRemaining = 0;
    bool _inChestScene = false;
    bool _holdFlyingIcons = false;
};

}  // namespace Galdora
