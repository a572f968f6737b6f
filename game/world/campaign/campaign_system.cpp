/*
 * Builds the campaign tree of worlds, districts and levels from a server reply or from the cache
 * file, and works out from it which level is played next. Two ways of addressing a level run side
 * by side: indices into the nested lists, held in position, and level ids, which key the progress
 * flags and currentLevelId. The login reply first gives the last passed level, init then fills the
 * tree, and only after that can updateCurrentCampaignProgress turn the id into a position. From
 * there goToNextLevel moves position and id together, while the lock and objective queries read
 * the tree and the progress map without changing them.
 */
#include "game/world/campaign/campaign_system.h"

#include <bitset>
#include <stdexcept>

#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/crypto_helper.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/roosters/json_reading.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// What a missing tag reads as; never equals a digest.
constexpr const char* kMissingTag = "placeholder";
// Sets the width of a level's flags: addCampaignProgress reads this many booleans,
// getObjectiveDone refuses indices from 3 up, and the total counts only these low bits.
constexpr int kObjectiveCount = 3;

// The instance sits in a function-local static, so the slot exists from its first use. After
// destroyInstance empties it, the next getInstance builds a fresh, blank system.
std::unique_ptr<CampaignSystem>& campaignSystemInstanceSlot() {
    static std::unique_ptr<CampaignSystem> instance;
    return instance;
}

engine::KeyValueStore* store() {
    return engine::KeyValueStore::getInstance();
}

// Callers index position[0] to position[2] directly, and position can be empty after purge or when
// an id is not found, so this check has to come first.
bool holdsThree(const std::vector<int>& position) {
    return position.size() >= 3;
}

}  // namespace

CampaignSystem* CampaignSystem::getInstance() {
    auto& instance = campaignSystemInstanceSlot();
    if (!instance) {
        instance.reset(new CampaignSystem());
    }
    return instance.get();
}

void CampaignSystem::destroyInstance() {
    campaignSystemInstanceSlot().reset();
}

void CampaignSystem::initCampaignProgress(const Json& loginData) {
    if (!loginData.IsObject() || !loginData.HasMember("campProgress")) {
        return;
    }
    // A value of 0 is not a level id, so updateCurrentCampaignProgress then starts at the first
    // level. The id stored here is the last passed level, not yet the one to play.
    currentLevelId = ParserHelper::tryGetValueByKey<int>(loginData, "campProgress").value_or(0);
}

bool CampaignSystem::init(const Json& data) {
    // Serial numbers start again at 1 for this load. The reset stands before both the reply path
    // and the cache path, since either one may build the levels anew.
    levelCount = 0;
    if (!data.IsObject()) {
        return false;
    }
    // An empty list or null is no progress yet; any other value that is not an object refuses
    // the reply.
    if (const Json* progress = ParserHelper::findMember(data, "campaignProgress")) {
        const bool none = progress->IsNull() || (progress->IsArray() && progress->Empty());
        if (!none && !progress->IsObject()) {
            return false;
        }
        if (progress->IsObject()) {
            // The result is not used: an unreadable entry ends the merge, but the campaign data
            // below is still loaded.
            loadProgressFromJson(*progress);
        }
    }
    if (!data.HasMember("world")) {
        return loadFromCache();
    }
    return readsWithoutError([&] {
        const Json& world = ParserHelper::getObject(data["world"]);
        // The version is read before the old worlds are cleared, so a throw here leaves them in
        // place. In the same way, a throw while loading the worlds skips cacheData, and the cache
        // file is not overwritten.
        const auto version = ParserHelper::getValueByKey<std::string>(world, "version");
        worlds.clear();
        loadBaseDataFromJson(world);
        cacheData(world, version);
    });
}

bool CampaignSystem::loadProgressFromJson(const Json& object) {
    if (!object.IsObject()) {
        return false;
    }
    for (const auto& member : object.GetObject()) {
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        // The key is converted inside the guarded call too, so a throw from the conversion ends
        // the merge just as a bad value does.
        const bool merged =
            readsWithoutError([&] { addCampaignProgress(campaignKeyNumber(key), member.value); });
        if (!merged) {
            return false;
        }
    }
    return true;
}

