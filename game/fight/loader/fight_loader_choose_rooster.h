#pragma once

#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/roosters/rooster_body_parts_data.h"

namespace Galdora {

// The column of race buttons beside a rooster screen: one row per race the player owns. In the
// simple mode (the gym) a touch only reports the race. In the detail mode (the fight entry) a
// row also shows the rooster's name and level and a tick button with which the player picks,
// in order, the two roosters of the online team fight; the pair is kept under
// "ROOSTERS_ONLINE" between visits.
class FightLoaderChooseRooster : public engine::Node {
  public:
    static constexpr const char* kOnlineRoostersKey = "ROOSTERS_ONLINE";
    static constexpr const char* kTickName = "TIK_SPR";
    static constexpr const char* kRankLabelName = "RANK_LABEL";
    static constexpr const char* kTickButtonName = "withoutTik";
    static constexpr const char* kFirstRankKey = "FIRST_ROOSTER_ONLINE_FIGHT_LABEL";
    static constexpr const char* kSecondRankKey = "SECOND_ROOSTER_ONLINE_FIGHT_LABEL";
    static constexpr Race kFirstRace = 1;
    static constexpr Race kLastRace = 4;

    using Callback = std::function<void(int race)>;
    // The chosen races: the front is the first rooster, the next one the second.
    using RaceQueue = std::deque<Race>;

    // Null when a row cannot be built.
    static FightLoaderChooseRooster* create(Callback callback, bool detail);

    // The stored value: race i (counted from the front, from 0) times 10 to the power i.
    static int encodeRaces(const RaceQueue& races);
    // The races of a stored value, units digit first; empty for 0 or less.
    static RaceQueue decodeRaces(int value);

    // The race's glow takes the chosen frame, every other owned race the not-chosen one; races
    // outside 1 to 4 change nothing.
    void setSelectedGlow(int race);
    // The fight entry shows the tick buttons only in the online mode.
    void setTikButtonsVisibility(bool visible);
    bool isTwoRoosterSelected() const { return _chosen.size() > 1; }
    const RaceQueue& getChosenRaces() const { return _chosen; }
    bool isDetail() const { return _detail; }

    // A race's row, glow and tick button; null for a race without a row (or no tick button in
    // the simple mode).
    engine::Node* getRow(int race) const;
    engine::Sprite* getGlow(int race) const;
    engine::ui::Button* getTickButton(int race) const;

    const char* getTypeName() const override { return "FightLoaderChooseRooster"; }

  private:
    FightLoaderChooseRooster() = default;
    bool init(Callback callback, bool detail);
    bool addSimpleRow(Race race, float y);
    bool addDetailRow(Race race, float y);
    void markTicked(engine::ui::Button* button, const char* rankKey);
    void clearTick(engine::ui::Button* button);
    void setRankLabel(Race race, const char* rankKey);
    void saveChosenRaces() const;

    void onRowTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onTickTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    Callback _callback;
    bool _detail = false;
    RaceQueue _chosen;
    // Indexed by race - 1; null for races without a row. Children of the rows.
    std::array<engine::Sprite*, 4> _glows{};
    std::array<engine::ui::Button*, 4> _tickButtons{};
    std::array<engine::Node*, 4> _rows{};
};

}  // namespace Galdora
