/*
 * Turns atlas text into an immutable region list. SkeletonAtlas::parse does the work line by line,
 * and load only reads the file for it.
 */
#include "engine/media/skeleton_atlas.h"

#include <algorithm>

#include "engine/media/read_text_file.h"

namespace engine {

namespace {
constexpr size_t kMaxAtlasBytes = 4 * 1024 * 1024;

std::string_view trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}
}  // namespace

std::shared_ptr<const SkeletonAtlas> SkeletonAtlas::load(const std::string& path) {
    std::optional<std::string> text = readTextFile(path, kMaxAtlasBytes);
    if (!text) {
        return nullptr;
    }
    return parse(*text, path);
}

std::shared_ptr<const SkeletonAtlas> SkeletonAtlas::parse(std::string_view text, std::string path) {
    auto atlas = std::make_shared<SkeletonAtlas>();
    atlas->_path = std::move(path);
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = trim(text.substr(0, end));
        // The last line may lack a newline, so the step is capped: for "body", end is 4 and 4
        // characters go, not 5.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Runs before comments are skipped, so a tab inside a comment fails the file too. The cast
        // keeps UTF-8 bytes from comparing as negative.
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            return nullptr;
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The first occurrence fixes a region's place in the order.
        if (atlas->_index.emplace(line).second) {
            atlas->_regions.emplace_back(line);
        }
    }
    return atlas;
}

}  // namespace engine
