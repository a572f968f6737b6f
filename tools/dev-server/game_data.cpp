/*
 * Loads the data folder's JSON documents once and builds the server's replies from them. Loading
 * checks the members that the reply methods index later, so those methods read them without
 * testing again. The loaded documents are shared and const: a method that has to alter one
 * deep-copies it into a fresh document with its own allocator and edits the copy. The replies then
 * go through envelope(), except the ad reply, which builds its own root because it carries an
 * extra member. Nothing is written back, so running values such as scores and prize counts come in
 * as arguments.
 */
#include "game_data.h"

#include <filesystem>

#include "json_text.h"
#include "text_codec.h"

namespace devserver {

namespace {

using rapidjson::Value;

// Null means failure. A file that parses but has, say, an array at its root is refused too,
// because the code after this looks members up by name, which RapidJSON permits on objects only.
std::shared_ptr<rapidjson::Document> loadObject(const std::string& path, std::string& error) {
    auto document = std::make_shared<rapidjson::Document>();
    if (!readJsonFile(path, *document, error)) {
        return nullptr;
    }
    if (!document->IsObject()) {
        error = path + " is not a JSON object";
        return nullptr;
    }
    return document;
}

// Sets `error` naming the first member of `keys` the object lacks.
bool requireMembers(const Value& object, const std::string& path,
                    const std::vector<RequiredMember>& keys, std::string& error) {
    if (auto missing = missingMember(object, keys)) {
        error = path + ": \"" + *missing + "\" is missing or of the wrong type";
        return false;
    }
    return true;
}

// The rooster object of the array with that "id"; null when there is none.
const Value* findRooster(const Value& roosters, int64_t id) {
    // The districts inside the campaign are not checked at load, so this value may be something
    // other than an array; that counts as not found.
    if (!roosters.IsArray()) {
        return nullptr;
    }
    for (const Value& rooster : roosters.GetArray()) {
        // The type test has to come before GetInt64, which asserts on any other type.
        if (rooster.IsObject() && rooster.HasMember("id") && rooster["id"].IsInt64() &&
            rooster["id"].GetInt64() == id) {
            // The pointer leads into the loaded document and is valid as long as that document
            // lives. clanBeginReply also relies on it being the array's own element.
            return &rooster;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<GameData> GameData::loadFromDirectory(const std::string& directory,
                                                    std::string& error) {
    const std::string baseInfoPath = directory + "/base_info.json";
    const std::string loginPath = directory + "/player_login.json";
    auto baseInfo = loadObject(baseInfoPath, error);
    // The order around `||` matters: a null document stops here with loadObject's error and is
    // never dereferenced.
    if (!baseInfo || !requireMembers(*baseInfo, baseInfoPath,
                                     {{"version", &Value::IsString},
                                      {"config", &Value::IsObject},
                                      {"armors", &Value::IsArray},
                                      {"weapons", &Value::IsArray},
                                      {"consumable", &Value::IsArray},
                                      {"packages", &Value::IsArray}},
                                     error)) {
        return std::nullopt;
    }
    auto login = loadObject(loginPath, error);
    if (!login || !requireMembers(*login, loginPath,
                                  {{"id", &Value::IsInt64},
                                   {"levelInfo", &Value::IsArray},
                                   {"roosters", &Value::IsArray}},
                                  error)) {
        return std::nullopt;
    }
    GameData data;
    const std::string campaignPath = directory + "/campaign.json";
    // An absent optional file leaves the pointer null, which the reply methods handle. A file that
    // exists but is broken fails the whole load.
    if (std::filesystem::exists(campaignPath)) {
        data._campaign = loadObject(campaignPath, error);
        if (!data._campaign ||
            !requireMembers(*data._campaign, campaignPath,
                            {{"version", &Value::IsString}, {"worlds", &Value::IsObject}}, error)) {
            return std::nullopt;
        }
    }
    const std::string campaignCommitPath = directory + "/fight_camp_commit.json";
    if (std::filesystem::exists(campaignCommitPath)) {
        data._campaignCommit = loadObject(campaignCommitPath, error);
        if (!data._campaignCommit) {
            return std::nullopt;
        }
    }
    auto replies = ReplyTable::loadFromDirectory(directory + "/replies", error);
    if (!replies) {
        return std::nullopt;
    }
    data._replies = std::move(*replies);
    // The version and the id are read before the moves below, which leave `baseInfo` and `login`
    // null.
    data._version = (*baseInfo)["version"].GetString();
    data._playerId = (*login)["id"].GetInt64();
    data._baseInfo = std::move(baseInfo);
    data._login = std::move(login);
    return data;
}

std::string GameData::baseInfoReply(const std::string& heldVersion,
                                    const std::string& socketUrl) const {
    if (heldVersion == _version) {
        // A pointer to a null Value writes "data":null. Passing no pointer would leave "data" out
        // altogether.
        const Value null;
        return envelope("OK", &null);
    }
    rapidjson::Document reply;
    reply.CopyFrom(*_baseInfo, reply.GetAllocator());
    if (!socketUrl.empty()) {
        Value& config = reply["config"];
        const std::string encoded = base64Encode(socketUrl);
        // AddMember does not look for an existing key, so the file's address is removed first;
        // otherwise the object would hold the key twice.
        config.RemoveMember("socketServerAddress");
        // The text is copied into the reply's allocator because `encoded` is gone by the time
        // envelope() runs.
        config.AddMember("socketServerAddress", Value(encoded.c_str(), reply.GetAllocator()),
                         reply.GetAllocator());
    }
    return envelope("OK", &reply);
}

std::string GameData::loginReply(const std::string& token, int64_t serverTime, int64_t playerId,
                                 int64_t clanId) const {
    rapidjson::Document reply;
    reply.CopyFrom(*_login, reply.GetAllocator());
    // The load check guarantees an integer "id", so it is overwritten in place. The three members
    // below may or may not be in the file, so they are removed and added anew.
    reply["id"].SetInt64(playerId);
    reply.RemoveMember("token");
    reply.RemoveMember("serverTime");
    reply.RemoveMember("clanId");
    reply.AddMember("clanId", Value(clanId), reply.GetAllocator());
    reply.AddMember("token", Value(token.c_str(), reply.GetAllocator()), reply.GetAllocator());
    reply.AddMember("serverTime", Value(static_cast<int64_t>(serverTime)), reply.GetAllocator());
    return envelope("OK", &reply);
}

// The wallet is worked out from the login file on each call, so the caller has to pass the running
// count of prizes. With a wallet of [10,500,1,2,3], a prize of 50 and 3 prizes granted,
// "walletChange" is [0,50,0,0,0] and "wallet" is [10,650,1,2,3]. Without a wallet array in the
// file both lists are empty.
std::string GameData::adVisitReply(int prize, int prizesGranted) const {
    // The wallet's order: gems, gold, then the three feathers.
    constexpr unsigned kGold = 1;
    rapidjson::Document reply(rapidjson::kObjectType);
    auto& allocator = reply.GetAllocator();
    Value change(rapidjson::kArrayType);
    Value wallet(rapidjson::kArrayType);
    const Value empty(rapidjson::kArrayType);
    const auto found = _login->FindMember("wallet");
    const Value& held =
        found != _login->MemberEnd() && found->value.IsArray() ? found->value : empty;
    for (unsigned i = 0; i < held.Size(); ++i) {
        const int64_t amount = held[i].IsInt64() ? held[i].GetInt64() : 0;
        // The prize is widened before the multiplication, so the product is computed in 64 bits.
        const int64_t granted = i == kGold ? int64_t{prize} * prizesGranted : 0;
        change.PushBack(i == kGold ? prize : 0, allocator);
        wallet.PushBack(Value(amount + granted), allocator);
    }
    Value data(rapidjson::kObjectType);
    data.AddMember("walletChange", change, allocator);
    data.AddMember("wallet", wallet, allocator);
    reply.AddMember("msg", "OK", allocator);
    // "Data" and "data" are two separate members that differ only in case.
    reply.AddMember("Data", prize, allocator);
    reply.AddMember("data", data, allocator);
    return jsonText(reply);
}

bool GameData::hasRooster(int64_t roosterId) const {
    return findRooster((*_login)["roosters"], roosterId) != nullptr;
}

std::optional<std::string> GameData::packageSku(int64_t packageId) const {
    for (const Value& package : (*_baseInfo)["packages"].GetArray()) {
        if (!package.IsObject()) {
            continue;
        }
        const auto id = package.FindMember("id");
        const auto sku = package.FindMember("sku");
        // A package that has the id but no usable "sku" is skipped rather than ending the search,
        // so a later entry with the same id can still match.
        if (id == package.MemberEnd() || !id->value.IsInt64() ||
            id->value.GetInt64() != packageId || sku == package.MemberEnd() ||
            !sku->value.IsArray() || sku->value.Empty() || !sku->value[0].IsString()) {
            continue;
        }
        return std::string(sku->value[0].GetString());
    }
    return std::nullopt;
}

namespace {

// The begin envelope of a fight against one rooster, without the clan totem.
std::string fightBeginReply(const Value& rooster, const Value& opponent, int64_t fightId) {
    rapidjson::Document data(rapidjson::kObjectType);
    auto& allocator = data.GetAllocator();
    // Both roosters are deep-copied into this document's allocator. AddMember moves its argument,
    // so the const originals cannot be handed over directly.
    data.AddMember("rooster", Value(rooster, allocator), allocator);
    data.AddMember("opponentRooster", Value(opponent, allocator), allocator);
    data.AddMember("fightId", Value(fightId), allocator);
    data.AddMember("hasTotem", false, allocator);
    return envelope("OK", &data);
}

}  // namespace

std::string GameData::campaignReply(const std::string& heldVersion) const {
    rapidjson::Document data(rapidjson::kObjectType);
    auto& allocator = data.GetAllocator();
    data.AddMember("campaignProgress", Value(rapidjson::kObjectType), allocator);
    // The campaign is sent only when the versions differ; a game that holds the current one gets
    // just the empty progress object.
    if (_campaign && heldVersion != (*_campaign)["version"].GetString()) {
        data.AddMember("world", Value(*_campaign, allocator), allocator);
    }
    return envelope("OK", &data);
}

std::optional<std::string> GameData::campaignBeginReply(int64_t roosterId, int64_t robotRoosterId,
                                                        int64_t fightId) const {
    const Value* rooster = findRooster((*_login)["roosters"], roosterId);
    const Value* robot = nullptr;
    if (_campaign) {
        for (const auto& world : (*_campaign)["worlds"].GetObject()) {
            if (!world.value.IsObject()) {
                continue;
            }
            for (const auto& district : world.value.GetObject()) {
                // The `!robot` test keeps the first match, so later districts cannot replace it
                // once a rooster is found.
                if (!robot && district.value.IsObject() && district.value.HasMember("roosters")) {
                    robot = findRooster(district.value["roosters"], robotRoosterId);
                }
            }
        }
    }
    if (!rooster || !robot) {
        return std::nullopt;
    }
    return fightBeginReply(*rooster, *robot, fightId);
}

std::optional<std::string> GameData::clanBeginReply(int64_t roosterId, int64_t fightId) const {
    const Value& roosters = (*_login)["roosters"];
    const Value* rooster = findRooster(roosters, roosterId);
    if (!rooster) {
        return std::nullopt;
    }
    // The war opponent fights with another of the data's roosters (every player has them).
    const Value* opponent = rooster;
    // The comparison is by address, which works because `rooster` points into this same array.
    // With roosters 5 and 6, asking for 5 gives opponent 6 and asking for 6 gives opponent 5. With
    // a single rooster the opponent is that rooster itself.
    for (const Value& other : roosters.GetArray()) {
        if (&other != rooster) {
            opponent = &other;
            break;
        }
    }
    return fightBeginReply(*rooster, *opponent, fightId);
}

std::optional<std::string> GameData::onlineBeginReply(
    int64_t fightId, std::pair<int64_t, int64_t> ownTeam,
    std::pair<int64_t, int64_t> opponentTeam) const {
    rapidjson::Document data(rapidjson::kObjectType);
    auto& allocator = data.GetAllocator();
    data.AddMember("fightId", Value(fightId), allocator);
    const std::pair<const char*, int64_t> members[] = {
        {"firstRooster", ownTeam.first},
        {"secondRooster", ownTeam.second},
        {"opponentFirstRooster", opponentTeam.first},
        {"opponentSecondRooster", opponentTeam.second},
    };
    for (const auto& [name, id] : members) {
        const Value* rooster = findRooster((*_login)["roosters"], id);
        if (!rooster) {
            // One unknown id drops the whole reply, including the roosters already added.
            return std::nullopt;
        }
        // StringRef stores the name without copying it. That is allowed here because the names are
        // string literals, which outlive the document.
        data.AddMember(rapidjson::StringRef(name), Value(*rooster, allocator), allocator);
    }
    return envelope("OK", &data);
}

std::string GameData::campaignCommitReply() const {
    const Value empty(rapidjson::kObjectType);
    return envelope("OK", _campaignCommit ? _campaignCommit.get() : &empty);
}

std::string GameData::clanCommitReply(int memberScore, int scoreWon) const {
    rapidjson::Document data(rapidjson::kObjectType);
    auto& allocator = data.GetAllocator();
    // The copy is what gets edited below; the stored commit stays as loaded, since
    // campaignCommitReply sends it unchanged.
    if (_campaignCommit && _campaignCommit->IsObject()) {
        data.CopyFrom(*_campaignCommit, allocator);
    }
    data.RemoveMember("next");
    data.RemoveMember("clanMemberScore");
    data.RemoveMember("hasTotem");
    Value score(rapidjson::kArrayType);
    // With a member score of 120 of which this fight won 30, the list is [120,30].
    score.PushBack(memberScore, allocator).PushBack(scoreWon, allocator);
    data.AddMember("clanMemberScore", score, allocator);
    data.AddMember("hasTotem", false, allocator);
    return envelope("OK", &data);
}

std::string envelope(const std::string& msg, const rapidjson::Value* data) {
    rapidjson::Document root(rapidjson::kObjectType);
    root.AddMember("msg", Value(msg.c_str(), root.GetAllocator()), root.GetAllocator());
    // This tests the pointer, not the JSON value: a null pointer omits "data", while a pointer to
    // a JSON null still writes it.
    if (data) {
        root.AddMember("data", Value(*data, root.GetAllocator()), root.GetAllocator());
    }
    return jsonText(root);
}

}  // namespace devserver
