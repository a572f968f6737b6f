#pragma once

#include <functional>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "game/clans/gd_clan_records.h"

namespace Galdora {

// What a leader or co-leader may do to a member; the label is "GD_CLAN_MEMBER_STATE_<n>".
enum class GDClanMemberState : int { makeLeader = 1, makeCoLeader = 2, makeSoldier = 3, remove = 4 };

// The pop-out of actions beside a member of the own clan's member list: only the actions the
// local player's role allows on the member's role. A tap reports the action to the owner, which
// sends the request and closes the panel; the owner also closes it on a touch outside
// getBackgroundBoundingBox().
class MemberControlPanel : public engine::ui::Layout {
  public:
    static constexpr int kOpenActionTag = 101;
    static constexpr float kAnimationSeconds = 0.15f;

    // onAction gets the GDClanMemberState number.
    static MemberControlPanel* create(std::function<void(int)> onAction,
                                      GDClanUserRole memberRole);

    // The actions offered on a member of memberRole to a player of localRole, in button order.
    static std::vector<GDClanMemberState> getCurrentOptions(GDClanUserRole memberRole,
                                                            GDClanUserRole localRole);

    engine::ui::Button* createButton(const char* picture, GDClanMemberState state);
    // The background grows from its current scale to 1.
    void open();
    // Stops the opening, shrinks the background to 0 and then removes the panel.
    void close();
    void onCloseFinished();
    void onButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void setInnerPosition(const engine::Vec2& position);
    // The background's rectangle in the panel; empty without one.
    engine::Rect getBackgroundBoundingBox() const;

    engine::ui::Button* getBackground() const { return _background; }

    const char* getTypeName() const override { return "MemberControlPanel"; }

  private:
    MemberControlPanel() = default;
    bool init(std::function<void(int)> onAction, GDClanUserRole memberRole);

    std::function<void(int)> _onAction;
    engine::ui::Button* _background = nullptr;  // child
};

}  // namespace Galdora
