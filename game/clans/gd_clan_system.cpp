/*
 * Holds the client's state of the player's clan: one detail record per data flag, the player's
 * role and pending join, and the war's fights, totems and rewards. Server JSON enters through the
 * set, init and reset methods, and the getters answer from what was stored. Each full load of the
 * own clan's detail also goes through setUserDataFromMyClanDetail, so clan id, role and pending
 * flag follow its member list. A war map reply replaces the fight list, while socket messages
 * append to it and update totems. Level XP and donation tables come from separate init calls, and
 * lookups give 0 until those have run.
 */
#include "game/clans/gd_clan_system.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"
#include "game/social/socket_messages.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;
namespace Msg = SocketMessages;

// The totem of the opponent member who holds the opponent's totem.
constexpr size_t kOpponentTotemHolder = 1;
// A totem array needs at least this many entries, and its first four must be numbers, or
// setTotemOwnership ignores the whole array.
constexpr unsigned kRequiredTotems = 4;
// Member history values after which the member has no fight left in this war.
constexpr int kClanSystemHistoryDone = 4;
constexpr int kClanSystemHistoryDoneToo = 5;
// The second loss ends the player's fights, so one loss still leaves a fight open.
constexpr int kLossesAllowed = 2;

// Both getInstance and destroyInstance work on this one pointer, returned by reference so that
// they can fill and empty it. Being a function static, it is built at first use.
std::unique_ptr<GDClanSystem>& clanSystemInstanceSlot() {
    static std::unique_ptr<GDClanSystem> instance;
    return instance;
}

// The member name as a decimal number, as the configuration tables key levels and rarities;
// 0 when it is none ("standard text-to-integer": leading digits only).
int decimalName(const Json& name) {
    const std::string_view text(name.GetString(), name.GetStringLength());
    int value = 0;
    // The result of from_chars is not examined, because value stays 0 when no digits lead or the
    // number overflows int. So "12" and "12a" both give 12, while "a12" gives 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The clanSystemIntegers of an array, a non-integer read as 0.
std::vector<int> clanSystemIntegers(const Json& array) {
    std::vector<int> values;
    for (unsigned i = 0; i < array.Size(); ++i) {
        // A bad entry becomes 0 instead of being skipped, so later entries keep their index: [3,
        // "x", 5] gives 3, 0, 5. Donation rows and rewards are looked up by that index.
        values.push_back(ParserHelper::tryGetArrayItem<int>(array, i, 0));
    }
    return values;
}

// Null stands for both a missing member and one that is not an array, so callers need a single
// test. The pointer refers into the given JSON and must not outlive it.
const Json* clanSystemArrayMember(const Json& json, const char* key) {
    const Json* member = ParserHelper::findMember(json, key);
    return member && member->IsArray() ? member : nullptr;
}

// Rules out only a missing or null member; the value may have any other type, so the caller still
// checks that before reading it.
const Json* clanSystemValidMember(const Json& json, const char* key) {
    const Json* member = ParserHelper::findMember(json, key);
    return member && !member->IsNull() ? member : nullptr;
}

}  // namespace

GDClanSystem* GDClanSystem::getInstance() {
    auto& instance = clanSystemInstanceSlot();
    if (!instance) {
        instance.reset(new GDClanSystem());
    }
    return instance.get();
}

// Pointers from getInstance dangle after this. The next getInstance call builds a new, purged
// object.
void GDClanSystem::destroyInstance() {
    clanSystemInstanceSlot().reset();
}

GDClanSystem::GDClanSystem() {
    purge();
}

// Also serves the constructor, so a purged object equals a new one. The level XP and donation
// tables go too and must be loaded again before their getters give anything but 0.
void GDClanSystem::purge() {
    _clanId = -1;
    _role = GDClanUserRole::soldier;
    _joinPending = false;
    _blueFactionWin = 0;
    _redFactionWin = 0;
    _factionTime = 0;
    _clanDetails.clear();
    _fights.clear();
    _clanLevelXp.clear();
    _donationDetail.clear();
    _totems = {};
    _warStatus = false;
    _rewards.clear();
    _donateType.clear();
    _xpRatio = 0;
}

bool GDClanSystem::setClanDetail(const Json& json, GDClanDataFlag flag) {
    GDClanDetail detail;
    // The JSON is parsed into a local record first, so when parsing fails the stored detail and
    // the player's state stay as they were.
    if (!detail.initData(json, true)) {
        return false;
    }
    detail.setClanDataFlag(flag);
    if (flag == GDClanDataFlag::ownClan) {
        setUserDataFromMyClanDetail(detail);
    }
    // Reusing the flag's valid holder keeps one record per flag; getClanDetail returns the first
    // match and would not reach a second.
    if (Holder* holder = getClanDetail(flag)) {
        holder->setData(detail);
    } else {
        _clanDetails.push_back(std::make_unique<Holder>(detail));
    }
    return true;
}