// Packs the booleans into bits: [true, false, true] gives 1 | 4 = 5. The result replaces the
// level's earlier flags instead of adding to them, and it is stored only after the loop, so a
// throw on a bad item leaves the old flags as they were.
void CampaignSystem::addCampaignProgress(int levelId, const Json& value) {
    int flags = 0;
    if (value.IsArray()) {
        for (unsigned i = 0; i < kObjectiveCount; ++i) {
            if (ParserHelper::getArrayItem<bool>(value, i)) {
                flags |= 1 << i;
            }
        }
    }
    progress[levelId] = flags;
}

// Worlds are appended in the order of the JSON members, and that order defines the world index
// used in position. A dropped world takes no slot, so those after it move up by one. Callers clear
// the list first, or the new worlds would follow the old ones.
void CampaignSystem::loadBaseDataFromJson(const Json& object) {
    const Json& all = ParserHelper::getObject(ParserHelper::getMember(object, "worlds"));
    for (const auto& member : all.GetObject()) {
        auto world = std::make_unique<CampaignWorldData>();
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        if (world->init(member.value, key)) {
            worlds.push_back(std::move(world));
        }
    }
}

// Steps from the last passed level to the one after it. The positionReady guard matters because
// currentLevelId has already moved on by the end: a second run would take the new level for a
// passed one and skip it. On the campaign's last level there is no step, only campaignFinished is
// set. An id found in no world leaves position empty.
void CampaignSystem::updateCurrentCampaignProgress() {
    if (positionReady) {
        return;
    }
    position.clear();
    if (isLevelId(currentLevelId)) {
        position = getLevelIndexAddressById(currentLevelId);
        shipArrived = true;
        if (const CampaignBaseData* last = getLastLevelsOfAll()) {
            if (last->getId() == currentLevelId) {
                campaignFinished = true;
            } else {
                goToNextLevel();
            }
        }
    } else {
        position = {0, 0, 0};
        if (const CampaignBaseData* first = getLevelDataByIndex(0, 0, 0)) {
            currentLevelId = first->getId();
        }
    }
    positionReady = true;
}

std::vector<int> CampaignSystem::goToNextLevel() {
    if (!holdsThree(position)) {
        return position;
    }
    // These are references into position, so the steps below change the member itself. With five
    // levels in a district and another district after it, {0, 1, 3} goes to {0, 1, 4} and then to
    // {0, 2, 0}. At the very end no branch applies and the position stays.
    int& w = position[0];
    int& d = position[1];
    int& l = position[2];
    if (w < 0 || static_cast<size_t>(w) >= worlds.size() || !worlds[w]) {
        return position;
    }
    const CampaignWorldData& world = *worlds[w];
    const CampaignDistrictData* district = world.getDistrictDataByIndex(d);
    if (district && !district->isLevelsFinished(l + 1)) {
        ++l;
    } else if (!world.isDistricstsFinished(d + 1)) {
        ++d;
        l = 0;
    } else if (static_cast<size_t>(w) + 1 < worlds.size()) {
        ++w;
        d = 0;
        l = 0;
    }
    // Keeps the id in step with the indices; when no level sits at the new position, the former id
    // stays.
    if (const CampaignBaseData* level = getLevelDataByIndex(w, d, l)) {
        currentLevelId = level->getId();
    }
    return position;
}

// Last means last in list order, not the highest id. Only the final world and its final district
// are looked at: if either is missing or empty the answer is null, with no search further back.
const CampaignBaseData* CampaignSystem::getLastLevelsOfAll() const {
    if (worlds.empty() || !worlds.back()) {
        return nullptr;
    }
    const auto& districts = worlds.back()->getAllDistricts();
    if (districts.empty() || !districts.back()) {
        return nullptr;
    }
    const auto& levels = districts.back()->getAllLevels();
    return levels.empty() ? nullptr : levels.back().get();
}

bool CampaignSystem::getLastLevelFinished() {
    const CampaignBaseData* last = getLastLevelsOfAll();
    if (last && last->getId() == currentLevelId) {
        campaignFinished = true;
        return true;
    }
    return false;
}

