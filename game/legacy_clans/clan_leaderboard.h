#pragma once

#include "engine/scene/scale9_sprite.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/ui/layout_panel.h"

namespace Galdora {

enum ClanLeaderboardTab : int { CLAN_LEADERBOARD_TOP_ROOSTERS = 0, CLAN_LEADERBOARD_MY_LEAGUE = 1 };

// The frame of an older leaderboard popup: a body with two tabs, the "LEAGUE" title, the flag
// side bar and an empty list. It asks for nothing and fills no list.
class ClanLeaderboard : public LayerExtension {
  public:
    static constexpr const char* kBodyFrame = "9SliceMainCadr.png";
    static constexpr const char* kTabFrame = "Tabs.png";
    static constexpr const char* kUnderlineFrame = "Header_UnderLine.png";
    static constexpr const char* kShineFrame = "Shine.png";
    static constexpr const char* kWingFrame = "Wing_Header.png";
    static constexpr const char* kTitleFrame = "Title_Header.png";
    static constexpr const char* kSideBarFrame = "Flag_SideBar.png";
    static constexpr int kTabBackgroundTag = 78;
    static constexpr int kTabLabelTag = 79;
    static constexpr int kHiddenOnTabChangeTag = 77;

    // Null when a picture is missing.
    static ClanLeaderboard* create();

    void tabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Shows the tab: its colours and the list's size and place. Nothing while not ready or when
    // it is shown already.
    void changeTab(ClanLeaderboardTab tab);
    void closeFlagLayout();
    void layerExtensionPopThis();
    // Leaves once: first slides the side bar out when it is open.
    void popThis() override;

    // The lists are filled by no request.
    void updateList(ClanLeaderboardTab) {}
    void fetchMyLeague() {}
    void openFlagLayoutCallBack() {}
    void closeFlagLayoutCallBack() {}

    ClanLeaderboardTab getCurrentTab() const { return _tab; }
    engine::ui::Layout* getTab(int index) const { return _tabs[index]; }
    engine::ui::ListView* getListView() const { return _listView; }
    LayoutPanel* getSideBar() const { return _sideBar; }

    const char* getTypeName() const override { return "ClanLeaderboard"; }

  private:
    ClanLeaderboard() = default;
    bool init() override;
    bool addTabs();
    bool addHeader(engine::Node* container);
    void showTab(ClanLeaderboardTab tab);

    engine::Scale9Sprite* _body = nullptr;      // child of the container
    engine::ui::ListView* _listView = nullptr;  // child of the body
    engine::ui::Layout* _tabs[2] = {};          // children of the body
    LayoutPanel* _sideBar = nullptr;            // child
    ClanLeaderboardTab _tab = CLAN_LEADERBOARD_TOP_ROOSTERS;
    bool _ready = true;
    bool _canPop = true;
};

}  // namespace Galdora
