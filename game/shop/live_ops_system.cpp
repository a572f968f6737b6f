/*
 * Holds the timed live events in a map with one record per type and drives them from a one-second
 * timer. Records come from the base-info reply or from setLiveOpsData; each tick compares them
 * with the server clock, refreshes their enabled marks, posts events to the screens and deletes
 * what has ended. getLiveOpsCount and the latest end time rely on the enabled marks, so they are
 * as fresh as the last check. An ended raid is the exception: it stays until it is removed or the
 * system is purged.
 */
#include "game/shop/live_ops_system.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

constexpr int kLastPictureType = 9;

// The owner sits in a function static, so destroyInstance can empty it and the next getInstance
// builds a new system.
std::unique_ptr<LiveOpsSystem>& liveOpsSystemInstanceSlot() {
    static std::unique_ptr<LiveOpsSystem> instance;
    return instance;
}

int64_t liveOpsSystemNow() {
    return UserSystem::getInstance()->getNowTime();
}

// The description key of the types whose text carries the event's duration and value.
const char* durationTextKey(LiveOpsType type) {
    switch (type) {
        case LiveOpsType::GymDiscount:
            return "LIVE_OPS_GYM_DISCOUNT";
        case LiveOpsType::ChestOpeningTime:
            return "LIVE_OPS_CHEST_OPENINIG_TIME_DECREASE";
        case LiveOpsType::ChestSale:
            return "LIVE_OPS_SHOP_CHEST_OFF";
        default:
            return nullptr;
    }
}

}  // namespace

// --- One record ------------------------------------------------------------------------------

bool LiveOpsBaseData::init(const Json& json) {
    int64_t newStart = 0;
    int64_t newEnd = 0;
    try {
        // Both dates are read into locals first, so a record whose dates cannot be read is
        // rejected before any of its fields change.
        const Json& date = ParserHelper::getArray(ParserHelper::getMember(json, "date"));
        newStart = ParserHelper::getArrayItem<long long>(date, 0);
        newEnd = ParserHelper::getArrayItem<long long>(date, 1);
    } catch (const std::invalid_argument&) {
        return false;
    }
    type = LiveOpsType{ParserHelper::tryGetValueByKey<int>(json, "type").value_or(-1)};
    value = ParserHelper::tryGetValueByKey<int>(json, "value").value_or(0);
    title = ParserHelper::tryGetValueByKey<std::string>(json, "title").value_or("");
    description = ParserHelper::tryGetValueByKey<std::string>(json, "description").value_or("");
    start = newStart;
    end = newEnd;
    checkEnabled();
    return true;
}

void LiveOpsBaseData::init(LiveOpsType newType, int newValue, int64_t newStart, int64_t newEnd) {
    type = newType;
    value = newValue;
    start = newStart;
    end = newEnd;
}

void LiveOpsBaseData::checkEnabled() {
    const int64_t time = liveOpsSystemNow();
    // The end is exclusive, so back-to-back events do not overlap: with start 100 and end 160 the
    // event is enabled at 100 and at 159, but not at 160.
    enabled = start <= time && time < end;
}

// --- The system ------------------------------------------------------------------------------

LiveOpsSystem* LiveOpsSystem::getInstance() {
    auto& instance = liveOpsSystemInstanceSlot();
    if (!instance) {
        instance.reset(new LiveOpsSystem());
    }
    return instance.get();
}

void LiveOpsSystem::destroyInstance() {
    liveOpsSystemInstanceSlot().reset();
}

LiveOpsSystem::~LiveOpsSystem() {
    // The timer's callback captures this object and must not outlive it. The director is asked for
    // only if it still exists, so destruction at shutdown does not create a new one.
    if (engine::Director::hasInstance()) {
        engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
    }
}

void LiveOpsSystem::init(const Json& reply) {
    const Json* list = nullptr;
    // Each level is checked before it is indexed, because rapidjson's operator[] requires the
    // member to exist. A reply without the list adds nothing, but the timer still starts.
    if (reply.IsObject() && reply.HasMember("data") && reply["data"].IsObject() &&
        reply["data"].HasMember("liveOpsList")) {
        list = &reply["data"]["liveOpsList"];
    }
    if (list && list->IsArray()) {
        for (const Json& element : list->GetArray()) {
            LiveOpsBaseData record;
            // A missing value reads as 0, so such a record is dropped here along with those sent
            // as 0 or less.
            if (record.init(element) && record.value >= 1) {
                // emplace does not overwrite: when two records share a type, the one already in
                // the map stays.
                _records.emplace(record.type, std::move(record));
            }
        }
    }
    updateTotalEvenTime();
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { oneSecondUpdate(dt); }, this, 1.0f, false, kTimerKey);
}

