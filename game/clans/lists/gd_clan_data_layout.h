#pragma once

#include <cstdint>

#include "engine/ui/layout.h"
#include "game/clans/gd_clan_records.h"

namespace Galdora {

// One clan row of the clan lists: rank, badge, name, joining permission, members and score.
class GDClanDataLayout : public engine::ui::Layout {
  public:
    static constexpr const char* kRowFrame = "GDCS_listViewItem.png";

    // Null when a picture is missing.
    static GDClanDataLayout* create(int rank, const GDClanInfo& clan);

    int64_t getClanId() const { return _clanId; }

    const char* getTypeName() const override { return "GDClanDataLayout"; }

  private:
    GDClanDataLayout() = default;
    bool init(int rank, const GDClanInfo& clan);

    int64_t _clanId = -1;
};

}  // namespace Galdora
