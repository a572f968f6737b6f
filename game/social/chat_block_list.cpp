/*
 * Keeps a list of distinct ids in memory, in the order they were added, and mirrors it to a JSON
 * file in the given directory. load replaces the list with the file's ids, and add writes the
 * whole list out again after each new one.
 */
#include "game/social/chat_block_list.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/storage/file_utils.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

// The list is a handful of ids; a file far larger than that is not ours.
constexpr size_t kMaxFileBytes = 1u << 20;

}  // namespace

ChatBlockList::ChatBlockList(std::string directory) : _directory(std::move(directory)) {}

bool ChatBlockList::load() {
    // Cleared before anything can fail, so a false return leaves an empty list and not the ids of
    // an earlier load.
    _ids.clear();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (_directory.empty() || !files->isFileExist(path())) {
        return false;
    }
    rapidjson::Document document;
    if (!ParserHelper::parseDocument(files->getStringFromFile(path()), document, kMaxFileBytes)) {
        return false;
    }
    const rapidjson::Value* list = ParserHelper::findMember(document, kListKey);
    if (!list || !list->IsArray()) {
        return false;
    }
    for (const rapidjson::Value& element : list->GetArray()) {
        const std::optional<int64_t> id = OutsideNumber::integer(element);
        // An element that gives no integer or repeats an id is skipped without failing the load:
        // [5, 5, 7] becomes 5, 7.
        if (id && !contains(*id)) {
            _ids.push_back(*id);
        }
    }
    return true;
}

bool ChatBlockList::contains(int64_t id) const {
    return std::find(_ids.begin(), _ids.end(), id) != _ids.end();
}

// True means that the id was new, whether or not the file could be written.
bool ChatBlockList::add(int64_t id) {
    if (contains(id)) {
        return false;
    }
    _ids.push_back(id);
    save();
    return true;
}

bool ChatBlockList::save() const {
    if (_directory.empty()) {
        return false;
    }
    rapidjson::Document document(rapidjson::kObjectType);
    rapidjson::Value list(rapidjson::kArrayType);
    for (const int64_t id : _ids) {
        list.PushBack(id, document.GetAllocator());
    }
    // The key is referenced, not copied, and list is moved into the document, which leaves it
    // null.
    document.AddMember(rapidjson::StringRef(kListKey), list, document.GetAllocator());
    const std::optional<std::string> text = ParserHelper::compactText(document);
    return text && GameHelpers::writeToFileInPath(path(), *text);
}

}  // namespace Galdora
