#pragma once

#include "game/clans/lists/gd_clan_data_list_view.h"

namespace Galdora {

// The clan leaderboard of the clan screen, from the "gdclan_leaderboard_score" reply data.
class GDClanLeaderboardNode : public GDClanDataListView {
  public:
    static constexpr float kListHeight = 140;

    // Null for data without a "records" array.
    static GDClanLeaderboardNode* create(const rapidjson::Value& json, ClanTap onClanTap);

    const char* getTypeName() const override { return "GDClanLeaderboardNode"; }

  protected:
    bool createHeader() override;

  private:
    GDClanLeaderboardNode() = default;
};

}  // namespace Galdora
