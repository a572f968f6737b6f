/*
 * Fills the clan records from server replies and socket messages and answers questions about them:
 * war phase, sorted members, open donations and score sums. A clan reply goes through
 * GDClanDetail::initData, which hands its member array to resetMembers, and each element is then
 * read by GDClanUserData. Later changes reach single members through findMember, which the add and
 * donation setters share. A donation message depends on the cached own clan, since the requester's
 * name is taken from there, so that clan must be loaded first. Expiry and war phases are judged
 * against UserSystem's current time at each call, not stored.
 */
#include "game/clans/gd_clan_records.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>

#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/user_system.h"
#include "game/social/socket_messages.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;
namespace Msg = SocketMessages;

// The lowest minimum join level a clan may set: element 5 of "gameAccessLevel".
constexpr ConfigType kAccessLevels = 125;
constexpr unsigned kMinJoinLevelIndex = 5;
constexpr int kDefaultMinJoinLevel = 8;
// The default region of a new clan, by edition.
constexpr int kDefaultRegionFlavor1 = 13;
constexpr int kDefaultRegion = 120;

// The number, or the default when the key is missing or no number.
int numberOr(const Json& json, const char* key, int fallback) {
    return ParserHelper::tryGetValueByKey<int>(json, key).value_or(fallback);
}
int64_t int64Or(const Json& json, const char* key, int64_t fallback) {
    return ParserHelper::tryGetValueByKey<long long>(json, key).value_or(fallback);
}
// The text, or the given one when the key is missing or no text.
std::string clanRecordsTextOr(const Json& json, const char* key, const std::string& fallback) {
    return ParserHelper::tryGetValueByKey<std::string>(json, key).value_or(fallback);
}
bool clanRecordsIsTrue(const Json& json, const char* key) {
    const Json* member = ParserHelper::findMember(json, key);
    // Only a JSON true counts; a 1 or the text "true" gives false.
    return member && member->IsTrue();
}
const Json* clanRecordsValidMember(const Json& json, const char* key) {
    // A JSON null is treated like a missing key, so callers can take a non-null result as "a value
    // was sent".
    const Json* member = ParserHelper::findMember(json, key);
    return member && !member->IsNull() ? member : nullptr;
}

