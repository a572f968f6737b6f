/*
 * Turns one war of the log reply into plain fields that a log row can show. The create functions
 * differ only in the init step they run. initJSON reads both clans, finds out which one is being
 * viewed, and derives the result, rewards and experience from that side.
 */
#include "game/legacy_clans/war_log_entry.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/base/ref_ptr.h"
#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// Gives back a shared null value when the clan is absent. It is static so that the returned
// reference stays valid after the call, and look-ups in it find nothing.
const Json& sideOf(const Json& war, const char* key) {
    static const Json kNone;
    const Json* side = ParserHelper::findMember(war, key);
    return side ? *side : kNone;
}

int warLogEntryIntOf(const Json& side, const char* key) {
    return ParserHelper::tryGetValueByKey<int>(side, key).value_or(0);
}

// A stage's total and earned experience, or nothing when the pair lacks two integers.
std::optional<std::pair<int, int>> xpPair(const Json& pair) {
    try {
        return std::pair{ParserHelper::getArrayItem<int>(pair, 0),
                         ParserHelper::getArrayItem<int>(pair, 1)};
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

}  // namespace

WarLogEntry* WarLogEntry::create(const Json& war, int64_t clanId) {
    return engine::createRef(new WarLogEntry(),
                             [&](WarLogEntry* entry) { return entry->initJSON(war, clanId); });
}

WarLogEntry* WarLogEntry::createNoContent() {
    return engine::createRef(new WarLogEntry(),
                             [](WarLogEntry* entry) { return entry->initNoContent(); });
}

WarLogEntry* WarLogEntry::createRandom() {
    return engine::createRef(new WarLogEntry(),
                             [](WarLogEntry* entry) { return entry->initRandom(); });
}

bool WarLogEntry::initJSON(const Json& war, int64_t clanId) {
    this->clanId = clanId;
    const Json& first = sideOf(war, "FirstClan");
    const Json& second = sideOf(war, "SecondClan");
    firstClanName = ParserHelper::tryGetValueByKey<std::string>(first, "Name").value_or("");
    secondClanName = ParserHelper::tryGetValueByKey<std::string>(second, "Name").value_or("");
    firstClanStars = warLogEntryIntOf(first, "StartCount");
    secondClanStars = warLogEntryIntOf(second, "StartCount");
    firstClanIcon = warLogEntryIntOf(first, "Icon");
    secondClanIcon = warLogEntryIntOf(second, "Icon");

    // A missing id is an empty optional, which never equals clanId. The second clan therefore
    // counts as the viewed one whenever the first does not match, even if its own id differs too.
    const bool viewedFirst = ParserHelper::tryGetValueByKey<long long>(first, "Id") == clanId;
    const Json& viewed = viewedFirst ? first : second;
    const int own = viewedFirst ? firstClanStars : secondClanStars;
    const int other = viewedFirst ? secondClanStars : firstClanStars;
    // If the viewed clan is second with 12 stars against 15, own is 12 and other is 15, which
    // makes a Defeat: gold and gem stay 0, but the experience below is still read.
    result = own > other ? Victory : (own < other ? Defeat : Draw);
    if (result != Defeat) {
        gold = warLogEntryIntOf(viewed, "Gold");
        gem = warLogEntryIntOf(viewed, "Gem");
    }
    // At most one pair per stage; a pair without two integers is skipped.
    if (const Json* xp = ParserHelper::findMember(viewed, "Xp")) {
        for (unsigned i = 0; i < ParserHelper::getArraySize(*xp) && i < kXpStages; ++i) {
            // Both lists grow together, so they keep equal lengths. After a skipped pair the later
            // ones move up: with pairs (10, 4), unreadable, (30, 9), the totals are 10 and 30, and
            // index 1 holds the third stage.
            if (const auto pair = xpPair((*xp)[i])) {
                xpTotals.push_back(pair->first);
                xpEarned.push_back(pair->second);
            }
        }
    }
    return true;
}

// The values are fixed, and the result is set directly instead of being worked out from the stars,
// which stay 0 on both sides.
bool WarLogEntry::initRandom() {
    firstClanName = "Clan1Name";
    secondClanName = "Clan2Name";
    firstClanIcon = 1;
    secondClanIcon = 1;
    result = Victory;
    return true;
}

bool WarLogEntry::initNoContent() {
    noContent = true;
    return true;
}

}  // namespace Galdora
