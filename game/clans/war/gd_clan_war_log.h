#pragma once

#include <rapidjson/fwd.h>

#include <vector>

#include "engine/ui/widget.h"
#include "game/clans/lists/gd_clan_list_view_base.h"
#include "game/clans/war/gd_clan_war_log_info_node.h"

namespace Galdora {

class LayerExtension;

// The clan's past wars from the "gdclan_war_log" reply data: one row per war with both clans,
// the player's clan on the left, tinted by the result; a tapped row opens the war's
// information popup on the host screen. An empty log shows the empty-list box.
class GDClanWarLog : public GDClanListViewBase {
  public:
    static constexpr const char* kRowFrame = "GDCS_listViewItem_White.png";

    // Null for data that is no array or when a part cannot be made.
    static GDClanWarLog* create(const rapidjson::Value& json, LayerExtension* host);

    bool setWarLogDetails(const rapidjson::Value& json);
    bool fillList();
    bool createHeader();
    // The empty-list box, only for a count of 0.
    bool setEmptyListView(int count);
    bool addChildToList(int index);
    void onShowHistoryButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    const std::vector<GDClanWarLogInfoNode>& getEntries() const { return _entries; }

    const char* getTypeName() const override { return "GDClanWarLog"; }

  private:
    GDClanWarLog() = default;
    bool init(const rapidjson::Value& json, LayerExtension* host);

    std::vector<GDClanWarLogInfoNode> _entries;
    LayerExtension* _host = nullptr;  // the screen this list is on
};

}  // namespace Galdora
