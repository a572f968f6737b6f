/*
 * Answers the older clan APIs from clans held in memory and runs their wars. A request enters
 * through answer(), which picks a handler by API name; the handler validates the body, finds the
 * player's clan, changes it in place and returns the reply as JSON text. Messages for other
 * members gather in _pushes meanwhile, and takePushes() hands them over afterwards. Wars have no
 * timer: their state follows from comparing stored times with the clock on each call. A war fight
 * is recorded by beginFight() and gets its result later through commitFight(), which the caller
 * reaches directly and not through answer().
 */
#include "legacy_clan_store.h"
#include "text_codec.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <utility>

namespace devserver {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Lengths in code points, not bytes; text() applies the minimum to names and signatures alike.
constexpr size_t kMinText = 3;
constexpr size_t kMaxName = 24;
constexpr size_t kMaxSignature = 128;

// msg goes between the quotes unescaped, so pass only plain code words such as "BAD_REQUEST".
std::string reply(const char* msg) {
    return std::string(R"({"msg":")") + msg + R"("})";
}

// data is pasted in as it stands and must already be valid JSON. The key here is "Data" with a
// capital, while the fight reply in beginFight() uses "data".
std::string okWith(const std::string& data) {
    return R"({"msg":"OK","Data":)" + data + "}";
}

// An integer member within [low, high]; nullopt when missing, mistyped or outside.
std::optional<int64_t> number(const rapidjson::Value& body, const char* key, int64_t low,
                              int64_t high) {
    if (!body.IsObject()) {
        return std::nullopt;
    }
    const auto it = body.FindMember(key);
    if (it == body.MemberEnd() || !it->value.IsInt64()) {
        return std::nullopt;
    }
    // Missing, mistyped and out of range all come back as nullopt. A caller that lets a member be
    // absent must test for its presence separately, as create() and edit() do for "Race".
    const int64_t value = it->value.GetInt64();
    return value < low || value > high ? std::nullopt : std::optional<int64_t>(value);
}

// A text member of [kMinText, longest] code points; nullopt otherwise.
std::optional<std::string> text(const rapidjson::Value& body, const char* key, size_t longest) {
    if (!body.IsObject()) {
        return std::nullopt;
    }
    const auto it = body.FindMember(key);
    if (it == body.MemberEnd() || !it->value.IsString()) {
        return std::nullopt;
    }
    const std::string value(it->value.GetString(), it->value.GetStringLength());
    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 are those that start a
    // code point. "añb" is four bytes but three points, so it just reaches kMinText.
    const auto points = static_cast<size_t>(std::count_if(
        value.begin(), value.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return points < kMinText || points > longest ? std::nullopt
                                                 : std::optional<std::string>(value);
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int byte = 0;
        // An escape is decoded only when from_chars consumes both characters after the '%': "%41"
        // becomes "A", while "%zz" or a "%4" at the end is copied as typed. A '+' stays a '+'.
        if (text[i] == '%' && i + 2 < text.size() &&
            std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16).ptr ==
                text.data() + i + 3) {
            out += static_cast<char>(byte);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The name a player shows with in the clan's records and messages.
std::string displayName(const std::string& player) {
    // Keeps the last three characters of the id: "9000000001" shows as "Player 001". The size test
    // keeps the subtraction from wrapping around for shorter ids, so "42" gives "Player 42".
    return "Player " + player.substr(player.size() > 3 ? player.size() - 3 : 0);
}

// The content of a message about a member: {"playerId": number, "name"}.
std::string memberContent(const std::string& player) {
    int64_t id = 0;
    // The id is sent as a number although the store keeps it as text; it stays 0 when the text
    // does not start with one.
    std::from_chars(player.data(), player.data() + player.size(), id);
    return R"({"playerId":)" + std::to_string(id) + R"(,"name":")" + displayName(player) + "\"}";
}

// Empty content leaves the key out altogether: type 2 without content is {"type":2}.
std::string socketMessage(int type, const std::string& content) {
    return R"({"type":)" + std::to_string(type) +
           (content.empty() ? std::string() : R"(,"content":)" + content) + "}";
}

// The numbers of an extra path "/a/b": nullopt when a part is not a number.
std::optional<std::vector<int64_t>> pathNumbers(const std::string& extraPath) {
    // "/12/7" gives {12, 7}. An empty path gives an empty list and not nullopt, so callers must
    // check the size as well before they use front() or back().
    std::vector<int64_t> numbers;
    size_t at = 0;
    while (at < extraPath.size()) {
        if (extraPath[at] != '/') {
            return std::nullopt;
        }
        const size_t end = std::min(extraPath.find('/', at + 1), extraPath.size());
        int64_t value = 0;
        const char* first = extraPath.data() + at + 1;
        const char* last = extraPath.data() + end;
        // Equal pointers mean an empty part, as in "/12/" or "//"; requiring the parse to stop
        // exactly at the end refuses "/5x".
        if (first == last || std::from_chars(first, last, value).ptr != last) {
            return std::nullopt;
        }
        numbers.push_back(value);
        at = end;
    }
    return numbers;
}

}  // namespace

// Starts the store with two clans of different kinds: the second has permission 2, so join() puts
// its applicants on the pending list. As there are two, a war started from one of them can find an
// opponent before any player has created a clan.
LegacyClanStore::LegacyClanStore() {
    Clan red;
    red.id = 501;
    red.name = "Red Combs";
    red.signature = "We never sleep";
    red.icon = 5;
    red.minLevel = 1;
    red.city = 12;
    red.wins = 11;
    red.members = {{"9000000001", 9100000001, kLeader, 64, 5200},
                   {"9000000002", 9100000002, kCoLeader, 40, 3600}};
    Clan blue;
    blue.id = 502;
    blue.name = "Blue Spurs";
    blue.signature = "By request only";
    blue.icon = 12;
    blue.permission = 2;
    blue.minLevel = 5;
    blue.city = 3;
    blue.wins = 4;
    blue.members = {{"9000000003", 9100000003, kLeader, 51, 4100}};
    _clans = {red, blue};
}

// Returns nullopt for an API it does not handle, which is different from a refusal: a refusal is a
// reply with its own "msg".
std::optional<std::string> LegacyClanStore::answer(const std::string& api,
                                                   const std::string& extraPath,
                                                   const rapidjson::Value& body,
                                                   const std::string& player) {
    if (api == "clan_search") {
        // substr(1) drops the leading '/'. The empty test has to come first, because substr(1)
        // throws on an empty string; an empty path thus becomes an empty search.
        return search(extraPath.empty() ? "" : percentDecoded(extraPath.substr(1)));
    }
    if (api == "clan_info") {
        return info(extraPath, player);
    }
    if (api == "clan_myclan") {
        return myClan(extraPath, player);
    }
    if (api == "clan_create") {
        return create(body, player);
    }
    if (api == "clan_edit") {
        return edit(body, player);
    }
    if (api == "clan_join") {
        return join(body, player);
    }
    if (api == "clan_leave") {
        return leave(player);
    }
    if (api == "clan_action") {
        return action(body, player);
    }
    if (api == "clan_war") {
        return startWar(player);
    }
    if (api == "clan_leaveQueue") {
        // Wars are matched at once: there is never a queue to leave.
        return clanOf(player) ? okWith("{}") : reply("NOT_IN_CLAN");
    }
    if (api == "clan_map") {
        return warMap(extraPath, player);
    }
    if (api == "user_rooster") {
        return opponentRooster(extraPath, player);
    }
    // The range 5 to 5 makes number() an equality test. A "fight_begin" with another FightType, or
    // none, falls through to nullopt, so the caller can treat it as an ordinary fight.
    if (api == "fight_begin" && number(body, "FightType", 5, 5)) {
        return beginFight(body, player);
    }
    return std::nullopt;
}

// Empties the queue as it returns it, so a message is handed out once. Messages not taken after
// one request come out together with those of the next.
std::vector<LegacyClanStore::Push> LegacyClanStore::takePushes() {
    return std::exchange(_pushes, {});
}

// Goes to the members in the list at the moment of the call, not to pending players. Callers
// therefore choose who hears of a change by pushing before or after they alter the list.
void LegacyClanStore::pushToMembers(const Clan& clan, int type, const std::string& content,
                                    const std::string& except) {
    for (const Member& m : clan.members) {
        if (m.player != except) {
            _pushes.push_back({m.player, socketMessage(type, content)});
        }
    }
}

// Also finds the clan whose pending list holds the player, so someone waiting for an answer counts
// as taken in create() and join(). A result does not prove membership: handlers that need a member
// or a rank search clan->members again. The pointer leads into _clans itself, so do not keep it
// once a clan is added or removed.
LegacyClanStore::Clan* LegacyClanStore::clanOf(const std::string& player) {
    for (Clan& clan : _clans) {
        const auto is = [&](const Member& m) { return m.player == player; };
        if (std::any_of(clan.members.begin(), clan.members.end(), is) ||
            std::any_of(clan.pending.begin(), clan.pending.end(), is)) {
            return &clan;
        }
    }
    return nullptr;
}

const LegacyClanStore::Clan* LegacyClanStore::find(int64_t id) const {
    const auto it =
        std::find_if(_clans.begin(), _clans.end(), [id](const Clan& c) { return c.id == id; });
    return it == _clans.end() ? nullptr : &*it;
}

std::string LegacyClanStore::search(const std::string& typed) const {
    const std::string wanted = lowered(typed);
    rapidjson::StringBuffer out;
    Writer writer(out);
    writer.StartArray();
    for (const Clan& clan : _clans) {
        // Both sides go through lowered() and the typed text may stand anywhere in the name; an
        // empty search lists every clan.
        if (!wanted.empty() && lowered(clan.name).find(wanted) == std::string::npos) {
            continue;
        }
        int score = 0;
        for (const Member& m : clan.members) {
            score += m.score;
        }
        writer.StartObject();
        writer.Key("Id");
        writer.Int64(clan.id);
        writer.Key("Name");
        writer.String(clan.name.c_str());
        writer.Key("Permission");
        writer.Int(clan.permission);
        writer.Key("NumberCount");
        writer.Uint64(clan.members.size());
        writer.Key("Score");
        writer.Int(score);
        writer.Key("Icon");
        writer.Int(clan.icon);
        writer.Key("Level");
        writer.Int(1);
        writer.EndObject();
    }
    writer.EndArray();
    return okWith(out.GetString());
}

// Builds the clan's record as one player sees it: the "UserClanInfo" part depends on the viewer,
// the rest on the clan alone. Total score and highest level are worked out from the members on
// each call, so there is no stored sum to keep up to date when someone joins or leaves.
std::string LegacyClanStore::record(const Clan& clan, const std::string& player) const {
    const auto mine = [&](const std::vector<Member>& list) {
        return std::find_if(list.begin(), list.end(),
                            [&](const Member& m) { return m.player == player; });
    };
    const auto member = mine(clan.members);
    const bool pending = mine(clan.pending) != clan.pending.end();
    int score = 0;
    int highest = 0;
    for (const Member& m : clan.members) {
        score += m.score;
        highest = std::max(highest, m.level);
    }
    rapidjson::StringBuffer out;
    Writer writer(out);
    writer.StartObject();
    writer.Key("Id");
    writer.Int64(clan.id);
    writer.Key("XpBar");
    writer.StartArray();
    // Fixed values: nothing in a clan feeds this bar.
    for (int value : {1, 0, 0, 100}) {
        writer.Int(value);
    }
    writer.EndArray();
    writer.Key("PermissionState");
    writer.Int(clan.permission);
    writer.Key("Race");
    writer.Int(clan.race);
    writer.Key("UserClanInfo");
    writer.StartObject();
    writer.Key("WarStatus");
    writer.Int(warStatus(clan));
    writer.Key("UserRole");
    // A viewer who is not a member, pending or not, is shown with the plain role, so the role
    // alone does not tell the two apart; "UserStats" does.
    writer.Int(member != clan.members.end() ? member->role : kPlainMember);
    writer.Key("UserStats");
    // 2 for a member, 3 for a player whose request is waiting, 1 for anyone else.
    writer.Int(member != clan.members.end() ? 2 : pending ? 3 : 1);
    writer.Key("PendingRequests");
    writer.Uint64(clan.pending.size());
    writer.EndObject();
    // The pairs in a braced list must share one type, hence the cast of the member count to int;
    // the 64-bit times need the second loop for the same reason.
    for (const auto& [key, value] :
         {std::pair{"TotalScore", score}, std::pair{"MaxRoosterLevel", highest},
          std::pair{"MemberCount", static_cast<int>(clan.members.size())},
          std::pair{"MinLevel", clan.minLevel}, std::pair{"City", clan.city},
          std::pair{"Wins", clan.wins}, std::pair{"Icon", clan.icon}}) {
        writer.Key(key);
        writer.Int(value);
    }
    for (const auto& [key, value] :
         {std::pair{"TimeToCoolDown", clan.coolDown}, std::pair{"TimeToStartWar", clan.warStart},
          std::pair{"TimeToEndWar", clan.warEnd}}) {
        writer.Key(key);
        writer.Int64(value);
    }
    writer.Key("Name");
    writer.String(clan.name.c_str());
    // This spelling is the key of the format: create() and edit() read the signature under the
    // same one.
    writer.Key("Signiture");
    writer.String(clan.signature.c_str());
    writer.Key("Members");
    writer.StartArray();
    for (const Member& m : clan.members) {
        const std::string name = displayName(m.player);
        writer.StartObject();
        writer.Key("UserName");
        writer.String(name.c_str());
        writer.Key("RoosterName");
        // Leading zeros are lost here, unlike in displayName(): rooster 9100000001 becomes
        // "Rooster 1".
        writer.String(("Rooster " + std::to_string(m.rooster % 1000)).c_str());
        writer.Key("RoosterId");
        writer.Int64(m.rooster);
        writer.Key("RoosterLevel");
        writer.Int(m.level);
        writer.Key("Role");
        writer.Int(m.role);
        writer.Key("RoosterScore");
        writer.Int(m.score);
        writer.Key("League");
        writer.Int(0);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return out.GetString();
}

std::string LegacyClanStore::info(const std::string& extraPath, const std::string& player) const {
    const auto numbers = pathNumbers(extraPath);
    // The size test guards front(), since an empty path parses to an empty list. A malformed path
    // and an unknown id get the same reply.
    const Clan* clan = numbers && numbers->size() == 1 ? find(numbers->front()) : nullptr;
    return clan ? okWith(record(*clan, player)) : reply("CLAN_NOT_FOUND");
}

// The path is "/<player>/<clan>". The first number is turned back into text and must equal the
// session's player id, so a request for another player is refused before any clan is looked up.
std::string LegacyClanStore::myClan(const std::string& extraPath,
                                    const std::string& player) const {
    const auto numbers = pathNumbers(extraPath);
    if (!numbers || numbers->size() != 2 || std::to_string(numbers->front()) != player) {
        return reply("ACCESS_DENIED");
    }
    const Clan* clan = find(numbers->back());
    return clan ? okWith(record(*clan, player)) : reply("CLAN_NOT_FOUND");
}

// Checks the whole body before it looks at membership, so a player already in a clan who sends a
// bad body hears BAD_REQUEST. Nothing is changed until all checks have passed.
std::string LegacyClanStore::create(const rapidjson::Value& body, const std::string& player) {
    const auto rooster = number(body, "RoosterId", 1, INT64_MAX);
    const auto name = text(body, "ClanName", kMaxName);
    const auto signature = text(body, "Signiture", kMaxSignature);
    const auto permission = number(body, "Permission", 1, 2);
    const auto minLevel = number(body, "MinLevel", 0, 100);
    const auto icon = number(body, "Icon", 1, 45);
    const auto city = number(body, "CityId", 1, 125);
    // Tells an absent race from a bad one, as number() gives nullopt for both: no "Race" is
    // accepted and stored as 0, while "Race": 9 is refused.
    const bool hasRace = body.IsObject() && body.HasMember("Race");
    const auto race = number(body, "Race", 1, 4);
    if (!rooster || !name || !signature || !permission || !minLevel || !icon || !city ||
        (hasRace && !race)) {
        return reply("BAD_REQUEST");
    }
    if (clanOf(player)) {
        return reply("ALREADY_IN_CLAN");
    }
    Clan clan;
    clan.id = _nextId++;
    clan.name = *name;
    clan.signature = *signature;
    clan.permission = static_cast<int>(*permission);
    clan.minLevel = static_cast<int>(*minLevel);
    clan.icon = static_cast<int>(*icon);
    clan.city = static_cast<int>(*city);
    clan.race = race ? static_cast<int>(*race) : 0;
    clan.members.push_back({player, *rooster, kLeader, 1, 0});
    // Stores a copy, so the local clan can still supply the id for the reply.
    _clans.push_back(clan);
    return okWith(R"({"Id":)" + std::to_string(clan.id) + "}");
}

// Changes the signature, permission, minimum level and race; other members of the body, such as a
// name or icon, are not read. The body is judged before the rank, so a bad body from a plain
// member gives BAD_REQUEST.
std::string LegacyClanStore::edit(const rapidjson::Value& body, const std::string& player) {
    Clan* clan = clanOf(player);
    const auto signature = text(body, "Signiture", kMaxSignature);
    const auto permission = number(body, "Permission", 1, 2);
    const auto minLevel = number(body, "MinLevel", 0, 100);
    const bool hasRace = body.IsObject() && body.HasMember("Race");
    const auto race = number(body, "Race", 1, 4);
    if (!signature || !permission || !minLevel || (hasRace && !race)) {
        return reply("BAD_REQUEST");
    }
    // clanOf() may return null or a clan the player only waits for, so the leader is looked for in
    // the member list itself.
    const bool leads = clan && std::any_of(clan->members.begin(), clan->members.end(),
                                           [&](const Member& m) {
                                               return m.player == player && m.role == kLeader;
                                           });
    if (!leads) {
        return reply("ACCESS_DENIED");
    }
    clan->signature = *signature;
    clan->permission = static_cast<int>(*permission);
    clan->minLevel = static_cast<int>(*minLevel);
    // An edit without "Race" sets it back to 0 and does not keep the old value.
    clan->race = race ? static_cast<int>(*race) : 0;
    return okWith("{}");
}

std::string LegacyClanStore::join(const rapidjson::Value& body, const std::string& player) {
    const auto rooster = number(body, "RoosterId", 1, INT64_MAX);
    const auto id = number(body, "ClanId", 1, INT64_MAX);
    if (!rooster || !id) {
        return reply("BAD_REQUEST");
    }
    if (clanOf(player)) {
        return reply("ALREADY_IN_CLAN");
    }
    // Searched here because find() returns a const pointer and the clan is about to be changed.
    const auto it =
        std::find_if(_clans.begin(), _clans.end(), [&](const Clan& c) { return c.id == *id; });
    if (it == _clans.end()) {
        return reply("CLAN_NOT_FOUND");
    }
    // Only members count towards the limit, not waiting requests, so action() tests it again when
    // a request is accepted.
    if (it->members.size() >= kMemberLimit) {
        return reply("CLAN_IS_FULL");
    }
    if (it->permission == 2) {
        it->pending.push_back({player, *rooster, kPlainMember, 1, 0});
    } else {
        // Pushed before the newcomer is added, so the message reaches the earlier members and the
        // newcomer learns of it from the reply.
        pushToMembers(*it, 7, memberContent(player));
        it->members.push_back({player, *rooster, kPlainMember, 1, 0});
    }
    // The record is built after the change: its "UserStats" is 3 for a request that now waits and
    // 2 for a player who got in at once.
    return okWith(record(*it, player));
}

// Serves members and applicants alike: for a player on the pending list it withdraws the request,
// and no one is told.
std::string LegacyClanStore::leave(const std::string& player) {
    Clan* clan = clanOf(player);
    if (!clan) {
        return reply("NOT_IN_CLAN");
    }
    const auto is = [&](const Member& m) { return m.player == player; };
    std::erase_if(clan->pending, is);
    const auto member = std::find_if(clan->members.begin(), clan->members.end(), is);
    if (member != clan->members.end()) {
        const bool led = member->role == kLeader;
        clan->members.erase(member);
        // The first remaining member takes over whatever its role. With leader A, plain member B
        // and co-leader C in that order, B leads once A has left.
        if (led && !clan->members.empty()) {
            clan->members.front().role = kLeader;
        }
        // After the erase, so the message goes only to those who stay.
        pushToMembers(*clan, 5, memberContent(player));
    }
    // A clan without members is removed together with any requests still waiting in it. The id is
    // copied into the lambda because clan points into _clans, whose elements erase_if moves while
    // it runs.
    if (clan->members.empty()) {
        std::erase_if(_clans, [id = clan->id](const Clan& c) { return c.id == id; });
    }
    return okWith("{}");
}

// A leader or co-leader acts on another rooster: 1 accepts and 2 rejects a request, 3 removes a
// member, 4 hands over the lead, 5 makes a co-leader, 6 makes a plain member. Actions 1 and 2 look
// the rooster up among the requests, the others among the members.
std::string LegacyClanStore::action(const rapidjson::Value& body, const std::string& player) {
    const auto rooster = number(body, "RoosterId", 1, INT64_MAX);
    const auto act = number(body, "Action", 1, 6);
    if (!rooster || !act) {
        return reply("BAD_REQUEST");
    }
    Clan* clan = clanOf(player);
    const auto self = clan ? std::find_if(clan->members.begin(), clan->members.end(),
                                          [&](const Member& m) { return m.player == player; })
                           : std::vector<Member>::iterator();
    // The order of the tests matters: without a clan, self is an empty iterator that must not be
    // compared with the end of any list.
    if (!clan || self == clan->members.end() || self->role == kPlainMember) {
        return reply("ACCESS_DENIED");
    }
    const int actorRole = self->role;
    const auto byRooster = [&](const Member& m) { return m.rooster == *rooster; };
    // 1 and 2 answer a join request.
    if (*act <= 2) {
        const auto request = std::find_if(clan->pending.begin(), clan->pending.end(), byRooster);
        if (request == clan->pending.end()) {
            return reply("NOT_FOUND");
        }
        // Only accepting needs room, so a full clan can still reject requests.
        if (*act == 1 && clan->members.size() >= kMemberLimit) {
            return reply("CLAN_IS_FULL");
        }
        // Copied first, as the erase invalidates the iterator and the entry is still needed for
        // the member list and the messages.
        const Member joined = *request;
        clan->pending.erase(request);
        if (*act == 1) {
            // Again before the newcomer is added: the existing members get type 4, and the
            // newcomer gets its own message of type 2 instead.
            pushToMembers(*clan, 4, memberContent(joined.player));
            clan->members.push_back(joined);
            _pushes.push_back({joined.player, socketMessage(2, "")});
        }
        return okWith("{}");
    }
    const auto target = std::find_if(clan->members.begin(), clan->members.end(), byRooster);
    // Acting on oneself is refused, so a leader cannot remove or demote itself; it gives up the
    // lead through action 4 or by leaving.
    if (target == clan->members.end() || target->player == player) {
        return reply("NOT_FOUND");
    }
    // A co-leader may only kick or promote plain members; the rest is the leader's.
    if (actorRole == kCoLeader && (target->role != kPlainMember || (*act != 3 && *act != 5))) {
        return reply("ACCESS_DENIED");
    }
    switch (*act) {
        case 3: {
            // Taken before the erase, after which target is no longer valid. The removed player is
            // then out of the member list, so pushToMembers() cannot reach it and it needs a push
            // of its own.
            const std::string removed = target->player;
            clan->members.erase(target);
            _pushes.push_back({removed, socketMessage(5, memberContent(removed))});
            pushToMembers(*clan, 5, memberContent(removed));
            break;
        }
        case 4:
            // Only the leader gets this far with action 4, and it steps down to co-leader in the
            // same step, so the clan does not end up with two leaders.
            target->role = kLeader;
            std::find_if(clan->members.begin(), clan->members.end(),
                         [&](const Member& m) { return m.player == player; })
                ->role = kCoLeader;
            break;
        case 5:
            target->role = kCoLeader;
            break;
        // Only action 6 arrives here: 1 and 2 have returned above, and number() refuses anything
        // over 6.
        default:
            target->role = kPlainMember;
            break;
    }
    return okWith("{}");
}

// --- War ------------------------------------------------------------------------------------

namespace {

int64_t processNow() {
    return static_cast<int64_t>(std::time(nullptr));
}

// Derives the fighter from its id and level with integer division: level 64 gives 114 hit points,
// charisma 21, strength 29 and agility 22, and id 9100000001 gives race 2. opponentRooster()
// repeats these formulas, so change both together or the war map and the fight screens will
// disagree.
void writeWarRooster(Writer& writer, int64_t id, int level, int fights) {
    writer.StartObject();
    writer.Key("Id");
    writer.Int64(id);
    writer.Key("Name");
    writer.String(("Rooster " + std::to_string(id % 1000)).c_str());
    for (const auto& [key, value] :
         {std::pair{"FightCount", fights}, std::pair{"Level", level},
          std::pair{"HitPoint", 50 + level}, std::pair{"Charisma", 5 + level / 4},
          std::pair{"Strength", 8 + level / 3}, std::pair{"Agility", 6 + level / 4},
          std::pair{"Race", static_cast<int>(id % 5) + 1}}) {
        writer.Key(key);
        writer.Int(value);
    }
    writer.EndObject();
}

}  // namespace

// 3 while the clan is at war, up to and including the second warEnd, else 1. The opponent's id
// stays set after a war, so it is the clock that ends it and not a reset of the fields. A clock
// set in _now replaces the system time.
int LegacyClanStore::warStatus(const Clan& clan) const {
    const int64_t now = _now ? _now() : processNow();
    return clan.opponent != 0 && now <= clan.warEnd ? 3 : 1;
}

// Needs a leader or co-leader among the members; a pending player finds the clan through clanOf()
// but fails this test.
std::string LegacyClanStore::startWar(const std::string& player) {
    Clan* clan = clanOf(player);
    const auto leads = [&](const Member& m) {
        return m.player == player && (m.role == kLeader || m.role == kCoLeader);
    };
    if (!clan || std::none_of(clan->members.begin(), clan->members.end(), leads)) {
        return reply("ACCESS_DENIED");
    }
    const int64_t now = _now ? _now() : processNow();
    // The clan must be out of its war and past the cooldown that follows; a start in the very
    // second of coolDown is allowed.
    if (warStatus(*clan) != 1 || now < clan->coolDown) {
        return reply("CLAN_WAR_NOT_ALLOWED");
    }
    // The first other clan that is not at war is the opponent, matched at once.
    const auto free = std::find_if(_clans.begin(), _clans.end(), [&](const Clan& other) {
        return other.id != clan->id && warStatus(other) == 1;
    });
    if (free == _clans.end()) {
        return reply("CLAN_WAR_NO_OPPONENT");
    }
    // Both clans get the same times and each other's id, so either side can be asked about the
    // war. Clearing the fights resets the attack and defeat counts, and a fight still open from an
    // earlier war can no longer be committed.
    for (Clan* side : {clan, &*free}) {
        side->opponent = side == clan ? free->id : clan->id;
        side->warStart = now;
        side->warEnd = now + kWarSeconds;
        side->coolDown = side->warEnd + kCoolDownSeconds;
        side->fights.clear();
        pushToMembers(*side, 3,
                      R"({"startDate":)" + std::to_string(side->warStart) + R"(,"endDate":)" +
                          std::to_string(side->warEnd) + "}");
    }
    return okWith("{}");
}

// The war shown is that of the session's player; of the path only the form counts, exactly one
// number. "FirstClan" is the player's own clan, so the two sides swap places for a viewer from the
// other clan.
std::string LegacyClanStore::warMap(const std::string& extraPath, const std::string& player) {
    const auto numbers = pathNumbers(extraPath);
    const Clan* clan = clanOf(player);
    // find() gives null when the opponent's clan has been removed after its last member left; the
    // map is then refused although the war's time still runs.
    const Clan* opponent = clan ? find(clan->opponent) : nullptr;
    if (!numbers || numbers->size() != 1 || !clan || !opponent || warStatus(*clan) != 3) {
        return reply("CLAN_WAR_NOT_FOUND");
    }
    rapidjson::StringBuffer out;
    Writer writer(out);
    writer.StartObject();
    for (const auto& [key, side] : {std::pair{"FirstClan", clan}, std::pair{"SecondClan", opponent}}) {
        writer.Key(key);
        writer.StartObject();
        writer.Key("Name");
        writer.String(side->name.c_str());
        writer.Key("Icon");
        writer.Int(side->icon);
        writer.Key("Level");
        writer.Int(1);
        writer.Key("Roosters");
        writer.StartArray();
        for (const Member& m : side->members) {
            writeWarRooster(writer, m.rooster, m.level, fightsOf(*side, m.rooster));
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.Key("Activities");
    writer.StartArray();
    // Each clan stores only the attacks its own members made, so the full list needs both sides.
    // Fights still under way are included, marked by "IsCommited".
    for (const Clan* side : {clan, opponent}) {
        for (const WarFight& fight : side->fights) {
            writer.StartObject();
            writer.Key("FirstRoosterId");
            writer.Int64(fight.attacker);
            writer.Key("SecondRoosterId");
            writer.Int64(fight.defender);
            writer.Key("Achivement");
            writer.Bool(fight.won);
            writer.Key("IsCommited");
            writer.Bool(fight.committed);
            writer.EndObject();
        }
    }
    writer.EndArray();
    for (const auto& [key, value] :
         {std::pair{"TimeToStartWar", clan->warStart}, std::pair{"TimeToEndWar", clan->warEnd}}) {
        writer.Key(key);
        writer.Int64(value);
    }
    writer.Key("GoldRewardUnit");
    writer.Int(10);
    writer.Key("GemRewardUnit");
    writer.Int(1);
    writer.EndObject();
    return okWith(out.GetString());
}

std::string LegacyClanStore::opponentRooster(const std::string& extraPath,
                                             const std::string& player) {
    const auto numbers = pathNumbers(extraPath);
    const Clan* clan = clanOf(player);
    const Clan* opponent = clan ? find(clan->opponent) : nullptr;
    // A non-null opponent implies a clan, so the test for it also protects the dereference in
    // warStatus(*clan).
    if (!numbers || numbers->size() != 1 || !opponent || warStatus(*clan) != 3) {
        return reply("CLAN_WAR_NOT_FOUND");
    }
    const auto member = std::find_if(opponent->members.begin(), opponent->members.end(),
                                     [&](const Member& m) { return m.rooster == numbers->front(); });
    if (member == opponent->members.end()) {
        return reply("ROOSTER_NOT_FOUND");
    }
    // The rooster as the fight screens read an opponent.
    const int level = member->level;
    // Here the stats stand in the order hit points, strength, charisma, agility, unlike in the war
    // map: level 64 gives [114,29,21,22].
    return okWith(R"({"roosterRace":)" + std::to_string(member->rooster % 5 + 1) + R"(,"id":)" +
                  std::to_string(member->rooster) + R"(,"name":"Rooster )" +
                  std::to_string(member->rooster % 1000) + R"(","levelInfo":[)" +
                  std::to_string(level) + R"(,0],"stats":[)" + std::to_string(50 + level) + "," +
                  std::to_string(8 + level / 3) + "," + std::to_string(5 + level / 4) + "," +
                  std::to_string(6 + level / 4) + R"(],"equipment":[0,0,0,0,0,0]})");
}

// Counts fights from the moment they begin, so one that is never committed still uses up an
// attack.
int LegacyClanStore::fightsOf(const Clan& clan, int64_t rooster) {
    return static_cast<int>(
        std::count_if(clan.fights.begin(), clan.fights.end(),
                      [&](const WarFight& f) { return f.attacker == rooster; }));
}

// Counts lost defences of a rooster. Only wins matter, so an attack that fails or is still open
// does not bring it closer to the limit of three.
int LegacyClanStore::beatenCount(const Clan& attackers, int64_t rooster) {
    return static_cast<int>(
        std::count_if(attackers.fights.begin(), attackers.fights.end(),
                      [&](const WarFight& f) { return f.defender == rooster && f.won; }));
}

// Opens a war fight after checking the body, the war, the two roosters and the limits in that
// order; the first failure decides the reply.
std::string LegacyClanStore::beginFight(const rapidjson::Value& body, const std::string& player) {
    const auto attacker = number(body, "AggressiveRoosterId", 1, INT64_MAX);
    const auto defender = number(body, "OpponentRoosterId", 1, INT64_MAX);
    if (!attacker || !defender) {
        return reply("BAD_REQUEST");
    }
    Clan* clan = clanOf(player);
    const auto mine = clan ? std::find_if(clan->members.begin(), clan->members.end(),
                                          [&](const Member& m) { return m.player == player; })
                           : std::vector<Member>::iterator();
    if (!clan || mine == clan->members.end() || warStatus(*clan) != 3) {
        return reply("CLAN_WAR_NOT_FOUND");
    }
    const Clan* opponent = find(clan->opponent);
    // The defender must be a current member of the opposing clan; one that has left or was removed
    // can no longer be attacked.
    const bool target =
        opponent && std::any_of(opponent->members.begin(), opponent->members.end(),
                                [&](const Member& m) { return m.rooster == *defender; });
    // The player attacks with the rooster it is in the clan with.
    if (mine->rooster != *attacker || !target) {
        return reply("ROOSTER_NOT_FOUND");
    }
    // The same rules, in the same order, as the war list's.
    if (beatenCount(*clan, *defender) >= 3) {
        return reply("CLAN_WAR_ATTACK_DEAD");
    }
    if (fightsOf(*clan, *attacker) >= 3) {
        return reply("CLAN_WAR_NO_ATTACK");
    }
    const int64_t fightId = _nextFightId++;
    // Recorded at the start and not at the commit, so the attack counts at once and commitFight()
    // has an entry to complete.
    clan->fights.push_back({fightId, player, *attacker, *defender});
    // The fight's reply, as the pre-fight screen reads it: both roosters are those it shows.
    return R"({"msg":"OK","data":{"fightId":)" + std::to_string(fightId) + "}}";
}

// Stores the result of a fight opened by beginFight(); false means that nothing was changed. No
// clock is read here, so a fight begun during the war can still be committed after warEnd, until
// the clan's next war clears the list.
bool LegacyClanStore::commitFight(const rapidjson::Value& body, const std::string& player) {
    const auto fightId = number(body, "fightId", 1, INT64_MAX);
    const auto winner = body.IsObject() ? body.FindMember("winner") : body.MemberEnd();
    Clan* clan = clanOf(player);
    if (!fightId || !clan || winner == body.MemberEnd() || !winner->value.IsBool()) {
        return false;
    }
    for (WarFight& fight : clan->fights) {
        // The id alone is not enough: the fight must belong to this player and still be open, so a
        // repeated commit returns false and cannot overwrite the first result.
        if (fight.fightId == *fightId && fight.player == player && !fight.committed) {
            fight.committed = true;
            fight.won = winner->value.GetBool();
            return true;
        }
    }
    return false;
}

}  // namespace devserver