void GDClanSystem::setUserDataFromMyClanDetail(const GDClanDetail& detail) {
    _clanId = detail.id;
    const int64_t player = UserSystem::getInstance()->playerId;
    // The player counts as pending when the clan's member list lacks them. In that case the role
    // keeps its previous value, since there is no member entry to read it from.
    _joinPending = !detail.isHasMember(player);
    if (!_joinPending) {
        _role = detail.getUserDataById(player).role;
    }
}

bool GDClanSystem::resetClanDetailMembers(const Json& json, GDClanDataFlag flag) {
    Holder* holder = getClanDetail(flag);
    if (!holder) {
        return false;
    }
    // The members change in place, so the player's role and pending flag have to be derived again
    // for the own clan.
    holder->getData()->resetMembers(json);
    if (flag == GDClanDataFlag::ownClan) {
        setUserDataFromMyClanDetail(*holder->getData());
    }
    return true;
}

bool GDClanSystem::resetClanWarFightList(const Json& json) {
    const Json* fights = clanSystemArrayMember(json, "fights");
    if (!fights) {
        return false;
    }
    // Cleared only once the array is known to exist, so a reply without "fights" keeps the old
    // list. Elements that fail to parse are dropped one by one.
    _fights.clear();
    for (const Json& element : fights->GetArray()) {
        GDClanWarFightState fight;
        if (fight.init(element)) {
            _fights.push_back(fight);
        }
    }
    return true;
}

bool GDClanSystem::setMyClanDetail(const Json& json) {
    GDClanDetail* own = ownClan();
    if (!own) {
        return false;
    }
    // Updates the existing record, unlike setClanDetail, which builds a new one; without an own
    // clan loaded there is nothing to update.
    own->initData(json, false);
    setUserDataFromMyClanDetail(*own);
    return true;
}

bool GDClanSystem::setMyClanWarTime(const Json& json) {
    const Json* times = clanSystemArrayMember(json, "warTimes");
    if (!times) {
        return false;
    }
    std::vector<int64_t> values;
    for (unsigned i = 0; i < times->Size(); ++i) {
        values.push_back(ParserHelper::tryGetArrayItem<long long>(*times, i, 0));
    }
    for (const auto& holder : _clanDetails) {
        if (holder->isValid() && holder->getData()->dataFlag == GDClanDataFlag::ownClan) {
            holder->getData()->setWarTime(values);
        }
    }
    // True means that the message held a "warTimes" array, even if no own clan was there to take
    // it.
    return true;
}

void GDClanSystem::removeClanDetail(GDClanDataFlag flag) {
    if (Holder* holder = getClanDetail(flag)) {
        holder->releaseData();
    }
}

bool GDClanSystem::isValidClanDetail(GDClanDataFlag flag) const {
    return getClanDetail(flag) != nullptr;
}

GDClanSystem::Holder* GDClanSystem::getClanDetail(GDClanDataFlag flag) const {
    for (const auto& holder : _clanDetails) {
        // A holder whose data was released stays in the list, so validity has to be tested before
        // getData is used.
        if (holder->isValid() && holder->getData()->dataFlag == flag) {
            return holder.get();
        }
    }
    return nullptr;
}

GDClanDetail* GDClanSystem::ownClan() const {
    Holder* holder = getClanDetail(GDClanDataFlag::ownClan);
    return holder ? holder->getData() : nullptr;
}

bool GDClanSystem::initClanLevelXp(const Json& json) {
    // The old table is dropped before the type check, so a value that is not an object leaves it
    // empty and still returns true.
    _clanLevelXp.clear();
    if (!json.IsObject()) {
        return true;
    }
    for (const auto& member : json.GetObject()) {
        if (!member.value.IsNumber()) {
            continue;
        }
        try {
            _clanLevelXp[decimalName(member.name)] = ParserHelper::getValue<int>(member.value);
        } catch (const std::invalid_argument&) {
            // A number beyond the int range is no level's XP.
        }
    }
    return true;
}

int GDClanSystem::getClanLevelXp(int level) const {
    const auto found = _clanLevelXp.find(level);
    return found == _clanLevelXp.end() ? 0 : found->second;
}

