#pragma once

#include <functional>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "game/core/services/gd_label.h"
#include "game/world/dungeons/dungeon_data.h"

namespace Galdora {

// One page of the dungeon book: the dungeon's name, a sketch and caption by difficulty, its
// rewards, the time left, a status badge and the enter button with its price.
class DungeonePageUI : public engine::ui::Layout {
  public:
    using RegisterCallback = std::function<void(int dungeonId, int cost)>;
    using LeaveCallback = std::function<void(int dungeonId, bool ask)>;
    static constexpr const char* kTimerKey = "dungeon_page_ui_one_sec_update";
    // Time left up to a day is shown as hours, minutes and seconds.
    static constexpr int64_t kShortTimeLimit = 86400;

    static DungeonePageUI* create(const DungeoneData& dungeon, RegisterCallback registerCallback,
                                  LeaveCallback leaveCallback);
    // The page shown when there is no general dungeon.
    static DungeonePageUI* createEmpty();

    // The badge, the finished state and the time left from the player's record.
    void setDungeonStatus();
    // Rewrites the time left; once it has passed, the enter button stops acting and the
    // current dungeon is left without asking.
    void updateTime();
    static std::string timeText(int64_t secondsLeft);

    const DungeoneData& getDungeon() const { return _dungeon; }
    engine::ui::Button* getEnterButton() const { return _enterButton; }
    gdLabel* getCaption() const { return _caption; }
    engine::Sprite* getBadge() const { return _badge; }
    gdLabel* getTimeLabel() const { return _timeLabel; }
    // The reward tiles in row order.
    const std::vector<engine::Sprite*>& getRewardTiles() const { return _tiles; }
    bool canRegister() const { return static_cast<bool>(_registerCallback); }

    const char* getTypeName() const override { return "DungeonePageUI"; }

  private:
    DungeonePageUI() = default;
    bool initPage(const DungeoneData& dungeon, RegisterCallback registerCallback,
                  LeaveCallback leaveCallback);
    bool initEmpty();
    bool addBackground();
    void createPage(int enterCost, bool isCurrent);
    void addRewards(engine::Node* panel);
    engine::Sprite* addTile(engine::Node* panel, const std::string& icon, float iconScale,
                            const std::string& text);

    DungeoneData _dungeon;
    RegisterCallback _registerCallback;
    LeaveCallback _leaveCallback;
    engine::Sprite* _background = nullptr;  // children of this page, or of its background
    engine::ui::Button* _enterButton = nullptr;
    gdLabel* _caption = nullptr;
    engine::Sprite* _badge = nullptr;
    engine::Sprite* _timeContainer = nullptr;
    gdLabel* _timeLabel = nullptr;
    std::vector<engine::Sprite*> _tiles;
};

}  // namespace Galdora
