#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/button.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The clan card beside the clan screen's main area and inside the public clan panel: name,
// badge, level and XP bar, and by its state the own clan's reward and war buttons, the own
// clan's description with its message, war-log and leave buttons, or another clan's description
// with its join button. It sends nothing: every button reports its tag and the clan's id.
class GDClanInfoNode : public engine::Node {
  public:
    enum GDClanInfoNodeState : int { claimInfo = 0, myClanInfo = 1, publicClanInfo = 2 };
    // Button tags, the action passed to the callback.
    enum Tag : int {
        sendMessageTag = 0,
        warLogTag = 1,
        leaveTag = 2,
        joinOrPendingTag = 3,
        claimWarRewardTag = 4,
        claimFactionRewardTag = 5,
        startWarTag = 6,
        inWarTag = 7,
        cooldownTag = 8,
        badgeTag = 9,
        disabledWarTag = 10,
        inactiveWarTag = 11,
    };
    // Server switch of the war button and its panel.
    static constexpr int kWarSwitchConfig = 82;
    static constexpr const char* kInactiveWarFrame = "GD_CLAN_INFO_warButton_inactive.png";
    using Callback = std::function<void(int action, int64_t clanId)>;

    // Null when the holder is missing or invalid, or a part cannot be made.
    static GDClanInfoNode* create(GDClanInfoNodeState state, GDClanSystem::Holder* holder,
                                  Callback callback);

    void removeInnerData();
    bool createTopInfo();
    bool createClaimButtons();
    bool createMyClanInfo();
    bool createPublicClanInfo();
    void buttonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // (tag, frame) of the war button by the clan's war phase and the player's part in it.
    std::pair<int, std::string> getClanWarButtonData() const;
    void setWarButtonBackSprite(const std::string& buttonFrame);
    void setWarlogButtonEnabled(bool enabled);
    // The countdown on the war label: short below a day, in days from then on.
    void updateCooldownTime(int64_t remaining);

    // Fill of the XP bar in percent: empty when the level has no positive XP in the table
    // (full at the table's highest level).
    static float xpPercent(int xp, int level);

    GDClanInfoNodeState getState() const { return _state; }
    engine::ui::LoadingBar* getXpBar() const { return _xpBar; }
    engine::Sprite* getWarPanelBack() const { return _warPanelBack; }
    gdLabel* getWarLabel() const { return _warLabel; }
    engine::ui::Button* getWarLogButton() const { return _warLogButton; }
    // The button of that tag in the card, or null.
    engine::ui::Button* findButton(int tag) const;

    const char* getTypeName() const override { return "GDClanInfoNode"; }

  private:
    GDClanInfoNode() = default;
    bool init(GDClanInfoNodeState state, GDClanSystem::Holder* holder, Callback callback);
    const GDClanDetail* detail() const;
    engine::ui::Button* addButton(engine::Node* parent, const char* frame, const engine::Vec2& at,
                                  int tag);
    bool addButtonText(engine::ui::Button* button, const char* key, float size,
                       const engine::Vec2& offset);
    bool addSignature(engine::Node* parent);

    GDClanInfoNodeState _state = claimInfo;
    GDClanSystem::Holder* _holder = nullptr;  // the clan system's, not owned
    Callback _callback;
    engine::Node* _topPart = nullptr;          // child
    engine::Node* _rewardWarPart = nullptr;    // child
    engine::Node* _descriptionPart = nullptr;  // child
    engine::Sprite* _warPanelBack = nullptr;   // child of the reward and war part
    gdLabel* _warLabel = nullptr;              // child of the war panel back
    engine::ui::Button* _warLogButton = nullptr;
    engine::ui::LoadingBar* _xpBar = nullptr;
};

}  // namespace Galdora
