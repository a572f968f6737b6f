/*
 * Turns a JSON array into a sorted list of patterns and hands out a pattern, or its movement, by
 * its place in that list.
 */
#include "game/fight/pattern/weapon_pattern_data.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/runtime/director.h"
#include "game/core/data/parser_helper.h"

namespace Galdora {

bool WeaponPatternData::initFromJson(const std::string& text) {
    // Cleared before parsing, so a text that fails to parse also drops the earlier list.
    _patterns.clear();
    rapidjson::Document document;
    if (!ParserHelper::parseDocument(text, document) || !document.IsArray()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (const rapidjson::Value& element : document.GetArray()) {
        PatternData pattern;
        if (pattern.initFromJson(element, visible)) {
            _patterns.push_back(std::move(pattern));
        }
    }
    // Delay 1 with duration 4 sorts after delay 3 with duration 1, as 5 is more than 4. The sort
    // is stable, so equal sums keep the order of the text and the indexes do not vary.
    std::stable_sort(_patterns.begin(), _patterns.end(),
                     [](const PatternData& a, const PatternData& b) {
                         return a.delay + a.duration < b.delay + b.duration;
                     });
    return !_patterns.empty();
}

const PatternData* WeaponPatternData::getPattern(int index) const {
    if (index < 0 || index >= getPatternsCount()) {
        return nullptr;
    }
    // Points into the vector, so it must not be kept across another initFromJson.
    return &_patterns[static_cast<size_t>(index)];
}

engine::FiniteTimeAction* WeaponPatternData::getAction(const PatternData::NodeCallback& onStart,
                                                       const PatternData::NodeCallback& onEnd,
                                                       int index, bool mirrored,
                                                       int speedLevel) const {
    const PatternData* pattern = getPattern(index);
    return pattern != nullptr ? pattern->getAction(onStart, onEnd, mirrored, speedLevel) : nullptr;
}

}  // namespace Galdora