bool GDClanSystem::initClanMapInfo(const Json& json) {
    // Only this member is required: without it nothing changes. The other fields are optional, and
    // each one absent keeps its earlier value.
    const Json* factions = clanSystemValidMember(json, "factionsInfo");
    if (!factions) {
        return false;
    }
    if (factions->IsArray() && !factions->Empty()) {
        // The array is positional: blue wins, red wins, faction time. With [4, 6] the wins become
        // 4 and 6 and the time stays as it was.
        _blueFactionWin = ParserHelper::tryGetArrayItem<int>(*factions, 0, _blueFactionWin);
        _redFactionWin = ParserHelper::tryGetArrayItem<int>(*factions, 1, _redFactionWin);
        _factionTime = ParserHelper::tryGetArrayItem<long long>(*factions, 2, _factionTime);
    }
    if (auto status = ParserHelper::tryGetValueByKey<int>(json, "warStatus")) {
        _warStatus = *status == 1;
    }
    if (const Json* rewards = clanSystemArrayMember(json, "rewards")) {
        _rewards = clanSystemIntegers(*rewards);
    }
    if (const Json* types = clanSystemArrayMember(json, "donateType")) {
        _donateType.clear();
        for (const int rarity : clanSystemIntegers(*types)) {
            _donateType.push_back(static_cast<CardRarity>(rarity));
        }
    }
    if (auto ratio = ParserHelper::tryGetValueByKey<int>(json, "xpRatio")) {
        _xpRatio = *ratio;
    }
    return true;
}

bool GDClanSystem::initClanDonationDetail(const Json& config) {
    const Json* table = clanSystemValidMember(config, "clanDonation");
    if (!table) {
        return false;
    }
    _donationDetail.clear();
    // A "clanDonation" of another type than object counts as an empty table, whereas a missing or
    // null one leaves the old rows in place.
    if (table->IsObject()) {
        for (const auto& member : table->GetObject()) {
            if (member.value.IsArray()) {
                _donationDetail.emplace_back(decimalName(member.name),
                                             clanSystemIntegers(member.value));
            }
        }
    }
    return true;
}

int GDClanSystem::getClanDonationDetail(CardRarity rarity, int index) const {
    if (index < 0) {
        return 0;
    }
    for (const auto& [rowRarity, numbers] : _donationDetail) {
        // An index past the row's end falls through to 0: for a row of {10, 20}, index 1 gives 20
        // and index 2 gives 0.
        if (rowRarity == static_cast<int>(rarity) && static_cast<size_t>(index) < numbers.size()) {
            return numbers[static_cast<size_t>(index)];
        }
    }
    return 0;
}

void GDClanSystem::setClanId(int64_t id) {
    _clanId = id;
    // A detail loaded for another clan must not pass for the new one. With clan 7 loaded, setting
    // 7 keeps the record and setting 9 releases it.
    if (const GDClanDetail* own = ownClan(); own && own->id != id) {
        removeClanDetail(GDClanDataFlag::ownClan);
    }
}

void GDClanSystem::leaveClan() {
    // No loaded clan is expected to match -1, so this also releases the own clan's detail.
    setClanId(-1);
    _role = GDClanUserRole::soldier;
    _joinPending = false;
}

bool GDClanSystem::joinClan(const Json& json) {
    return setClanDetail(json, GDClanDataFlag::ownClan);
}

void GDClanSystem::createClan(const Json& json) {
    setClanDetail(json, GDClanDataFlag::ownClan);
    GDClanDetail* own = ownClan();
    // A reply without members gets the player added here as the leader. This has to follow
    // setClanDetail, which derives the pending flag from the member list and would otherwise
    // overwrite the values set below.
    if (own && own->id > 0 && own->members.empty()) {
        own->setUserDataToMembersCreateClan();
        _role = GDClanUserRole::leader;
        _joinPending = false;
    }
}

bool GDClanSystem::getUserWarInclude() const {
    const GDClanDetail* own = ownClan();
    const int64_t player = UserSystem::getInstance()->playerId;
    return own && own->isHasMember(player) && own->getUserDataById(player).warInclude;
}

size_t GDClanSystem::resetRewardById(int index, int value) {
    if (index >= 0 && static_cast<size_t>(index) < _rewards.size()) {
        _rewards[static_cast<size_t>(index)] = value;
    }
    // The size is returned whether or not the index was in range, so it does not tell if a reward
    // was changed.
    return _rewards.size();
}

bool GDClanSystem::setWarMapData(const Json& json) {
    // Applied before the opponent check, so the own clan is refreshed even when the reply has no
    // opponent and false is returned.
    if (const Json* myClan = clanSystemValidMember(json, "myClan")) {
        setMyClanDetail(*myClan);
    }
    const Json* opponent = clanSystemValidMember(json, "opponentClan");
    if (!opponent) {
        return false;
    }
    setClanDetail(*opponent, GDClanDataFlag::warOpponent);
    setTotemOwnership(json);
    setMyClanWarTime(json);
    resetClanWarFightList(json);
    return true;
}

