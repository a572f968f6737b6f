#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/list_view.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/legacy_clans/clan_flag.h"
#include "game/legacy_clans/clan_war_entry.h"

namespace Galdora {

class ClanWarListPanel;

// One clan's column of the war lists: a header with the clan's name, flag and stars over the
// clan's war roosters, one row a frame; the opponent's rows carry an attack button.
class ClanWarLayer : public LayerExtension {
  public:
    static constexpr const char* kHeaderFrame = "Clan_War_Header.png";
    static constexpr const char* kStarBarFrame = "Clan_War_Fill.png";
    static constexpr const char* kWinSlotFrame = "Clan_War_WinSlot.png";
    static constexpr const char* kLoseSlotFrame = "Clan_War_LoseSlot.png";
    static constexpr const char* kNotAttackFrame = "Clan_War_NotAttack.png";
    static constexpr const char* kCellFrame = "Clan_War_Cadr.png";
    static constexpr const char* kSmallSkullFrame = "Clan_War_Miniskull.png";
    static constexpr const char* kBigSkullFrame = "Clan_War_BigSkull.png";
    static constexpr const char* kAttackFrame = "Clan_War_Attack_buton.png";
    static constexpr int kPopupTag = 40;

    // ownSide: the player's clan, drawn on the left. Null when a picture is missing.
    static ClanWarLayer* create(const engine::Size& size, ClanWarListPanel* panel, bool ownSide);

    // Shows the clan record (a "FirstClan" or "SecondClan") and makes its entries afresh.
    void loadData(const rapidjson::Value& clan, const ClanWarTotals& totals,
                  const std::string& name);
    void addActivity(const ClanWarActivity& activity);
    void addChildToList(ClanWarEntry* entry);
    // Drops every entry and row.
    void clear();
    void attackCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void viewCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void backFromPopup();

    bool isOwnSide() const { return _ownSide; }
    const std::vector<engine::RefPtr<ClanWarEntry>>& getEntries() const { return _entries; }
    engine::ui::ListView* getListView() const { return _listView; }
    gdLabel* getStarLabel() const { return _starLabel; }
    engine::ui::ProgressTimer* getStarBar() const { return _starBar; }

    void update(float dt) override;
    const char* getTypeName() const override { return "ClanWarLayer"; }

  private:
    ClanWarLayer() = default;
    bool init(const engine::Size& size, ClanWarListPanel* panel, bool ownSide);
    // The x of a point at x from the column's inner edge (mirrored on the other side).
    float sideX(float width, float x) const { return _ownSide ? x : width - x; }

    ClanWarListPanel* _panel = nullptr;  // the owner
    bool _ownSide = false;
    engine::Sprite* _header = nullptr;
    ClanFlag* _flag = nullptr;
    engine::ui::ProgressTimer* _starBar = nullptr;
    gdLabel* _starLabel = nullptr;
    gdLabel* _nameLabel = nullptr;
    engine::ui::ListView* _listView = nullptr;
    std::vector<engine::RefPtr<ClanWarEntry>> _entries;
    size_t _nextEntry = 0;
    int _frameTimer = 0;
};

}  // namespace Galdora
