#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/ui/widget.h"
#include "game/clans/gd_clan_system.h"
#include "game/clans/lists/gd_clan_list_view_base.h"

namespace Galdora {

// The member list of the own clan or of a viewed clan, by score: a header with the clan's
// numbers, the rows, and on the own clan's list a control button beside each member the player
// may manage. Taps on other members' rows and on control buttons go to the owner.
class GDClanMyPanel : public GDClanListViewBase {
  public:
    using MemberTap = std::function<void(int64_t playerId, const std::string& name)>;
    using Control =
        std::function<void(const engine::Vec2& position, int64_t playerId, GDClanUserRole role)>;

    // Null when the clan system holds no clan detail for the flag.
    static GDClanMyPanel* create(GDClanDataFlag flag, MemberTap onMemberTap, Control onControl);

    bool setListHeader();
    bool setListTitles();
    bool setItemsToListView();
    bool addChildToList(int rank, const GDClanUserData& member);
    void userCallbackFunc(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void adminControlCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    static std::string getRoleKey(GDClanUserRole role);

    // The player id of a row or control button of this list; -1 for another node.
    int64_t getPlayerId(const engine::Node* node) const;

    const char* getTypeName() const override { return "GDClanMyPanel"; }

  private:
    GDClanMyPanel() = default;
    bool init(GDClanDataFlag flag, MemberTap onMemberTap, Control onControl);
    const GDClanDetail* detail() const;

    GDClanSystem::Holder* _holder = nullptr;  // the clan system's, not owned
    GDClanDataFlag _dataFlag = GDClanDataFlag::none;
    MemberTap _onMemberTap;
    Control _onControl;
    // Player ids are 64-bit, wider than a node's tag.
    std::map<const engine::Node*, int64_t> _playerIds;
};

}  // namespace Galdora