// The members' values added up, held to the int range.
int clampedSum(const std::vector<GDClanUserData>& members, int GDClanUserData::*field) {
    // Adding in 64 bits keeps the sum from overflowing before the clamp: two members with
    // 2000000000 each make 4000000000, which is returned as 2147483647.
    int64_t sum = 0;
    for (const GDClanUserData& member : members) {
        sum += member.*field;
    }
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

void GDClanUserData::reset() {
    *this = GDClanUserData();
}

// Both public readers end here and differ only in the id key and the role assumed when none is
// sent. The reset first keeps values of an earlier use out of the record.
bool GDClanUserData::read(const Json& json, const char* idKey, GDClanUserRole defaultRole) {
    reset();
    id = int64Or(json, idKey, 0);
    score = numberOr(json, "score", 0);
    deltaScore = numberOr(json, "deltaScore", 0);
    level = numberOr(json, "level", 0);
    name = clanRecordsTextOr(json, "name", name);
    // The number is cast without a range check, so a role other than 0 to 2 is stored as it came
    // and getSortedUserDataRole leaves that member out.
    role = static_cast<GDClanUserRole>(numberOr(json, "role", static_cast<int>(defaultRole)));
    donateShopItemId = numberOr(json, "donateShopItemId", -1);
    donateExpireDate = int64Or(json, "donateExpireDate", donateExpireDate);
    donateCount = numberOr(json, "donateCount", 0);
    yourDonateCount = numberOr(json, "yourDonateCount", 0);
    history = numberOr(json, "history", 0);
    warInclude = clanRecordsIsTrue(json, "warInclude");
    // The fields are filled even when this is false, so the caller has to test the result before
    // keeping the record, as resetMembers does.
    return id > 0;
}

bool GDClanUserData::initData(const Json& json) {
    return read(json, "id", GDClanUserRole::leader);
}

bool GDClanUserData::initDataSocket(const Json& json) {
    return read(json, Msg::kPlayerId, GDClanUserRole::soldier);
}

// Sets only these five fields. Donation values, deltaScore, history and warInclude stay as they
// were, so the callers in GDClanDetail start from a fresh record.
void GDClanUserData::setUserData(GDClanUserRole newRole) {
    const UserSystem* user = UserSystem::getInstance();
    id = user->playerId;
    score = 0;
    level = user->level;
    name = user->name;
    role = newRole;
}

bool GDClanUserData::setUserDataOnCreateClan() {
    setUserData(GDClanUserRole::leader);
    warInclude = true;
    return true;
}

bool GDClanUserData::isDonateValid() const {
    // The end time itself is already closed: with an expiry of 500 the request is open at 499 and
    // not at 500.
    return UserSystem::getInstance()->getNowTime() < donateExpireDate;
}

GDClanDonationData GDClanUserData::getDonationData() const {
    GDClanDonationData donation;
    donation.init(id, name, donateShopItemId, donateExpireDate, donateCount, yourDonateCount);
    return donation;
}

void GDClanDonationData::reset() {
    *this = GDClanDonationData();
}

void GDClanDonationData::init(int64_t newRequesterId, const std::string& newName, int newShopItemId,
                              int64_t newExpire, int newCount, int newYourDonateCount) {
    requesterId = newRequesterId;
    name = newName;
    shopItemId = newShopItemId;
    expire = newExpire;
    count = newCount;
    yourDonateCount = newYourDonateCount;
}

bool GDClanDonationData::init(const Json& json) {
    const Json* content = clanRecordsValidMember(json, Msg::kContent);
    if (!content) {
        return false;
    }
    // The key is chosen by presence alone. With both ids sent, "responsePlayerId" wins; if its
    // value is not a number, the id reads as 0 and the message is refused without trying
    // "playerId".
    const char* requesterKey = clanRecordsValidMember(*content, Msg::kResponsePlayerId)
                                   ? Msg::kResponsePlayerId
                                   : Msg::kPlayerId;
    requesterId = int64Or(*content, requesterKey, 0);
    if (requesterId == 0) {
        return false;
    }
    const ProtectedData<GDClanDetail>* own =
        GDClanSystem::getInstance()->getClanDetail(GDClanDataFlag::ownClan);
    // The name lookup doubles as the membership test: an unknown id gives a reset member, whose
    // name is empty, and the check below then refuses the message.
    name = own ? own->getData()->getUserDataById(requesterId).name : std::string();
    if (name.empty()) {
        return false;
    }
    const Json* shopItem = clanRecordsValidMember(*content, Msg::kShopItemId);
    const Json* expireDate = clanRecordsValidMember(*content, Msg::kExpireDate);
    const Json* cards = clanRecordsValidMember(*content, Msg::kCount);
    // All three are checked before any is stored, so a refusal here leaves item, expiry and count
    // untouched, though requester and name have already changed.
    if (!shopItem || !expireDate || !cards) {
        return false;
    }
    // The current value is the fallback, so a key that is present but holds no number keeps what
    // the record had.
    shopItemId = numberOr(*content, Msg::kShopItemId, shopItemId);
    expire = int64Or(*content, Msg::kExpireDate, expire);
    count = numberOr(*content, Msg::kCount, count);
    if (clanRecordsValidMember(*content, Msg::kYourDonateCount)) {
        yourDonateCount = numberOr(*content, Msg::kYourDonateCount, yourDonateCount);
    }
    return true;
}

void GDClanDetailBase::reset() {
    id = -1;
    name.clear();
    signature.clear();
    faction = 2;
    flag = 1;
    permission = 0;
    region = GameOptions::getInstance()->getFlavor() == 1 ? kDefaultRegionFlavor1 : kDefaultRegion;
    const ConfigValue::List& levels =
        GameConfigs::getInstance()->getConfigQuietly(kAccessLevels).asList();
    // The list needs at least six entries for index 5 to exist; a shorter or empty one gives the
    // default of 8.
    minLevel = levels.size() > kMinJoinLevelIndex ? levels[kMinJoinLevelIndex].asInt()
                                                  : kDefaultMinJoinLevel;
}

std::string GDClanDetailBase::getClanCity() const {
    return GameHelpers::formatLocalized(
        GameOptions::getInstance()->getLocalizedString(std::string("CLAN_CITY_%d")), region);
}

void GDClanDetail::reset() {
    GDClanDetailBase::reset();
    xp = 0;
    level = 0;
    score = 0;
    // A full initData passes through here and loses the flag, so setClanDataFlag has to be called
    // after such a read, not before.
    dataFlag = GDClanDataFlag::none;
    warTimes.clear();
    members.clear();
}

bool GDClanDetail::initData(const Json& json, bool full) {
    if (full) {
        reset();
    }
    // After a full reset the id is -1 and this is false; without one it tells whether the clan
    // already held has a valid id.
    if (json.IsNull()) {
        return id > 0;
    }
    // Even when not full, a missing number here is overwritten by its default: without "score" the
    // score becomes 0, and without "permission" it becomes 2, not the 0 of reset. Name, signature,
    // level, xp, war times and members keep their old values when their keys are missing.
    id = int64Or(json, "id", -1);
    faction = numberOr(json, "faction", 0);
    region = numberOr(json, "region", 0);
    flag = numberOr(json, "flag", 1);
    score = numberOr(json, "score", 0);
    minLevel = numberOr(json, "minLevel", 0);
    permission = numberOr(json, "permission", 2);
    name = clanRecordsTextOr(json, "name", name);
    signature = clanRecordsTextOr(json, "signature", signature);
    if (const Json* levelInfo = ParserHelper::findMember(json, "levelInfo");
        levelInfo && levelInfo->IsArray()) {
        // The array is level, then xp: [7, 350] gives level 7 and xp 350, while [7] leaves xp as
        // it was.
        level = ParserHelper::tryGetArrayItem<int>(*levelInfo, 0, level);
        xp = ParserHelper::tryGetArrayItem<int>(*levelInfo, 1, xp);
    }
    if (const Json* times = ParserHelper::findMember(json, "warTimes"); times && times->IsArray()) {
        warTimes.clear();
        for (unsigned i = 0; i < times->Size(); ++i) {
            // An unreadable element is stored as 0 instead of being skipped, because the position
            // is the meaning: in [100, null, 300] the 300 must stay at index 2, cooldownEnd.
            warTimes.push_back(ParserHelper::tryGetArrayItem<long long>(*times, i, 0));
        }
    }
    // A missing key keeps the present members, but an empty array clears them.
    if (const Json* list = ParserHelper::findMember(json, "members")) {
        resetMembers(*list);
    }
    return id > 0;
}

bool GDClanDetail::resetMembers(const Json& json) {
    if (!json.IsArray()) {
        return false;
    }
    members.clear();
    for (const Json& element : json.GetArray()) {
        GDClanUserData member;
        // Elements without an id above 0 are dropped, so the list can be shorter than the array.
        if (member.initData(element)) {
            members.push_back(member);
        }
    }
    return true;
}

int64_t GDClanDetail::getWarTime(GDClanWarTime index) const {
    const auto i = static_cast<size_t>(index);
    return i < warTimes.size() ? warTimes[i] : 0;
}

void GDClanDetail::setWarTime(const std::vector<int64_t>& times) {
    // With {100, 200, 300} stored, {150} gives {150, 200, 300}. Before any war times have been
    // read the list is empty and nothing is stored.
    for (size_t i = 0; i < std::min(times.size(), warTimes.size()); ++i) {
        warTimes[i] = times[i];
    }
}

int GDClanDetail::getClanWarStatus() const {
    const int64_t now = UserSystem::getInstance()->getNowTime();
    // The phases are tested from earliest to latest, so the first end not yet passed decides. With
    // ends 100, 200 and 300, a time of 100 gives 1, 101 gives 2, 300 gives 3 and 301 gives 0.
    if (now <= getWarTime(preparationEnd)) {
        return 1;
    }
    if (now <= getWarTime(warEnd)) {
        return 2;
    }
    if (now <= getWarTime(cooldownEnd)) {
        return 3;
    }
    return 0;
}

GDClanUserData GDClanDetail::getUserData(unsigned i) const {
    // The result is a copy; changing it does not change the clan. The same holds for
    // getUserDataById.
    return i < members.size() ? members[i] : GDClanUserData();
}

GDClanUserData GDClanDetail::getUserDataById(int64_t memberId) const {
    const auto found = std::find_if(members.begin(), members.end(),
                                    [memberId](const auto& m) { return m.id == memberId; });
    return found != members.end() ? *found : GDClanUserData();
}

bool GDClanDetail::isHasMember(int64_t memberId) const {
    return std::any_of(members.begin(), members.end(),
                       [memberId](const auto& m) { return m.id == memberId; });
}

// The pointer leads into the members vector, so it must not be kept across anything that adds or
// removes members. Null means no member has the id.
GDClanUserData* GDClanDetail::findMember(int64_t memberId) {
    const auto found = std::find_if(members.begin(), members.end(),
                                    [memberId](const auto& m) { return m.id == memberId; });
    return found != members.end() ? &*found : nullptr;
}

void GDClanDetail::addClanMember(const GDClanUserData& member) {
    // The whole record is replaced, including donation values, so the new one must be complete.
    if (GDClanUserData* existing = findMember(member.id)) {
        *existing = member;
    } else {
        members.push_back(member);
    }
}

void GDClanDetail::removeUserById(int64_t memberId) {
    std::erase_if(members, [memberId](const auto& m) { return m.id == memberId; });
}

void GDClanDetail::setUserDataToMembers(GDClanUserRole role) {
    GDClanUserData player;
    player.setUserData(role);
    members.push_back(player);
}

void GDClanDetail::setUserDataToMembersCreateClan() {
    GDClanUserData player;
    player.setUserDataOnCreateClan();
    members.push_back(player);
}

std::vector<GDClanUserData> GDClanDetail::getSortedUserDataRole() const {
    std::vector<GDClanUserData> sorted;
    // One pass over the members per role puts the groups in rank order and leaves the list order
    // inside each group intact.
    for (const GDClanUserRole role :
         {GDClanUserRole::leader, GDClanUserRole::coLeader, GDClanUserRole::soldier}) {
        std::copy_if(members.begin(), members.end(), std::back_inserter(sorted),
                     [role](const auto& m) { return m.role == role; });
    }
    return sorted;
}

std::vector<GDClanUserData> GDClanDetail::getSortedUserDataScore() const {
    std::vector<GDClanUserData> sorted = getSortedUserDataRole();
    // The sort must be stable to keep rank order among equals: a leader with 50, a soldier with 80
    // and a soldier with 50 come out as 80, the leader, then the other 50.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.score > b.score; });
    return sorted;
}

std::vector<GDClanDonationData> GDClanDetail::getDonationData() const {
    std::vector<GDClanDonationData> donations;
    for (const GDClanUserData& member : members) {
        // An item id above 0 is what marks a request, so setting it to 0 or less takes the member
        // out of this list.
        if (member.donateShopItemId > 0) {
            donations.push_back(member.getDonationData());
        }
    }
    return donations;
}

void GDClanDetail::setDonationData(const GDClanDonationData& donation, bool accumulate) {
    GDClanUserData* member = findMember(donation.requesterId);
    if (!member) {
        return;
    }
    member->donateShopItemId = donation.shopItemId;
    // The test uses the old expiry, so it has to come before the new one is stored below. With 3
    // cards, an old expiry of 500 and 2 more cards arriving, the count is 5 at time 400 but 2 at
    // time 500.
    if (accumulate && UserSystem::getInstance()->getNowTime() < member->donateExpireDate) {
        member->donateCount += donation.count;
    } else {
        member->donateCount = donation.count;
        member->yourDonateCount = 0;
    }
    member->donateExpireDate = donation.expire;
}

void GDClanDetail::setUserDonateShopItemId(int64_t memberId, int shopItemId) {
    if (GDClanUserData* member = findMember(memberId)) {
        member->donateShopItemId = shopItemId;
    }
}

void GDClanDetail::setUserDonateExpireDate(int64_t memberId, int64_t expire) {
    if (GDClanUserData* member = findMember(memberId)) {
        member->donateExpireDate = expire;
    }
}

void GDClanDetail::setUserDonateCount(int64_t memberId, int count) {
    if (GDClanUserData* member = findMember(memberId)) {
        member->donateCount = count;
    }
}

void GDClanDetail::setUserDonationPlus(int64_t memberId, int n) {
    if (GDClanUserData* member = findMember(memberId)) {
        // Zero adds nothing; only a negative n is turned into one card, so this cannot be used to
        // take cards away.
        member->donateCount += n < 0 ? 1 : n;
    }
}

void GDClanDetail::setYourDonateCountPlus(int64_t memberId, int n) {
    if (GDClanUserData* member = findMember(memberId)) {
        // Unlike setUserDonationPlus, n is added as it is, so a negative n lowers the count.
        member->yourDonateCount += n;
    }
}

int GDClanDetail::getClanScorePerWar() const {
    return clampedSum(members, &GDClanUserData::score);
}

int GDClanDetail::getClanDeltaScorePerWar() const {
    return clampedSum(members, &GDClanUserData::deltaScore);
}

void GDClanInfo::reset() {
    *this = GDClanInfo();
}

bool GDClanInfo::init(const Json& json) {
    reset();
    if (json.IsNull()) {
        return false;
    }
    id = int64Or(json, "id", -1);
    flag = numberOr(json, "flag", 1);
    score = numberOr(json, "score", 0);
    memberCount = numberOr(json, "memberCount", 0);
    faction = numberOr(json, "faction", 0);
    permission = numberOr(json, "permission", 0);
    name = clanRecordsTextOr(json, "name", name);
    return id > 0;
}

void GDClanWarFightState::reset() {
    *this = GDClanWarFightState();
}

bool GDClanWarFightState::init(const Json& json) {
    reset();
    if (json.IsNull()) {
        return false;
    }
    firstPlayerId = int64Or(json, "firstPlayerId", 0);
    secondPlayerId = int64Or(json, "secondPlayerId", 0);
    // A fight without a status counts as not yet decided.
    status = numberOr(json, "status", noResult);
    return firstPlayerId > 0 && secondPlayerId > 0;
}

bool GDClanWarFightState::initSocket(const Json& json) {
    reset();
    firstPlayerId = int64Or(json, Msg::kPlayerId, 0);
    secondPlayerId = int64Or(json, Msg::kOpponentPlayerId, 0);
    // Without "win", or with null, the status stays noResult from the reset. Any other value that
    // is not true counts as a loss for the first player, the one under "playerId".
    if (const Json* win = clanRecordsValidMember(json, Msg::kWin)) {
        status = win->IsTrue() ? firstWon : firstLost;
    }
    return firstPlayerId > 0 && secondPlayerId > 0;
}

}  // namespace Galdora
