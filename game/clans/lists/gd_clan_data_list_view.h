#pragma once

#include <rapidjson/fwd.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/widget.h"
#include "game/clans/gd_clan_records.h"
#include "game/clans/lists/gd_clan_list_view_base.h"

namespace Galdora {

// A list of clans from the "records" of a leaderboard or search reply, opened with the own
// clan's row at the top; a tapped row reports its clan id. Each derived list draws its header.
class GDClanDataListView : public GDClanListViewBase {
  public:
    using ClanTap = std::function<void(int64_t clanId)>;

    // The records of the reply data; false, with the rows kept, for a value without a
    // "records" array. Rows that do not read are left out.
    bool initVector(const rapidjson::Value& json);
    // The rows of the records, scrolled so that the own clan's row is at the top.
    void createListView();
    // Refills from another reply; false, with the list kept, as initVector.
    bool setDataToListView(const rapidjson::Value& json);
    void clanCallbackFunc(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    const std::vector<GDClanInfo>& getRecords() const { return _records; }

    const char* getTypeName() const override { return "GDClanDataListView"; }

  protected:
    GDClanDataListView() = default;
    bool init(const rapidjson::Value& json, ClanTap onClanTap, float listHeight);
    virtual bool createHeader() = 0;
    // The blue header with the title and the four column titles at the height.
    bool addHeader(const char* titleKey, const std::array<const char*, 4>& columnKeys,
                   float columnsY);

    ClanTap _onClanTap;
    std::vector<GDClanInfo> _records;
};

}  // namespace Galdora