const LiveOpsBaseData* LiveOpsSystem::getLiveOpsData(LiveOpsType type) const {
    const auto found = _records.find(type);
    return found == _records.end() ? nullptr : &found->second;
}

bool LiveOpsSystem::setLiveOpsData(LiveOpsType type, int value, int64_t start, int64_t end) {
    if (_records.count(type) != 0) {
        return false;
    }
    LiveOpsBaseData record;
    record.init(type, value, start, end);
    _records.emplace(type, std::move(record));
    // The new record is not enabled yet, so it does not affect the latest end here; the next tick
    // enables it if its time has come and counts it then.
    updateTotalEvenTime();
    return true;
}

int64_t LiveOpsSystem::getEventRemainedTime(LiveOpsType type) const {
    const LiveOpsBaseData* record = getLiveOpsData(type);
    // With end 160 this gives 60 at time 100 and -5 at time 165. A result of -1 can mean no record
    // or one that ended a second ago; getLiveOpsData tells the two apart.
    return record ? OutsideNumber::subtract(record->end, liveOpsSystemNow()) : -1;
}

int LiveOpsSystem::getLiveOpsCount() const {
    return static_cast<int>(std::count_if(_records.begin(), _records.end(),
                                          [](const auto& entry) { return entry.second.enabled; }));
}

bool LiveOpsSystem::removeLiveOps(LiveOpsType type) {
    return _records.erase(type) != 0;
}

std::string LiveOpsSystem::getEventStringByType(LiveOpsType type) const {
    const LiveOpsBaseData* record = getLiveOpsData(type);
    if (!record) {
        return {};
    }
    auto* options = GameOptions::getInstance();
    // The duration shown is the whole length of the event, not what is left: start 1000 and end
    // 4600 give the text for 3600 seconds at any moment.
    if (const char* key = durationTextKey(type)) {
        return GameHelpers::formatLocalized(
            options->getLocalizedString(std::string(key)),
            GameHelpers::GetTimeFormattedShort(record->end - record->start), record->value);
    }
    if (type == LiveOpsType::CardShopRefresh) {
        return GameHelpers::formatLocalized(
            options->getLocalizedString(std::string("LIVE_OPS_REFRESH_FASTER")), record->value);
    }
    return {};
}

std::string LiveOpsSystem::getLiveOpsButtonImageName(LiveOpsType type) {
    const int number = static_cast<int>(type);
    // Type 3 gives "LVO_TYPE_3.png"; type 10 gives an empty string, which callers must expect
    // since unknown server types are kept as records.
    if (number > kLastPictureType) {
        return {};
    }
    return "LVO_TYPE_" + std::to_string(number) + ".png";
}

void LiveOpsSystem::updateTotalEvenTime() {
    _totalEventEndTime = 0;
    for (const auto& [type, record] : _records) {
        if (record.enabled) {
            _totalEventEndTime = std::max(_totalEventEndTime, record.end);
        }
    }
}

void LiveOpsSystem::post(LiveOpsType type, bool ended) {
    // The event lives on the stack, so a listener must not keep the pointer after its call
    // returns.
    LiveOpsEvent event(type, ended);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void LiveOpsSystem::oneSecondUpdate(float) {
    const int64_t time = liveOpsSystemNow();
    int counted = 0;
    bool endedRaid = false;
    // Listeners may change the records, so the events go out after the records were walked.
    std::vector<LiveOpsType> running;
    std::vector<LiveOpsType> ended;
    for (auto& [type, record] : _records) {
        // Refreshed for each record, including those that have not started; these are then skipped
        // and post nothing.
        record.checkEnabled();
        if (time < record.start) {
            continue;
        }
        if (time < record.end) {
            running.push_back(type);
            ++counted;
        } else if (type == LiveOpsType::Raid) {
            // checkEnabled has just cleared the mark, so it is set again: an ended raid goes on
            // counting as enabled. It posts no event of its own type from here, only its share in
            // the general tick.
            record.enabled = true;
            endedRaid = true;
            ++counted;
        } else {
            ended.push_back(type);
        }
    }
    for (LiveOpsType type : running) {
        post(type, false);
    }
    for (LiveOpsType type : ended) {
        // Posted before the record is erased, so a listener can still read the record of the event
        // that ended.
        post(type, true);
        _records.erase(type);
    }
    if (counted > 0) {
        updateTotalEvenTime();
        // The general tick says ended only when an ended raid is all that is left. With a chest
        // sale still running counted is 2 and it says false; once the sale is over counted is 1
        // and it says true, every second until the raid is removed.
        post(LiveOpsType::GeneralTick, endedRaid && counted == 1);
    }
}

void LiveOpsSystem::purge() {
    if (engine::Director::hasInstance()) {
        // The system object itself stays, so the tick must stop here; a later init schedules it
        // again.
        engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
    }
    _records.clear();
    _totalEventEndTime = 0;
}

}  // namespace Galdora
