/*
 * Turns the JSON of tournament replies into plain data. tournamentReplyData finds the payload, and
 * the init methods each read one record, where optional members that are absent leave the field's
 * default. A tournament's state is worked out once, from the clock and the joined flag at reading
 * time, and does not follow the clock afterwards. Round statistics grow log by log through addLog.
 */
#include "game/world/tournaments/tournament_data.h"

#include "game/core/data/game_options.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// Leaves the field alone when the helper finds no value. For an int64_t field the plain overload
// below is chosen over this template.
template <typename T>
void readIfPresent(const Json& object, const char* key, T& field) {
    if (auto value = ParserHelper::tryGetValueByKey<T>(object, key)) {
        field = *value;
    }
}

// Ids stay 64-bit.
void readIfPresent(const Json& object, const char* key, int64_t& field) {
    // Small integers pass as well: 7 is read, while 7.0 or "7" leaves the field as it was.
    if (object.HasMember(key) && object[key].IsInt64()) {
        field = object[key].GetInt64();
    }
}

// The array member holding at least `count` integers, or null.
const Json* integers(const Json& object, const char* key, unsigned count) {
    // The type is tested before the size, which may be asked of arrays only. Longer arrays pass
    // and their extra items are ignored.
    if (!object.HasMember(key) || !object[key].IsArray() || object[key].Size() < count) {
        return nullptr;
    }
    const Json& list = object[key];
    for (unsigned i = 0; i < count; ++i) {
        if (!list[i].IsInt64()) {
            return nullptr;
        }
    }
    return &list;
}

// An integer of the server saturated to the int range.
int saturated(const Json& value) {
    // For example, 3000000000 becomes 2147483647.
    return OutsideNumber::clamp<int>(value.GetInt64());
}

}  // namespace

bool TournamentData::init(const Json& tournament) {
    if (!tournament.IsObject()) {
        return false;
    }
    // Fields are written as they are read, so a tournament that fails further down is left partly
    // filled.
    readIfPresent(tournament, "Id", id);
    if (tournament.HasMember("Title") && tournament["Title"].IsObject()) {
        const std::string language = GameOptions::getInstance()->getCurrentLanguageCode();
        const Json& titles = tournament["Title"];
        // Without a text in the current language the title keeps its default.
        if (titles.HasMember(language.c_str()) && titles[language.c_str()].IsString()) {
            title = titles[language.c_str()].GetString();
        }
    }
    readIfPresent(tournament, "Costs", joinCost);
    if (tournament.HasMember("Rewards")) {
        const Json* rewards = integers(tournament, "Rewards", 2);
        if (!rewards) {
            return false;
        }
        // Gems come first: [5, 100] means 5 gems and 100 gold.
        gemReward = saturated((*rewards)[0]);
        goldReward = saturated((*rewards)[1]);
    }
    if (tournament.HasMember("LevelRange")) {
        const Json* range = integers(tournament, "LevelRange", 2);
        if (!range) {
            return false;
        }
        lowestLevel = saturated((*range)[0]);
        highestLevel = saturated((*range)[1]);
    }
    const Json* schedule = integers(tournament, "Times", 4);
    if (!schedule) {
        return false;
    }
    for (unsigned i = 0; i < times.size(); ++i) {
        times[i] = (*schedule)[i].GetInt64();
    }
    // Only a JSON true counts as joined; 1 or "true" does not. It must be read before the state is
    // chosen.
    joined = tournament.HasMember("IsJoin") && tournament["IsJoin"].IsTrue();
    readIfPresent(tournament, "MemberCount", memberCount);
    if (tournament.HasMember("Race") && !tournament["Race"].IsNull()) {
        readIfPresent(tournament, "Race", race);
    }

    const int64_t now = UserSystem::getInstance()->getNowTime();
    if (now < times[0]) {
        return false;
    }
    // Each bound belongs to the later phase. With times 100, 200, 300 and 400, a player who has
    // not joined sees RegistrationOpen at 199, RegistrationOver from 200 to 399 and
    // FinishedWithout from 400.
    if (now < times[1]) {
        state = joined ? TournamentState::Registered : TournamentState::RegistrationOpen;
    } else if (now < times[2]) {
        state = joined ? TournamentState::Registered : TournamentState::RegistrationOver;
    } else if (now < times[3]) {
        state = joined ? TournamentState::RunningJoined : TournamentState::RegistrationOver;
    } else {
        state = joined ? TournamentState::FinishedJoined : TournamentState::FinishedWithout;
    }
    readIfPresent(tournament, "Type", type);
    // The type serves as the icon unless "Icon" replaces it, so this must stand between the two
    // reads.
    icon = type;
    readIfPresent(tournament, "Icon", icon);
    return true;
}

bool TournamentPlayerData::init(const Json& player) {
    if (!player.IsObject() || !player.HasMember("Name") || !player["Name"].IsString()) {
        return false;
    }
    name = player["Name"].GetString();
    readIfPresent(player, "Race", race);
    readIfPresent(player, "Level", level);
    readIfPresent(player, "Id", id);
    return true;
}

bool TournamentLog::init(const Json& log) {
    if (!log.IsObject()) {
        // A log that is not an object is accepted with its defaults; status 0 makes it no win.
        return true;
    }
    readIfPresent(log, "FightNumber", fightNumber);
    readIfPresent(log, "RemainingHp", remainingHp);
    readIfPresent(log, "FirstRoosterId", firstRoosterId);
    readIfPresent(log, "Status", status);
    return true;
}

// Remaining health counts for wins only, and the rooster is that of the log added last. A win with
// 40, a loss and a win with 25 give hpTotal 65, 2 wins and 3 fights.
void TournamentDetailsData::addLog(TournamentLog log) {
    if (log.isWin()) {
        hpTotal += log.remainingHp;
        ++wins;
    }
    ++fights;
    roosterId = log.firstRoosterId;
}

// The result points into the reply and is valid only as long as the reply is.
const Json* tournamentReplyData(const Json& reply) {
    if (!reply.IsObject() || !reply.HasMember("data")) {
        return nullptr;
    }
    const Json& data = reply["data"];
    if (data.IsObject() && data.HasMember("Data")) {
        return &data["Data"];
    }
    return &data;
}

int TournamentDetailsData::getWinPercentage() const {
    if (fights == 0) {
        return 0;
    }
    // 2 wins in 3 fights give 66.
    return static_cast<int>(static_cast<float>(wins) * 100.0f / static_cast<float>(fights));
}

}  // namespace Galdora