// Null entries are skipped but still counted, so the returned indices fit getLevelDataByIndex
// directly.
std::vector<int> CampaignSystem::getLevelIndexAddressById(int id) const {
    for (size_t w = 0; w < worlds.size(); ++w) {
        if (!worlds[w]) {
            continue;
        }
        const auto& districts = worlds[w]->getAllDistricts();
        for (size_t d = 0; d < districts.size(); ++d) {
            if (!districts[d]) {
                continue;
            }
            const auto& levels = districts[d]->getAllLevels();
            for (size_t l = 0; l < levels.size(); ++l) {
                if (levels[l] && levels[l]->getId() == id) {
                    return {static_cast<int>(w), static_cast<int>(d), static_cast<int>(l)};
                }
            }
        }
    }
    return {};
}

const CampaignBaseData* CampaignSystem::getLevelDataByIndex(int world, int district,
                                                            int level) const {
    if (world < 0 || static_cast<size_t>(world) >= worlds.size() || !worlds[world]) {
        return nullptr;
    }
    return worlds[world]->getLevelDataByIndex(district, level);
}

const CampaignBaseData* CampaignSystem::getLevelDataById(int id) const {
    for (const auto& world : worlds) {
        if (const CampaignBaseData* level = world ? world->getLevelDataById(id) : nullptr) {
            return level;
        }
    }
    return nullptr;
}

const CampaignBaseData* CampaignSystem::getCurrentLevelData() const {
    if (!isLevelId(currentLevelId) || !holdsThree(position)) {
        return nullptr;
    }
    return getLevelDataByIndex(position[0], position[1], position[2]);
}

// The shift binds tighter than the mask, so the wanted bit is moved down and then tested. With
// flags 5, objective 0 gives 1, objective 1 gives 5 >> 1 = 2 and so 0, and objective 2 gives 1.
// The range check runs before the shift, and a level without an entry counts as not done.
bool CampaignSystem::getObjectiveDone(int levelId, int objective) const {
    const auto it = progress.find(levelId);
    return it != progress.end() && objective >= 0 && objective < kObjectiveCount &&
           (it->second >> objective & 1) != 0;
}

// Adds up the set bits of the stored levels: flags 7 and 1 give 3 + 1 = 4.
int CampaignSystem::getTotalNumberOfPassedObjectives() const {
    int total = 0;
    for (const auto& [id, flags] : progress) {
        total +=
            static_cast<int>(std::bitset<kObjectiveCount>(static_cast<unsigned>(flags)).count());
    }
    return total;
}

bool CampaignSystem::getLevelIsLockedById(int worldId, int districtId, int levelId) const {
    if (worldId == 1 && districtId == 1 && levelId == 1) {
        return false;
    }
    for (const auto& world : worlds) {
        if (!world || world->getId() != worldId) {
            continue;
        }
        const CampaignDistrictData* district = world->getDistrictDataById(districtId);
        if (!district) {
            return true;
        }
        // Walks the district in list order and stops at whichever comes first: the wanted level
        // (open) or a level whose first objective is not done (locked). With levels 11, 12, 13 and
        // only 11 done, 12 is open, but the walk for 13 stops at 12. The wanted level's own flags
        // play no part.
        for (const auto& level : district->getAllLevels()) {
            if (!level) {
                continue;
            }
            if (level->getId() == levelId) {
                return false;
            }
            if (!getObjectiveDone(level->getId(), 0)) {
                return true;
            }
        }
        // The whole district was walked without meeting the id, so the level does not belong to
        // it.
        return true;
    }
    return true;
}

// A district takes the lock state of its first level; an unknown district, or one without a first
// level, is locked.
bool CampaignSystem::getDistrictIsLockedById(int worldId, int districtId) const {
    for (const auto& world : worlds) {
        if (!world || world->getId() != worldId) {
            continue;
        }
        const CampaignDistrictData* district = world->getDistrictDataById(districtId);
        const CampaignBaseData* first = district ? district->getLevelDataByIndex(0) : nullptr;
        return !first || getLevelIsLockedById(worldId, districtId, first->getId());
    }
    return true;
}

// Hands the question down to the world's first district, which in turn asks about its first level.
bool CampaignSystem::getWorldIsLockedById(int worldId) const {
    for (const auto& world : worlds) {
        if (!world || world->getId() != worldId) {
            continue;
        }
        const CampaignDistrictData* first = world->getDistrictDataByIndex(0);
        return !first || getDistrictIsLockedById(worldId, first->getId());
    }
    return true;
}

