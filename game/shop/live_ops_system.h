#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/events/event.h"

namespace Galdora {

// The kinds of live event. The server may send others; they are kept and ticked like these.
enum class LiveOpsType : int {
    None = -1,
    ArenaGoldBonus = 1,
    GymDiscount = 2,
    ChestOpeningTime = 3,
    CardShopRefresh = 4,
    ResourcesOffer = 5,
    ChestSale = 6,
    DungeonEvent = 7,
    DungeonEventList = 8,
    Raid = 9,
    // The general tick of "live_ops_event"; never a record.
    GeneralTick = 100,
};

// One live event of the base-info "liveOpsList".
struct LiveOpsBaseData {
    // Reads {"type", "value", "title", "description", "date": [start, end]}; missing or
    // unreadable texts and numbers take their defaults. False when "date" is not an array of
    // at least two 64-bit numbers.
    bool init(const rapidjson::Value& json);
    // Fills the record; it is not enabled before checkEnabled.
    void init(LiveOpsType newType, int newValue, int64_t newStart, int64_t newEnd);
    // enabled = start <= now < end on the server clock.
    void checkEnabled();

    LiveOpsType type = LiveOpsType::None;
    // The event's strength: a percent, or the raid id.
    int value = 0;
    std::string title;
    std::string description;
    int64_t start = 0;
    int64_t end = 0;
    bool enabled = false;
};

// "live_ops_event": a live event of a type is running (ended false) or has just ended (true),
// or the general tick (type 100) of a second in which any event ran.
class LiveOpsEvent : public engine::EventCustom {
  public:
    static constexpr const char* kName = "live_ops_event";

    LiveOpsEvent(LiveOpsType type, bool ended)
        : engine::EventCustom(kName), type(type), ended(ended) {}

    LiveOpsType type;
    bool ended;
};

// The timed live events of the base-info reply, one record per type: decides once a second
// which are running and tells the screens through "live_ops_event". Main thread only.
class LiveOpsSystem {
  public:
    static constexpr const char* kTimerKey = "live_ops_one_sec_update";

    static LiveOpsSystem* getInstance();
    // Drops the system and its timer (tests).
    static void destroyInstance();
    ~LiveOpsSystem();

    // Adds the events of the whole base-info reply ("data"."liveOpsList") whose value is at
    // least 1; the first record of a type wins and records already held stay. Then restarts
    // the tick.
    void init(const rapidjson::Value& reply);

    // The record of the type, null when none.
    const LiveOpsBaseData* getLiveOpsData(LiveOpsType type) const;
    // Adds a record, enabled from the next tick; false when the type already has one.
    bool setLiveOpsData(LiveOpsType type, int value, int64_t start, int64_t end);
    // Seconds until the event's end, negative once it ended; -1 without a record.
    int64_t getEventRemainedTime(LiveOpsType type) const;
    // The enabled records.
    int getLiveOpsCount() const;
    bool removeLiveOps(LiveOpsType type);
    bool removeRaidLiveOps() { return removeLiveOps(LiveOpsType::Raid); }
    // The shop screens' description of a running event: its localized text with the event's
    // whole duration and its value (gym, chest time, chest sale), or its value alone (card
    // shop); empty for other types and without a record.
    std::string getEventStringByType(LiveOpsType type) const;
    // "LVO_TYPE_<type>.png" for types up to 9, empty above.
    static std::string getLiveOpsButtonImageName(LiveOpsType type);
    // Recomputes the latest end among enabled records (0 when none is enabled).
    void updateTotalEvenTime();
    int64_t getTotalEventEndTime() const { return _totalEventEndTime; }

    // The one-second tick: posts the events of the running and the ended records and the
    // general tick, and deletes the ended ones (an ended raid stays).
    void oneSecondUpdate(float);
    // Stops the tick and forgets every record; at logout.
    void purge();

  private:
    LiveOpsSystem() = default;
    static void post(LiveOpsType type, bool ended);

    std::map<LiveOpsType, LiveOpsBaseData> _records;
    int64_t _totalEventEndTime = 0;
};

}  // namespace Galdora
