/*
 * Keeps clans, members, join requests, wars and card donations in memory and answers the game's
 * clan calls as JSON text. loadFromDirectory fills the store. answer() then turns the player text
 * into an id, closes wars whose time has passed and hands the call to one handler. A handler
 * checks input and rank, changes the store and returns a reply plus pushes, the socket messages
 * that tell() gathers for other players. War fights come in separately: beginWarFight opens one
 * and commitWarFight settles it. No timer runs here; phases and expiry are judged by the clock
 * when a call arrives.
 */
#include "gd_clan_store.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <filesystem>

#include "json_text.h"
#include "text_codec.h"

namespace devserver {

namespace {

using rapidjson::Value;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// A lower number is a higher rank, and the rank checks compare the numbers directly: `target->role
// <= self->role` means the target does not stand below the player. Renumbering would change who
// may remove or promote whom.
enum Role : int { kLeader = 0, kCoLeader = 1, kSoldier = 2 };

// Socket message types of the clan screens.
enum MessageType : int {
    kWarDates = 3,
    kRequestAccepted = 4,
    kMemberLeft = 5,
    kMemberJoined = 7,
    kDonationRequested = 8,
    kDonationGiven = 9,
    kClanChanged = 10,
    kWarFightEnded = 11,
    kMemberRemoved = 12,
    kRoleChanged = 13,
};

// Text lengths are in UTF-16 units with both ends included, so a clan name has 3 to 15 of them and
// a signature 3 to 30.
constexpr size_t kClanStoreMinText = 3;
constexpr size_t kClanStoreMaxName = 15;
constexpr size_t kClanStoreMaxSignature = 30;
constexpr int kMaxFlag = 10;
constexpr int kMaxRegion = 200;
constexpr int kMaxLevel = 100;
// Adding the clock's seconds to a value of this size still fits in int64_t, which the
// "periodSeconds" sum at load depends on.
constexpr int64_t kMaxId = int64_t{1} << 53;
// A member's score; the clan's sum stays far inside int.
constexpr int kMaxScore = 1 << 24;
// Cards one request may collect, and cards one member may give to one request.
constexpr int kCardsPerRequest = 10;
// With 10 cards per request and 5 per giver, a request needs at least two givers to fill up.
constexpr int kCardsPerMember = 5;
// The chest value of a reward earned in a war that ended.
constexpr int kWarRewardChest = 3;
// The card rarities whose cards may be asked of the clan.
constexpr int kDonateTypes[] = {1, 2, 4, 8};

using Answer = GDClanStore::Answer;

// The code goes into the JSON without escaping, so it must be plain text without quotes or
// backslashes. It is also stored as the answer's third field, which ok() leaves at its default.
Answer clanStoreRefused(const char* msg) {
    return {std::string(R"({"msg":")") + msg + R"("})", {}, msg};
}

// The data is pasted in as it is, so it must already be valid JSON: an object, a list, or a bare
// `null`, `true` or `false` as the queue calls pass.
std::string clanStoreOkWith(const std::string& data) {
    return R"({"msg":"OK","data":)" + data + "}";
}

Answer ok(const std::string& data) {
    return {clanStoreOkWith(data), {}};
}

// Unix seconds, the server's clock.
int64_t clanStoreProcessNow() {
    return static_cast<int64_t>(std::time(nullptr));
}

// The name of a player the data does not name.
std::string unnamed(int64_t player) {
    return "Player " + std::to_string(player);
}

// The player id of the session's text; 0 when it is not one.
int64_t playerNumber(const std::string& text) {
    int64_t value = 0;
    const char* last = text.data() + text.size();
    // The whole text has to be digits: "42" gives 42, while "42a" stops before the end and gives
    // 0. A negative number fails the `> 0` test. On overflow from_chars leaves `value` at 0, so
    // that gives 0 as well.
    return std::from_chars(text.data(), last, value).ptr == last && value > 0 ? value : 0;
}

// The length the game counts: UTF-16 units (a character beyond the first plane is two).
size_t utf16Units(const std::string& text) {
    size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // UTF-8 continuation bytes (0x80 to 0xBF) add nothing, so a character is counted at its
        // lead byte. "é" (C3 A9) counts 1 and a four-byte emoji (F0 9F 98 80) counts 2.
        units += (byte & 0xC0) == 0x80 ? 0 : byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// A text member of [kClanStoreMinText, longest] UTF-16 units; nullopt otherwise.
std::optional<std::string> formText(const Value& body, const char* key, size_t longest) {
    const auto value = stringMember(body, key);
    return value && utf16Units(*value) >= kClanStoreMinText && utf16Units(*value) <= longest
               ? value
               : std::nullopt;
}

void writeString(Writer& writer, const std::string& text) {
    // The explicit length makes the writer take the whole string, even if it holds a zero byte.
    writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

// {"type": type, "content": content}.
std::string message(int type, const std::string& content) {
    return R"({"type":)" + std::to_string(type) + R"(,"content":)" + content + "}";
}

// The name may hold quotes or other characters that need escaping, so this content goes through
// the writer. roleContent holds nothing but numbers and is joined by hand.
std::string playerContent(int64_t player, const std::string& name) {
    rapidjson::StringBuffer out;
    Writer writer(out);
    writer.StartObject();
    writer.Key("playerId");
    writer.Int64(player);
    writer.Key("name");
    writeString(writer, name);
    writer.EndObject();
    return out.GetString();
}

std::string roleContent(int64_t player, int role) {
    return R"({"playerId":)" + std::to_string(player) + R"(,"role":)" + std::to_string(role) + "}";
}

}  // namespace

std::optional<GDClanStore> GDClanStore::loadFromDirectory(const std::string& directory,
                                                          std::string& error) {
    GDClanStore store;
    const std::string path = directory + "/" + kFileName;
    // A missing file is not an error: the store starts without clans, and players are added as
    // info() first meets them.
    if (!std::filesystem::exists(path)) {
        return store;
    }
    rapidjson::Document data;
    if (!readJsonFile(path, data, error)) {
        return std::nullopt;
    }
    if (!data.IsObject()) {
        error = path + ": not a JSON object";
        return std::nullopt;
    }
    const int64_t start = clanStoreProcessNow();
    const auto array = [&data](const char* key) -> const Value* {
        const auto found = data.FindMember(key);
        return found != data.MemberEnd() && found->value.IsArray() ? &found->value : nullptr;
    };
    // Players are read before clans because the member loop copies names and levels out of
    // `_players`. In the other order members would get the fallback name from info().
    if (const Value* players = array("players")) {
        for (const Value& entry : players->GetArray()) {
            const auto id = integerMember(entry, "id", 1, kMaxId);
            const auto name = stringMember(entry, "name");
            if (!id || !name) {
                error = path + ": a player without an \"id\" or a \"name\"";
                return std::nullopt;
            }
            // A repeated id does not fail the load; the later entry overwrites the name and level
            // of the earlier one.
            PlayerInfo& player = store._players[*id];
            player.name = *name;
            player.level =
                static_cast<int>(integerMember(entry, "level", 1, kMaxLevel).value_or(1));
            // Index 0 is the war reward and index 1 the faction reward, the order claim() uses. A
            // list of any other length is ignored.
            if (entry.HasMember("rewards") && entry["rewards"].IsArray() &&
                entry["rewards"].Size() == 2) {
                for (unsigned i = 0; i < 2; ++i) {
                    player.rewards[i] =
                        entry["rewards"][i].IsInt() ? entry["rewards"][i].GetInt() : 0;
                }
            }
        }
    }
    // Unlike the optional clan settings further down, a value that is present but unusable is an
    // error here. An absent one keeps the store's default.
    if (data.HasMember("warPreparationSeconds")) {
        const auto preparation =
            integerMember(data, "warPreparationSeconds", 0, kMaxPreparationSeconds);
        if (!preparation) {
            error = path + ": \"warPreparationSeconds\" is not a number of 0 to " +
                    std::to_string(kMaxPreparationSeconds);
            return std::nullopt;
        }
        store._preparationSeconds = *preparation;
    }
    const auto factions = data.FindMember("factions");
    if (factions != data.MemberEnd()) {
        store._factions[0] = integerMember(factions->value, "blueWins", 0, kMaxId).value_or(0);
        store._factions[1] = integerMember(factions->value, "redWins", 0, kMaxId).value_or(0);
        // The file gives a duration and the store keeps a moment: 3600 in a file loaded at second
        // 1000000 becomes 1003600. The period therefore starts anew with each load.
        store._factions[2] =
            start + integerMember(factions->value, "periodSeconds", 0, kMaxId).value_or(0);
    }
    if (const Value* clans = array("clans")) {
        for (const Value& entry : clans->GetArray()) {
            Clan clan;
            const auto id = integerMember(entry, "id", 1, kMaxId);
            const auto name = stringMember(entry, "name");
            const Value* members =
                entry.IsObject() && entry.HasMember("members") && entry["members"].IsArray()
                    ? &entry["members"]
                    : nullptr;
            // An empty clan is refused because the code counts on a leader being there; leave()
            // likewise drops a clan once its last member is gone.
            if (!id || !name || !members || members->Empty() || store.find(*id)) {
                error = path + ": a clan without an \"id\", a \"name\" or \"members\", or twice";
                return std::nullopt;
            }
            clan.id = *id;
            clan.name = *name;
            clan.signature = stringMember(entry, "signature").value_or("");
            // Optional settings fall back instead of failing the load. A "flag" of 11, for
            // example, is above kMaxFlag and becomes 1.
            const auto field = [&entry](const char* key, int low, int high, int fallback) {
                return static_cast<int>(integerMember(entry, key, low, high).value_or(fallback));
            };
            clan.faction = field("faction", 0, 2, 2);
            clan.region = field("region", 1, kMaxRegion, 120);
            clan.flag = field("flag", 1, kMaxFlag, 1);
            clan.permission = field("permission", 0, 1, 0);
            clan.minLevel = field("minLevel", 0, kMaxLevel, 0);
            clan.level = field("level", 1, kMaxLevel, 1);
            clan.xp = field("xp", 0, 1 << 30, 0);
            clan.alwaysQueued = entry.HasMember("alwaysQueued") && entry["alwaysQueued"].IsTrue();
            for (const Value& m : members->GetArray()) {
                const auto player = integerMember(m, "id", 1, kMaxId);
                const auto role = integerMember(m, "role", kLeader, kSoldier);
                // This dereferences `player`, so it may run only after the `!player` test in the
                // condition below; the order of that condition matters.
                const auto same = [&](const Member& other) { return other.id == *player; };
                // clanOfMember sees just the clans already stored, not the one being built, so a
                // repeat inside this clan needs its own search.
                if (!player || !role || store.clanOfMember(*player) ||
                    std::any_of(clan.members.begin(), clan.members.end(), same)) {
                    error = path + ": a member without an \"id\" and a \"role\", or in two clans";
                    return std::nullopt;
                }
                Member member;
                member.id = *player;
                // The member gets its own copy of the name and level, and the member lists are
                // written from that copy rather than from `_players`.
                member.name = store.info(*player).name;
                member.level = store.info(*player).level;
                member.role = static_cast<int>(*role);
                member.score =
                    static_cast<int>(integerMember(m, "score", 0, kMaxScore).value_or(0));
                clan.members.push_back(member);
            }
            // This establishes the rule of exactly one leader per clan. leave() and changeRole()
            // keep it by naming a successor or demoting the old leader.
            if (std::count_if(clan.members.begin(), clan.members.end(),
                              [](const Member& m) { return m.role == kLeader; }) != 1) {
                error = path + ": clan " + std::to_string(clan.id) + " has not one leader";
                return std::nullopt;
            }
            // Taking the maximum makes the order in the file irrelevant: ids 9 and then 3 still
            // lead to 10 as the next new id.
            store._nextId = std::max(store._nextId, clan.id + 1);
            store._clans.push_back(std::move(clan));
        }
    }
    return store;
}

std::optional<GDClanStore::Answer> GDClanStore::answer(const std::string& api,
                                                       const std::string& clanIdQuery,
                                                       const rapidjson::Value& body,
                                                       const std::string& playerText) {
    const int64_t player = playerNumber(playerText);
    // Nullopt tells the caller that the store gives no answer, either for an unusable player text
    // or, at the end, for an unknown API name. A refusal is different: it is an Answer that
    // carries an error code.
    if (player == 0) {
        return std::nullopt;
    }
    // This runs before the dispatch and over all clans, because handlers also look beyond the
    // player's own clan. startWar, for one, accepts an opponent only when its last war has been
    // cleared.
    for (Clan& clan : _clans) {
        endPastWar(clan);
    }
    if (api == "gdclan_detail") {
        return clanDetail(clanIdQuery, player);
    }
    if (api == "gdclan_mapinfo") {
        return mapInfo(player);
    }
    if (api == "gdclan_leaderboard_score") {
        // An empty search text matches all clans, so the leaderboard is a search without a filter.
        return ok(records(""));
    }
    if (api == "gdclan_search") {
        return ok(records(stringMember(body, "query").value_or("")));
    }
    if (api == "gdclan_create" || api == "gdclan_edit") {
        return createOrEdit(api == "gdclan_create", body, player);
    }
    if (api == "gdclan_join") {
        return join(body, player);
    }
    if (api == "gdclan_leave") {
        return leave(body, player);
    }
    if (api == "gdclan_accept" || api == "gdclan_reject") {
        return answerRequest(api == "gdclan_accept", body, player);
    }
    if (api == "gdclan_pending") {
        return pendingRequests(player);
    }
    if (api == "gdclan_changerole") {
        return changeRole(body, player);
    }
    if (api == "gdclan_war") {
        return startWar(player);
    }
    if (api == "gdclan_queue_cancel") {
        return cancelQueue(player);
    }
    if (api == "gdclan_war_map") {
        return warMap(player);
    }
    if (api == "gdclan_war_claim_reward" || api == "gdclan_faction_claim_reward") {
        return claim(api == "gdclan_war_claim_reward" ? 0 : 1, player);
    }
    if (api == "gdclan_donate_request") {
        return donationRequest(body, player);
    }
    if (api == "gdclan_donate_response") {
        return donation(body, player);
    }
    if (api == "user_report") {
        // Reports are taken and kept nowhere: the dev server has no moderation.
        return integerMember(body, "playerId", 1, kMaxId) ? ok("{}")
                                                          : clanStoreRefused("BAD_REQUEST");
    }
    return std::nullopt;
}

// --- Lookups ----------------------------------------------------------------------------------

GDClanStore::Clan* GDClanStore::find(int64_t id) {
    const auto it =
        std::find_if(_clans.begin(), _clans.end(), [id](const Clan& c) { return c.id == id; });
    // The pointer leads into `_clans`, so it must not be kept across adding or removing a clan.
    // The same holds for memberOf and a clan's member list.
    return it == _clans.end() ? nullptr : &*it;
}

GDClanStore::Member* GDClanStore::memberOf(Clan& clan, int64_t player) {
    const auto it = std::find_if(clan.members.begin(), clan.members.end(),
                                 [player](const Member& m) { return m.id == player; });
    return it == clan.members.end() ? nullptr : &*it;
}

GDClanStore::Clan* GDClanStore::clanOfMember(int64_t player) {
    // The first match is the only one: loading refuses a player listed in two clans, and both
    // founding and joining refuse a player who already belongs to a clan or waits for one.
    for (Clan& clan : _clans) {
        if (memberOf(clan, player)) {
            return &clan;
        }
    }
    return nullptr;
}

const GDClanStore::Clan* GDClanStore::clanOfRequest(int64_t player) const {
    for (const Clan& clan : _clans) {
        if (std::any_of(clan.pending.begin(), clan.pending.end(),
                        [player](const Member& m) { return m.id == player; })) {
            return &clan;
        }
    }
    return nullptr;
}

GDClanStore::PlayerInfo& GDClanStore::info(int64_t player) {
    // Indexing adds an entry for an unknown player, so this call can change the store. The const
    // methods use find() instead.
    PlayerInfo& known = _players[player];
    if (known.name.empty()) {
        known.name = unnamed(player);
    }
    return known;
}

std::optional<ClanOfPlayer> GDClanStore::clanOf(const std::string& playerText) const {
    const int64_t player = playerNumber(playerText);
    // The text is turned into 0 when it is no valid id, and no member has id 0, so such a text
    // simply finds nobody.
    for (const Clan& clan : _clans) {
        for (const Member& m : clan.members) {
            if (m.id == player) {
                return ClanOfPlayer{clan.id, clan.name, m.role, m.name};
            }
        }
    }
    return std::nullopt;
}

int64_t GDClanStore::loginClanId(const std::string& playerText) const {
    // Membership is looked up first. A player who merely waits for an answer still gets the id of
    // the clan asked, and -1 is left for a player with neither.
    if (const auto member = clanOf(playerText)) {
        return member->clanId;
    }
    const Clan* waited = clanOfRequest(playerNumber(playerText));
    return waited ? waited->id : -1;
}

std::string GDClanStore::playerName(const std::string& playerText) const {
    const int64_t player = playerNumber(playerText);
    const auto known = _players.find(player);
    return known != _players.end() && !known->second.name.empty() ? known->second.name
                                                                  : unnamed(player);
}

void GDClanStore::endPastWar(Clan& clan) {
    // An opponent of 0 means no war. The size test protects the indexing below, which needs all
    // three times: fighting starts, fighting ends, cool-down ends.
    if (clan.opponent == 0 || clan.warTimes.size() < 3) {
        return;
    }
    const int64_t time = clanStoreProcessNow();
    // With times [1060,5000,6000], a call at 5500 pays the rewards and keeps the opponent, and a
    // call at 6001 clears the opponent. If the first call comes after 6000, both happen at once.
    // `warRewarded` stops a second payment, which would otherwise refill the reward after a member
    // had claimed it.
    if (time > clan.warTimes[1] && !clan.warRewarded) {
        for (const Member& member : clan.members) {
            // The reward goes to whoever is a member at this moment, whatever the score. It is set
            // and not added, so an unclaimed war reward does not pile up.
            info(member.id).rewards[0] = kWarRewardChest;
        }
        clan.warRewarded = true;
    }
    if (time > clan.warTimes[2]) {
        clan.opponent = 0;
    }
}

// Adds one push per member, leaving out `except`, usually the player whose call caused the change
// and who learns of it from the reply. `also` names one extra receiver outside the clan, with 0
// for none.
void GDClanStore::tell(std::vector<Push>& pushes, const Clan& clan, int type,
                       const std::string& content, int64_t except, int64_t also) const {
    const std::string text = message(type, content);
    for (const Member& member : clan.members) {
        if (member.id != except) {
            pushes.push_back({std::to_string(member.id), text});
        }
    }
    const bool member = std::any_of(clan.members.begin(), clan.members.end(),
                                    [also](const Member& m) { return m.id == also; });
    // The extra receiver is skipped when the loop above already reached that player, so nobody
    // gets the same message twice.
    if (also != 0 && also != except && !member) {
        pushes.push_back({std::to_string(also), text});
    }
}

// --- Records ----------------------------------------------------------------------------------

std::string GDClanStore::members(const Clan& clan, int64_t viewer) const {
    rapidjson::StringBuffer out;
    Writer writer(out);
    writer.StartArray();
    for (const Member& m : clan.members) {
        // The list depends on who is looking: "yourDonateCount" is the number of cards the viewer
        // has given to this member's request, or 0 when there is no entry.
        const auto given = m.givenBy.find(viewer);
        writer.StartObject();
        writer.Key("id");
        writer.Int64(m.id);
        writer.Key("name");
        writeString(writer, m.name);
        // The braces form one list, so its pairs must have the same type. Members that are not
        // int, such as the 64-bit expiry date or the bool, have to be written outside the loop.
        for (const auto& [key, value] :
             {std::pair{"score", m.score}, std::pair{"deltaScore", m.warScore},
              std::pair{"level", m.level}, std::pair{"role", m.role},
              std::pair{"donateShopItemId", m.donateShopItemId},
              std::pair{"donateCount", m.donateCount},
              std::pair{"yourDonateCount", given == m.givenBy.end() ? 0 : given->second},
              std::pair{"history", 0}}) {
            writer.Key(key);
            writer.Int(value);
        }
        writer.Key("donateExpireDate");
        writer.Int64(m.donateExpireDate);
        writer.Key("warInclude");
        writer.Bool(m.warInclude);
        writer.EndObject();
    }
    writer.EndArray();
    return out.GetString();
}

std::string GDClanStore::detail(const Clan& clan, int64_t viewer) const {
    // The clan's score is not stored; it is summed from the members here and again in records(),
    // so it follows joins, departures and war wins by itself.
    int score = 0;
    for (const Member& m : clan.members) {
        score += m.score;
    }
    rapidjson::StringBuffer out;
    Writer writer(out);
    writer.StartObject();
    writer.Key("id");
    writer.Int64(clan.id);
    writer.Key("name");
    writeString(writer, clan.name);
    writer.Key("signature");
    writeString(writer, clan.signature);
    for (const auto& [key, value] :
         {std::pair{"faction", clan.faction}, std::pair{"region", clan.region},
          std::pair{"flag", clan.flag}, std::pair{"score", score},
          std::pair{"minLevel", clan.minLevel}, std::pair{"permission", clan.permission}}) {
        writer.Key(key);
        writer.Int(value);
    }
    writer.Key("levelInfo");
    writer.StartArray();
    writer.Int(clan.level);
    writer.Int(clan.xp);
    writer.EndArray();
    // Always three times (zeros before a first war): the game overwrites them, never adds.
    writer.Key("warTimes");
    writer.StartArray();
    for (size_t i = 0; i < 3; ++i) {
        writer.Int64(i < clan.warTimes.size() ? clan.warTimes[i] : 0);
    }
    writer.EndArray();
    writer.Key("members");
    const std::string list = members(clan, viewer);
    // The member list is already JSON text and is inserted without being parsed or escaped again,
    // so it has to be complete and valid by itself.
    writer.RawValue(list.c_str(), list.size(), rapidjson::kArrayType);
    writer.EndObject();
    return out.GetString();
}

std::string GDClanStore::records(const std::string& typed) const {
    const std::string wanted = lowered(typed);
    std::vector<std::pair<int, const Clan*>> found;
    for (const Clan& clan : _clans) {
        // Both sides are lowered, so a search for "roo" finds "Big Rooster".
        if (wanted.empty() || lowered(clan.name).find(wanted) != std::string::npos) {
            int score = 0;
            for (const Member& m : clan.members) {
                score += m.score;
            }
            found.emplace_back(score, &clan);
        }
    }
    // Highest score first. The sort is stable, so clans with equal scores stay in the store's
    // order and a repeated call lists them the same way.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    rapidjson::StringBuffer out;
    Writer writer(out);
    writer.StartObject();
    writer.Key("records");
    writer.StartArray();
    for (const auto& [score, clan] : found) {
        writer.StartObject();
        writer.Key("id");
        writer.Int64(clan->id);
        writer.Key("name");
        writeString(writer, clan->name);
        // The cast turns the member count into an int so that the pairs share one type, as the
        // list requires.
        for (const auto& [key, value] :
             {std::pair{"score", score},
              std::pair{"memberCount", static_cast<int>(clan->members.size())},
              std::pair{"flag", clan->flag}, std::pair{"faction", clan->faction},
              std::pair{"permission", clan->permission}}) {
            writer.Key(key);
            writer.Int(value);
        }
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return out.GetString();
}

// Builds the content of kMemberJoined for three cases: a direct join, a request that waits and a
// request that is accepted. The receivers thus get the same members in each case.
std::string GDClanStore::joinContent(const Member& member) {
    rapidjson::StringBuffer content;
    Writer writer(content);
    writer.StartObject();
    writer.Key("playerId");
    writer.Int64(member.id);
    writer.Key("name");
    writeString(writer, member.name);
    for (const auto& [key, value] :
         {std::pair{"score", member.score}, std::pair{"level", member.level},
          std::pair{"role", member.role}, std::pair{"donateShopItemId", -1}}) {
        writer.Key(key);
        writer.Int(value);
    }
    writer.Key("warInclude");
    writer.Bool(member.warInclude);
    writer.EndObject();
    return content.GetString();
}

// --- Clans --------------------------------------------------------------------------------------

GDClanStore::Answer GDClanStore::clanDetail(const std::string& clanIdQuery, int64_t player) {
    int64_t id = 0;
    const char* last = clanIdQuery.data() + clanIdQuery.size();
    // The whole query must be a number. On overflow `id` stays 0, which no clan read from the file
    // has.
    const bool number = std::from_chars(clanIdQuery.data(), last, id).ptr == last;
    const Clan* clan = number ? find(id) : nullptr;
    return clan ? ok(detail(*clan, player)) : clanStoreRefused("CLAN_NOT_FOUND");
}

GDClanStore::Answer GDClanStore::mapInfo(int64_t player) {
    const Clan* own = clanOfMember(player);
    // A player whose request waits gets that clan: the game then knows the request is pending.
    const Clan* shown = own ? own : clanOfRequest(player);
    // info() may create the entry, so a player seen for the first time gets a normal reply too.
    const PlayerInfo& rewards = info(player);
    rapidjson::StringBuffer out;
    Writer writer(out);
    writer.StartObject();
    if (shown) {
        writer.Key("clanDetail");
        // For a player who is waiting, the record still lists just the real members; the request
        // itself does not show in it.
        const std::string record = detail(*shown, player);
        writer.RawValue(record.c_str(), record.size(), rapidjson::kObjectType);
    }
    writer.Key("factionsInfo");
    writer.StartArray();
    // The order is blue wins, red wins and the moment the period ends, as loading filled it.
    for (const int64_t value : _factions) {
        writer.Int64(value);
    }
    writer.EndArray();
    writer.Key("warStatus");
    // This uses `own` and not `shown`: a waiting player sees the clan but not that it stands in
    // the war queue.
    writer.Int(own && own->queued ? 1 : 0);
    writer.Key("rewards");
    writer.StartArray();
    for (const int reward : rewards.rewards) {
        writer.Int(reward);
    }
    writer.EndArray();
    writer.Key("donateType");
    writer.StartArray();
    for (const int type : kDonateTypes) {
        writer.Int(type);
    }
    writer.EndArray();
    writer.Key("xpRatio");
    writer.Int(0);
    writer.EndObject();
    return ok(out.GetString());
}

GDClanStore::Answer GDClanStore::createOrEdit(bool create, const rapidjson::Value& body,
                                              int64_t player) {
    const auto name = formText(body, "name", kClanStoreMaxName);
    const auto signature = formText(body, "signature", kClanStoreMaxSignature);
    const auto permission = integerMember(body, "permission", 0, 1);
    const auto region = integerMember(body, "region", 1, kMaxRegion);
    const auto flag = integerMember(body, "flag", 1, kMaxFlag);
    const auto minLevel = integerMember(body, "minLevel", 0, kMaxLevel);
    // The name is required for founding only. An edit may send none or an unusable one, since it
    // is not stored then.
    if ((create && !name) || !signature || !permission || !region || !flag || !minLevel) {
        return clanStoreRefused("BAD_REQUEST");
    }
    Answer answer;
    if (create) {
        // A waiting request blocks founding as well; otherwise accepting it later would put the
        // player in two clans.
        if (clanOfMember(player) || clanOfRequest(player)) {
            return clanStoreRefused("ALREADY_IN_CLAN");
        }
        const bool taken = std::any_of(_clans.begin(), _clans.end(), [&](const Clan& c) {
            // Names are compared lowered, so "Roosters" and "ROOSTERS" count as the same name.
            return lowered(c.name) == lowered(*name);
        });
        if (taken) {
            return clanStoreRefused("CLAN_NAME_TAKEN");
        }
        Clan clan;
        clan.id = _nextId++;
        clan.name = *name;
        clan.region = static_cast<int>(*region);
        Member leader;
        leader.id = player;
        leader.name = info(player).name;
        leader.level = info(player).level;
        leader.role = kLeader;
        clan.members.push_back(leader);
        // The founder is stored as leader before the shared part below runs. The lookup there then
        // finds the new clan and passes the rank check, so founding and editing use the same code
        // for the remaining fields. It also fetches the clan anew instead of using the local one,
        // which has been moved from.
        _clans.push_back(std::move(clan));
    }
    Clan* clan = clanOfMember(player);
    Member* self = clan ? memberOf(*clan, player) : nullptr;
    if (!self || self->role != kLeader) {
        return clanStoreRefused("ACCESS_DENIED");
    }
    // A clan keeps its name and its region once founded.
    clan->signature = *signature;
    clan->permission = static_cast<int>(*permission);
    clan->flag = static_cast<int>(*flag);
    clan->minLevel = static_cast<int>(*minLevel);
    // A clan just founded has no other members, so there is nobody to tell.
    if (!create) {
        tell(answer.pushes, *clan, kClanChanged, "{}", player);
    }
    answer.reply = clanStoreOkWith(detail(*clan, player));
    return answer;
}

GDClanStore::Answer GDClanStore::join(const rapidjson::Value& body, int64_t player) {
    const auto id = integerMember(body, "clanId", 1, kMaxId);
    if (!id) {
        return clanStoreRefused("BAD_REQUEST");
    }
    // A player may have one membership or one waiting request, not both and not two. clanOfMember
    // and clanOfRequest rely on this when they stop at the first match.
    if (clanOfMember(player) || clanOfRequest(player)) {
        return clanStoreRefused("ALREADY_IN_CLAN");
    }
    Clan* clan = find(*id);
    if (!clan) {
        return clanStoreRefused("CLAN_NOT_FOUND");
    }
    const PlayerInfo& joining = info(player);
    if (joining.level < clan->minLevel) {
        return clanStoreRefused("GD_CLAN_MIN_LEVEL_JOIN_NOT_REACHED");
    }
    // The member limit applies to open and closed clans alike. The limit on waiting requests
    // matters just when the clan takes members by request, since an open clan adds no new ones.
    if (clan->members.size() >= kMemberLimit ||
        (clan->permission != 0 && clan->pending.size() >= kPendingLimit)) {
        return clanStoreRefused("CLAN_IS_FULL");
    }
    Member member;
    member.id = player;
    member.name = joining.name;
    member.level = joining.level;
    member.role = kSoldier;
    Answer answer;
    const std::string content = joinContent(member);
    if (clan->permission == 0) {
        // The new member is stored first so that the reply's detail already includes it; tell()
        // then leaves the player out by id.
        clan->members.push_back(member);
        tell(answer.pushes, *clan, kMemberJoined, content, player);
    } else {
        // By request: the leaders hear of it (their chat lights up); nobody is added yet.
        clan->pending.push_back(member);
        const std::string text = message(kMemberJoined, content);
        for (const Member& m : clan->members) {
            // Co-leaders are told as well as the leader, because answerRequest lets both decide.
            if (m.role != kSoldier) {
                answer.pushes.push_back({std::to_string(m.id), text});
            }
        }
    }
    answer.reply = clanStoreOkWith(detail(*clan, player));
    return answer;
}

GDClanStore::Answer GDClanStore::leave(const rapidjson::Value& body, int64_t player) {
    const auto id = integerMember(body, "clanId", 1, kMaxId);
    if (!id) {
        return clanStoreRefused("BAD_REQUEST");
    }
    Clan* clan = find(*id);
    if (!clan) {
        return clanStoreRefused("NOT_IN_CLAN");
    }
    const auto is = [player](const Member& m) { return m.id == player; };
    // A waiting request is withdrawn through the same call as a departure. No push is sent for it,
    // and the members stay as they are.
    if (std::erase_if(clan->pending, is) > 0) {
        return ok("{}");
    }
    const auto member = std::find_if(clan->members.begin(), clan->members.end(), is);
    if (member == clan->members.end()) {
        return clanStoreRefused("NOT_IN_CLAN");
    }
    Answer answer = ok("{}");
    // Rank and name are read before the erase, which invalidates `member`.
    const bool led = member->role == kLeader;
    const std::string content = playerContent(player, member->name);
    clan->members.erase(member);
    if (clan->members.empty()) {
        // The id is copied into the lambda because erase_if shifts or destroys the clan that
        // `clan` points to while it runs. The function has to return right after, since `clan` can
        // no longer be used.
        std::erase_if(_clans, [id = clan->id](const Clan& c) { return c.id == id; });
        return answer;
    }
    tell(answer.pushes, *clan, kMemberLeft, content, player);
    if (led) {
        // The lead passes to the first co-leader, else to the first member.
        auto next = std::find_if(clan->members.begin(), clan->members.end(),
                                 [](const Member& m) { return m.role == kCoLeader; });
        // With a co-leader present, that member takes over even when soldiers come earlier in the
        // list. The list cannot be empty here, so begin() is a real member.
        next = next == clan->members.end() ? clan->members.begin() : next;
        next->role = kLeader;
        tell(answer.pushes, *clan, kRoleChanged, roleContent(next->id, kLeader), player);
    }
    return answer;
}

GDClanStore::Answer GDClanStore::answerRequest(bool accept, const rapidjson::Value& body,
                                               int64_t player) {
    const auto requester = integerMember(body, "requesterId", 1, kMaxId);
    const auto id = integerMember(body, "clanId", 1, kMaxId);
    if (!requester || !id) {
        return clanStoreRefused("BAD_REQUEST");
    }
    Clan* clan = find(*id);
    const Member* self = clan ? memberOf(*clan, player) : nullptr;
    if (!self || self->role == kSoldier) {
        return clanStoreRefused("ACCESS_DENIED");
    }
    // The rank is copied because `self` points into the member list, which the branches below may
    // change.
    const int actorRole = self->role;
    Answer answer;
    const auto request = std::find_if(clan->pending.begin(), clan->pending.end(),
                                      [&](const Member& m) { return m.id == *requester; });
    // One call serves two purposes: if the named player has a waiting request, that request is
    // answered; if not, a rejection means removing a member.
    if (request != clan->pending.end()) {
        if (accept && clan->members.size() >= kMemberLimit) {
            return clanStoreRefused("CLAN_IS_FULL");
        }
        // Copied before the erase, which invalidates `request`; the data is still needed for the
        // member entry and the messages.
        const Member asked = *request;
        clan->pending.erase(request);
        if (accept) {
            clan->members.push_back(asked);
            // The accepted player is in the list by now, so it receives this message too and then
            // kRequestAccepted on top. The player who accepted is left out and gets the new list
            // in the reply.
            tell(answer.pushes, *clan, kMemberJoined, joinContent(asked), player);
            answer.pushes.push_back(
                {std::to_string(asked.id),
                 message(kRequestAccepted, R"({"playerId":)" + std::to_string(asked.id) + "}")});
        } else {
            // Turned away: the player's screen drops the clan it waited for.
            answer.pushes.push_back({std::to_string(asked.id),
                                     message(kMemberLeft, playerContent(asked.id, asked.name))});
        }
    } else {
        // Accepting someone without a waiting request leaves `target` null and ends in NOT_FOUND,
        // even if that person is already a member.
        Member* target = accept ? nullptr : memberOf(*clan, *requester);
        // Removing a member: a leader removes anyone else, a co-leader only soldiers.
        if (!target || target->id == player || target->role <= actorRole) {
            return clanStoreRefused("NOT_FOUND");
        }
        const std::string content = playerContent(target->id, target->name);
        // The id and the content are copied first, because `target` does not survive the erase.
        const int64_t removed = target->id;
        std::erase_if(clan->members, [removed](const Member& m) { return m.id == removed; });
        // The removed player is no longer in the list, so tell() would miss them; passing the id
        // as `also` gets the message to them.
        tell(answer.pushes, *clan, kMemberRemoved, content, player, removed);
    }
    answer.reply = clanStoreOkWith(members(*clan, player));
    return answer;
}

GDClanStore::Answer GDClanStore::pendingRequests(int64_t player) {
    Clan* clan = clanOfMember(player);
    const Member* self = clan ? memberOf(*clan, player) : nullptr;
    if (!self || self->role == kSoldier) {
        return clanStoreRefused("ACCESS_DENIED");
    }
    rapidjson::StringBuffer out;
    Writer writer(out);
    writer.StartArray();
    for (const Member& m : clan->pending) {
        writer.StartObject();
        writer.Key("id");
        writer.Int64(m.id);
        writer.Key("name");
        writeString(writer, m.name);
        writer.Key("score");
        writer.Int(m.score);
        writer.Key("level");
        writer.Int(m.level);
        writer.EndObject();
    }
    writer.EndArray();
    return ok(out.GetString());
}

GDClanStore::Answer GDClanStore::changeRole(const rapidjson::Value& body, int64_t player) {
    const auto requester = integerMember(body, "requesterId", 1, kMaxId);
    const auto role = integerMember(body, "role", kLeader, kSoldier);
    if (!requester || !role) {
        return clanStoreRefused("BAD_REQUEST");
    }
    Clan* clan = clanOfMember(player);
    Member* self = clan ? memberOf(*clan, player) : nullptr;
    Member* target = clan ? memberOf(*clan, *requester) : nullptr;
    if (!self || self->role == kSoldier) {
        return clanStoreRefused("ACCESS_DENIED");
    }
    // Only members below the player's role, and only to roles no higher than the player's;
    // the leader hands the lead over by making another the leader.
    if (!target || target == self || target->role <= self->role || *role < self->role) {
        // A leader (0) may give any other member any rank. A co-leader (1) may act on soldiers (2)
        // and make them co-leaders, but not leader, since 0 is less than 1.
        return clanStoreRefused("ACCESS_DENIED");
    }
    Answer answer;
    target->role = static_cast<int>(*role);
    tell(answer.pushes, *clan, kRoleChanged, roleContent(target->id, target->role), player);
    // Only the leader can get here with this rank. Stepping down in the same call keeps the clan
    // at one leader, and a second push tells the clan about it.
    if (target->role == kLeader) {
        self->role = kCoLeader;
        tell(answer.pushes, *clan, kRoleChanged, roleContent(player, kCoLeader), player);
    }
    answer.reply = clanStoreOkWith(members(*clan, player));
    return answer;
}

// --- Wars ---------------------------------------------------------------------------------------

GDClanStore::Answer GDClanStore::startWar(int64_t player) {
    Clan* clan = clanOfMember(player);
    const Member* self = clan ? memberOf(*clan, player) : nullptr;
    if (!self || self->role == kSoldier) {
        return clanStoreRefused("ACCESS_DENIED");
    }
    // The opponent stays set through the cool-down, so a clan cannot start again until endPastWar
    // has cleared it after the third time.
    if (clan->opponent != 0) {
        return clanStoreRefused("CLAN_WAR_NOT_ALLOWED");
    }
    // The first clan in the store's order that is free and willing is taken; score and level play
    // no part. `alwaysQueued` clans are willing without having asked.
    const auto free = std::find_if(_clans.begin(), _clans.end(), [&](const Clan& other) {
        return other.id != clan->id && other.opponent == 0 && (other.queued || other.alwaysQueued);
    });
    if (free == _clans.end()) {
        // Nobody to fight yet: the clan waits in the queue.
        clan->queued = true;
        // The flag has its effect later: when another clan calls startWar, the search above finds
        // this one and starts the war for both.
        return ok("null");
    }
    const int64_t start = clanStoreProcessNow();
    // With a start at 1000 and a preparation of 60, fighting begins at 1060. The second time lies
    // kWarSeconds after that and the third another kCoolDownSeconds later.
    const std::vector<int64_t> times = {
        start + _preparationSeconds, start + _preparationSeconds + kWarSeconds,
        start + _preparationSeconds + kWarSeconds + kCoolDownSeconds};
    Answer answer;
    const std::string dates = R"({"startDate":)" + std::to_string(times[0]) + R"(,"endDate":)" +
                              std::to_string(times[1]) + "}";
    // Both clans get the same times and are reset in the same way. The fights and war scores of
    // the last war are thrown away here and not when it ended, so they can still be shown during
    // the cool-down.
    for (Clan* side : {clan, &*free}) {
        side->opponent = side == clan ? free->id : clan->id;
        side->warTimes = times;
        side->warFights.clear();
        for (Member& member : side->members) {
            member.warScore = 0;
        }
        side->warRewarded = false;
        // `alwaysQueued` is left alone, so such a clan is available again as soon as this war is
        // cleared.
        side->queued = false;
        // The starting player belongs to one side and is left out there, because the reply already
        // carries the times.
        tell(answer.pushes, *side, kWarDates, dates, player);
    }
    rapidjson::StringBuffer out;
    Writer writer(out);
    writer.StartObject();
    writer.Key("warTimes");
    writer.StartArray();
    for (const int64_t time : times) {
        writer.Int64(time);
    }
    writer.EndArray();
    writer.EndObject();
    answer.reply = clanStoreOkWith(out.GetString());
    return answer;
}

GDClanStore::Answer GDClanStore::cancelQueue(int64_t player) {
    Clan* clan = clanOfMember(player);
    const Member* self = clan ? memberOf(*clan, player) : nullptr;
    if (!self || self->role == kSoldier) {
        return clanStoreRefused("ACCESS_DENIED");
    }
    // The reply says whether the clan was waiting at all. It is "false" when there was nothing to
    // cancel, for instance because a war had already begun.
    const bool wasQueued = clan->queued;
    clan->queued = false;
    return ok(wasQueued ? "true" : "false");
}

GDClanStore::Answer GDClanStore::warMap(int64_t player) {
    Clan* clan = clanOfMember(player);
    // find() can come back empty even with an opponent set, when the last member of that clan left
    // during the war. The map is then refused like a war that does not exist.
    Clan* opponent = clan && clan->opponent != 0 ? find(clan->opponent) : nullptr;
    if (!opponent) {
        return clanStoreRefused("CLAN_WAR_NOT_FOUND");
    }
    const std::string own = detail(*clan, player);
    // The opponent's record is written for the same viewer and has the same shape as the player's
    // own.
    const std::string other = detail(*opponent, player);
    rapidjson::StringBuffer out;
    Writer writer(out);
    writer.StartObject();
    writer.Key("myClan");
    writer.RawValue(own.c_str(), own.size(), rapidjson::kObjectType);
    writer.Key("opponentClan");
    writer.RawValue(other.c_str(), other.size(), rapidjson::kObjectType);
    writer.Key("warTimes");
    writer.StartArray();
    for (const int64_t time : clan->warTimes) {
        writer.Int64(time);
    }
    writer.EndArray();
    // The fights of both sides; the store keeps no totems.
    writer.Key("fights");
    writer.StartArray();
    // A fight is stored with the attacker's clan, so both lists are needed to show the attacks of
    // both sides.
    for (const Clan* side : {clan, opponent}) {
        for (const WarFight& fight : side->warFights) {
            writer.StartObject();
            writer.Key("firstPlayerId");
            writer.Int64(fight.attacker);
            writer.Key("secondPlayerId");
            writer.Int64(fight.defender);
            writer.Key("status");
            writer.Int(fight.status);
            writer.EndObject();
        }
    }
    writer.EndArray();
    writer.Key("totemOwnership");
    writer.StartArray();
    for (int i = 0; i < 5; ++i) {
        writer.Int(0);
    }
    writer.EndArray();
    writer.EndObject();
    return ok(out.GetString());
}

bool GDClanStore::beginWarFight(const std::string& playerText, const rapidjson::Value& body,
                                int64_t fightId) {
    const int64_t player = playerNumber(playerText);
    const auto defender = integerMember(body, "opponentId", 1, kMaxId);
    Clan* clan = clanOfMember(player);
    if (clan) {
        // This method is not reached through answer(), so it has to close a past war itself before
        // it looks at the opponent.
        endPastWar(*clan);
    }
    Clan* opponent = clan && clan->opponent != 0 ? find(clan->opponent) : nullptr;
    // The size test comes before the phase check below, which reads the first two times.
    if (!defender || !opponent || clan->warTimes.size() < 2) {
        return false;
    }
    const int64_t time = clanStoreProcessNow();
    // `self` cannot be null: `clan` was found through this very player. `target` can be, if the
    // named player is not in the opposing clan, and is tested below.
    const Member* self = memberOf(*clan, player);
    const Member* target = memberOf(*opponent, *defender);
    // The war phase runs from the preparation's end (the server counts whole seconds) to the
    // war's end.
    if (time < clan->warTimes[0] || time > clan->warTimes[1] || !self->warInclude || !target ||
        !target->warInclude) {
        return false;
    }
    // Two lost fights end a member's war; a beaten member is not attacked again.
    int losses = 0;
    // Only fights this player attacked are looked at. After one loss a new fight may begin; the
    // second loss refuses any further one. A win over this same defender refuses a repeat, while a
    // loss against the defender does not.
    for (const WarFight& fight : clan->warFights) {
        if (fight.attacker != player) {
            continue;
        }
        if ((fight.status == 2 && ++losses >= 2) ||
            (fight.status == 1 && fight.defender == *defender)) {
            return false;
        }
    }
    // Status 0 marks a fight without a result; commitWarFight sets 1 for a win or 2 for a loss.
    // The caller chooses the id and has to keep it unique, since reusing one would replace the
    // open fight.
    _openFights[fightId] = {player, *defender, 0};
    return true;
}

std::optional<GDClanStore::FightResult> GDClanStore::commitWarFight(const std::string& playerText,
                                                                    const rapidjson::Value& body) {
    const int64_t player = playerNumber(playerText);
    const auto fightId = integerMember(body, "fightId", 1, kMaxId);
    const auto winner = body.IsObject() ? body.FindMember("winner") : body.MemberEnd();
    const auto open = fightId ? _openFights.find(*fightId) : _openFights.end();
    // The fight must be open and belong to the committing player. A refusal at this point leaves
    // it open, so a correct commit can still follow.
    if (open == _openFights.end() || open->second.attacker != player ||
        winner == body.MemberEnd() || !winner->value.IsBool()) {
        return std::nullopt;
    }
    WarFight fight = open->second;
    // Erased before the result is booked, so a second commit with the same id finds nothing and
    // cannot score twice. The fight is copied first because the erase destroys the entry.
    _openFights.erase(open);
    Clan* clan = clanOfMember(player);
    // The opponent stays set until the cool-down is cleared, so a fight begun in time still counts
    // when its result arrives after the war's end time.
    Clan* opponent = clan && clan->opponent != 0 ? find(clan->opponent) : nullptr;
    if (!opponent) {
        // The war ended while the fight ran.
        return std::nullopt;
    }
    fight.status = winner->value.GetBool() ? 1 : 2;
    clan->warFights.push_back(fight);
    FightResult result;
    Member* self = memberOf(*clan, player);
    if (fight.status == 1) {
        result.scoreWon = kWarWinScore;
        // The lasting score stops at kMaxScore, while `warScore` counts just this war and starts
        // from 0 with the next one. A loss changes neither.
        self->score = std::min(self->score + kWarWinScore, kMaxScore);
        self->warScore += kWarWinScore;
    }
    result.memberScore = self->score;
    const std::string content = R"({"playerId":)" + std::to_string(fight.attacker) +
                                R"(,"oppnentPlayerId":)" + std::to_string(fight.defender) +
                                R"(,"win":)" + (fight.status == 1 ? "true" : "false") +
                                R"(,"hasTotem":false})";
    tell(result.pushes, *clan, kWarFightEnded, content, player);
    // Both clans get the same content. The attacker is left out and learns the result from the
    // returned FightResult.
    tell(result.pushes, *opponent, kWarFightEnded, content, player);
    return result;
}

int GDClanStore::memberScore(const std::string& playerText) {
    const int64_t player = playerNumber(playerText);
    Clan* clan = clanOfMember(player);
    // memberOf cannot fail here, because clanOfMember returned the clan for this same player.
    // Without a clan the score is 0.
    return clan ? memberOf(*clan, player)->score : 0;
}

GDClanStore::Answer GDClanStore::claim(int index, int64_t player) {
    PlayerInfo& claimer = info(player);
    // Index 0 is the war reward and 1 the faction reward. The stored number decides only whether
    // there is something to claim; the content returned below is the same for any positive value.
    if (claimer.rewards[index] <= 0) {
        return clanStoreRefused("NO_REWARD");
    }
    // Cleared before the reply is built, so a repeated claim is refused with NO_REWARD.
    claimer.rewards[index] = 0;
    // The chest's content: gems and gold.
    return ok(R"({"cards":[],"currency":[5,200]})");
}

// --- Donations ----------------------------------------------------------------------------------

GDClanStore::Answer GDClanStore::donationRequest(const rapidjson::Value& body, int64_t player) {
    // The bound keeps the item within int, so the cast further down loses nothing.
    const auto item = integerMember(body, "shopItemId", 1, INT32_MAX);
    if (!item) {
        return clanStoreRefused("BAD_REQUEST");
    }
    Clan* clan = clanOfMember(player);
    Member* self = clan ? memberOf(*clan, player) : nullptr;
    if (!self) {
        return clanStoreRefused("NOT_IN_CLAN");
    }
    const int64_t time = clanStoreProcessNow();
    // A request blocks a new one until it expires, even when it is already full. At the expiry
    // second itself a new request is allowed, and donation() refuses the old one from that same
    // second, so the two checks meet without overlap.
    if (time < self->donateExpireDate) {
        return clanStoreRefused("DONATION_STILL_OPEN");
    }
    self->donateShopItemId = static_cast<int>(*item);
    self->donateExpireDate = time + kDonationSeconds;
    self->donateCount = 0;
    // The per-giver counts belong to one request. Without clearing them, a member who gave 5 cards
    // last time could give none now.
    self->givenBy.clear();
    const std::string data = R"({"shopItemId":)" + std::to_string(*item) + R"(,"expireDate":)" +
                             std::to_string(self->donateExpireDate) + R"(,"count":0})";
    Answer answer = ok(data);
    // The push names the asking player and adds "yourDonateCount", which is 0 for all receivers
    // because the request is new. The reply needs neither.
    const std::string content = R"({"playerId":)" + std::to_string(player) + R"(,"shopItemId":)" +
                                std::to_string(*item) + R"(,"expireDate":)" +
                                std::to_string(self->donateExpireDate) +
                                R"(,"count":0,"yourDonateCount":0})";
    tell(answer.pushes, *clan, kDonationRequested, content, player);
    return answer;
}

GDClanStore::Answer GDClanStore::donation(const rapidjson::Value& body, int64_t player) {
    const auto item = integerMember(body, "shopItemId", 1, INT32_MAX);
    const auto requester = integerMember(body, "requestedPlayerId", 1, kMaxId);
    // With both bounds at 1, one call gives one card; a larger count is a bad request and is not
    // cut down.
    const auto count = integerMember(body, "count", 1, 1);
    if (!item || !requester || !count) {
        return clanStoreRefused("BAD_REQUEST");
    }
    Clan* clan = clanOfMember(player);
    Member* asker = clan ? memberOf(*clan, *requester) : nullptr;
    // Giving to oneself is refused in the same way as giving to someone outside the clan.
    if (!asker || *requester == player) {
        return clanStoreRefused("NOT_FOUND");
    }
    // The item must match the open request, so a card meant for an earlier request is not booked
    // on a newer one for another item.
    if (asker->donateShopItemId != *item || clanStoreProcessNow() >= asker->donateExpireDate) {
        return clanStoreRefused("DONATION_EXPIRED");
    }
    // Indexing creates a count of 0 for a first-time giver. The reference is then used both for
    // the limit test and for the increment.
    int& given = asker->givenBy[player];
    // Both limits are tested before either count changes, so a refusal leaves the request as it
    // was. A member who gave 5 is refused while the request may still take cards from others, up
    // to 10.
    if (asker->donateCount >= kCardsPerRequest || given >= kCardsPerMember) {
        return clanStoreRefused("DONATION_LIMIT_REACHED");
    }
    ++asker->donateCount;
    ++given;
    Answer answer = ok(R"({"count":1})");
    const std::string content = R"({"playerId":)" + std::to_string(player) +
                                R"(,"responsePlayerId":)" + std::to_string(*requester) +
                                R"(,"shopItemId":)" + std::to_string(*item) + R"(,"expireDate":)" +
                                std::to_string(asker->donateExpireDate) + R"(,"count":1})";
    // The message goes to the whole clan except the giver, so the player who asked receives it as
    // well. "playerId" is the giver and "responsePlayerId" the one who asked.
    tell(answer.pushes, *clan, kDonationGiven, content, player);
    return answer;
}

}  // namespace devserver
