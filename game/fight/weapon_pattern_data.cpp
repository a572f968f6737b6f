/*
 * Parses a JSON text and keeps only its row count: [[1],[2]] gives 2, while a refused text keeps
 * the earlier count.
 */
#include "game/fight/weapon_pattern_data.h"

#include <rapidjson/document.h>

#include "game/core/data/parser_helper.h"

namespace Galdora {

bool WeaponPatternData::initFromJson(const std::string& text) {
    rapidjson::Document document;
    if (!ParserHelper::parseDocument(text, document) || !document.IsArray()) {
        return false;
    }
    _patternsCount = static_cast<int>(document.Size());
    return true;
}

}  // namespace Galdora
