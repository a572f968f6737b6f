#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "game/clans/gd_clan_system.h"

namespace Galdora {

// One clan's roster in the clan war scene: a header with the clan's badge, name, war score and
// totems, and a row per member taking part in the war, with loss marks and experience in the
// own roster, and pulsing opponents the player may still fight in the other. A tap on an own
// member or an opponent's info button opens the profile; a tap on an opponent starts the war
// fight against that member.
class GDClanListNode : public engine::Node {
  public:
    using ShowProfile = std::function<void(int64_t playerId, const std::string& name)>;
    static constexpr int kFirstLossMarkTag = 1000;
    static constexpr int kPulseActionTag = 7;
    // The clan war's GameType.
    static constexpr int kClanGameType = 5;

    // Null when a part cannot be made; an invalid holder gives a roster without rows.
    static GDClanListNode* create(bool canFight, GDClanSystem::Holder* holder,
                                  ShowProfile onShowProfile, bool isOwnClan);

    bool createMainNode();
    bool createListView();
    bool createHeader();
    // The row of a member taking part in the war; null for any other member.
    engine::ui::Layout* createListItem(const GDClanUserData& member, int64_t totemHolderId,
                                       int64_t greyTotemId);
    void btnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void showInfoCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Fights of the war that the player lost as the attacker.
    static int getLoseTimes(int64_t playerId);

    engine::ui::ListView* getList() const { return _list; }
    // The player id of a row or info button of this roster; -1 for another node.
    int64_t getPlayerId(const engine::Node* node) const;
    // The row of a member, or null.
    engine::ui::Layout* findRow(int64_t playerId) const;

    const char* getTypeName() const override { return "GDClanListNode"; }

  private:
    GDClanListNode() = default;
    bool init(bool canFight, GDClanSystem::Holder* holder, ShowProfile onShowProfile,
              bool isOwnClan);
    const GDClanDetail* detail() const;
    // The player beat the member, or the member attacked the player and lost.
    static bool isSettledOpponent(int64_t memberId);

    engine::Node* _mainNode = nullptr;  // child
    engine::ui::ListView* _list = nullptr;
    GDClanSystem::Holder* _holder = nullptr;  // the clan system's, not owned
    bool _isOwnClan = false;
    ShowProfile _onShowProfile;
    bool _canFight = false;
    // Player ids are 64-bit, wider than a node's tag.
    std::map<const engine::Node*, std::pair<int64_t, std::string>> _members;
};

}  // namespace Galdora