bool CampaignSystem::getDistrictIsPassedbyId(int worldId, int districtId) const {
    for (const auto& world : worlds) {
        if (!world || world->getId() != worldId) {
            continue;
        }
        const CampaignDistrictData* district = world->getDistrictDataById(districtId);
        if (!district) {
            return false;
        }
        // One level with an entry in progress is enough, whatever its flags: an entry of 0 counts
        // too.
        for (const auto& level : district->getAllLevels()) {
            if (level && progress.count(level->getId())) {
                return true;
            }
        }
        return false;
    }
    return false;
}

std::vector<int> CampaignSystem::getAllWorldDistrictIdsById(int worldId) const {
    for (size_t w = 0; w < worlds.size(); ++w) {
        if (worlds[w] && worlds[w]->getId() == worldId) {
            return getAllWorldDistrictIdsByIndex(static_cast<int>(w));
        }
    }
    return {};
}

std::vector<int> CampaignSystem::getAllWorldDistrictIdsByIndex(int worldIndex) const {
    std::vector<int> ids;
    if (worldIndex < 0 || static_cast<size_t>(worldIndex) >= worlds.size() || !worlds[worldIndex]) {
        return ids;
    }
    for (const auto& district : worlds[worldIndex]->getAllDistricts()) {
        if (district) {
            ids.push_back(district->getId());
        }
    }
    return ids;
}

// Works on memory only: the cache file and its stored version and tag remain, so a later init can
// still load the worlds from them. Clearing positionReady lets the next login compute its own
// position.
void CampaignSystem::purge() {
    worlds.clear();
    progress.clear();
    shipArrived = false;
    campaignFinished = false;
    positionReady = false;
    advancePending = false;
    tutorialShown = false;
    hintStage = 0;
    position.clear();
    currentLevelId = -1;
    levelCount = 0;
}

std::string CampaignSystem::cachePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kCacheFileName;
}

void CampaignSystem::cacheData(const Json& world, const std::string& version) {
    // A world the writer refuses (a number read as infinity) is not cached.
    const std::optional<std::string> written = ParserHelper::compactText(world);
    // The file is written before the version and tag. If that fails, resetCache stores the
    // no-version mark, so the stored version does not describe data that was never written.
    if (!written || !GameHelpers::writeToFileInPath(cachePath(), *written)) {
        resetCache();
        return;
    }
    store()->setStringForKey(kVersionKey, version);
    // The tag covers exactly the text put in the file, because loadFromCache hashes the file's
    // text as read. Without a digest the old tag is deleted, and the load then compares against
    // kMissingTag and refuses the file.
    if (const auto tag = getIntegrityHash(*written)) {
        store()->setStringForKey(kTagKey, *tag);
    } else {
        store()->deleteValueForKey(kTagKey);
    }
}

// The server address is part of the digest, so a cache written for one server does not match after
// a switch to another.
std::optional<std::string> CampaignSystem::getIntegrityHash(const std::string& text) const {
    std::string digest =
        CryptoHelper::md5Hex(GameOptions::getInstance()->getServerBaseAddress() + text +
                             BuildSettings::getInstance()->getCampaignCacheSalt());
    if (digest.empty()) {
        return std::nullopt;
    }
    return digest;
}

bool CampaignSystem::loadFromCache() {
    if (!GameHelpers::fileExist(cachePath())) {
        return false;
    }
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(cachePath());
    const auto tag = getIntegrityHash(text);
    if (!tag || *tag != store()->getStringForKey(kTagKey, kMissingTag)) {
        return false;
    }
    rapidjson::Document document;
    if (!ParserHelper::parseDocument(text, document)) {
        return false;
    }
    // The worlds in memory are given up only once the file has matched its tag and parsed; the
    // earlier returns leave them untouched.
    worlds.clear();
    if (!readsWithoutError([&] { loadBaseDataFromJson(document); })) {
        // Drops worlds appended before the read failed, so that no partial campaign stays behind.
        worlds.clear();
        resetCache();
        return false;
    }
    return true;
}

void CampaignSystem::resetCache() {
    if (GameHelpers::fileExist(cachePath())) {
        GameHelpers::removeFile(cachePath());
    }
    store()->setStringForKey(kVersionKey, kNoVersion);
}

}  // namespace Galdora