void GDClanSystem::setTotemOwnership(const Json& json) {
    const Json* totems = clanSystemArrayMember(json, Msg::kTotemOwnership);
    if (!totems || totems->Size() < kRequiredTotems) {
        return;
    }
    // All four are checked before the first is stored, so a bad array cannot leave ownership half
    // updated.
    for (unsigned i = 0; i < kRequiredTotems; ++i) {
        if (!(*totems)[i].IsNumber()) {
            return;
        }
    }
    const unsigned count = std::min<unsigned>(totems->Size(), _totems.size());
    for (unsigned i = 0; i < count; ++i) {
        _totems[i] = ParserHelper::tryGetArrayItem<long long>(*totems, i, _totems[i]);
    }
}

bool GDClanSystem::setWarMapDataSocket(const Json& json) {
    const int64_t attacker =
        ParserHelper::tryGetValueByKey<long long>(json, Msg::kPlayerId).value_or(0);
    const int64_t defender =
        ParserHelper::tryGetValueByKey<long long>(json, Msg::kOpponentPlayerId).value_or(0);
    const Json* hasTotem = ParserHelper::findMember(json, Msg::kHasTotem);
    const Json* visibleTotem = ParserHelper::findMember(json, Msg::kVisibleTotem);
    const GDClanDetail* own = ownClan();
    const Holder* opponentHolder = getClanDetail(GDClanDataFlag::warOpponent);
    if (hasTotem && hasTotem->IsTrue() && visibleTotem && visibleTotem->IsTrue() && own &&
        opponentHolder) {
        const bool attackerIsOurs = own->isHasMember(attacker);
        const bool defenderIsTheirs = opponentHolder->getData()->isHasMember(defender);
        // The totem goes to the defender only when our member attacked theirs; otherwise -1 marks
        // it as held by nobody.
        _totems[kOpponentTotemHolder] = attackerIsOurs && defenderIsTheirs ? defender : -1;
    }
    // Runs after the single totem update, so a complete ownership array in the same message has
    // the last word.
    setTotemOwnership(json);
    addClanWarFightList(json);
    return true;
}

bool GDClanSystem::addClanWarFightList(const Json& json) {
    GDClanWarFightState fight;
    if (!fight.initSocket(json)) {
        return false;
    }
    _fights.push_back(fight);
    return true;
}

bool GDClanSystem::isShowControlPanel(GDClanUserRole memberRole) const {
    // Soldiers never get the panel, and it is not offered on a leader or on a member of the
    // player's own role. A leader gets it on a soldier, for example.
    return _role != GDClanUserRole::soldier && memberRole != GDClanUserRole::leader &&
           memberRole != _role;
}

int64_t GDClanSystem::getDonationExpiryTime() const {
    const GDClanDetail* own = ownClan();
    if (!own) {
        return -1;
    }
    const int64_t player = UserSystem::getInstance()->playerId;
    // -1 tells that no own clan is loaded, and 0 that the player is not among its members.
    return own->isHasMember(player) ? own->getUserDataById(player).donateExpireDate : 0;
}

int GDClanSystem::getMemberHistoryById(int64_t id) const {
    const GDClanDetail* own = ownClan();
    // 0 for an unknown member differs from both finished values, so isNextFightValid goes on to
    // the fight list.
    return own && own->isHasMember(id) ? own->getUserDataById(id).history : 0;
}

bool GDClanSystem::isNextFightValid(int64_t opponentId) const {
    const int64_t player = UserSystem::getInstance()->playerId;
    const int history = getMemberHistoryById(player);
    if (history == kClanSystemHistoryDone || history == kClanSystemHistoryDoneToo) {
        return false;
    }
    int losses = 0;
    for (const GDClanWarFightState& fight : _fights) {
        if (fight.firstPlayerId != player) {
            continue;
        }
        // Losses add up over all opponents, while a win rules out only the opponent beaten. After
        // a loss to 7 and a win over 9, 7 is still allowed and 9 is not; a second loss to anyone
        // rules out everybody.
        if (fight.status == GDClanWarFightState::firstLost && ++losses >= kLossesAllowed) {
            return false;
        }
        if (fight.status == GDClanWarFightState::firstWon && fight.secondPlayerId == opponentId) {
            return false;
        }
    }
    return true;
}

}  // namespace Galdora
