/*
 * Checks the kind of file and its size before allocating, then reads all bytes unchanged in binary
 * mode.
 */
#include "engine/media/read_text_file.h"

#include <filesystem>
#include <fstream>

namespace engine {

std::optional<std::string> readTextFile(const std::string& path, size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure. A file of exactly maxBytes is still accepted.
    if (size < 0 || static_cast<unsigned long long>(size) > maxBytes) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<size_t>(size), '\0');
    // An empty file skips the read and returns an empty string, which differs from none; a short
    // read gives none.
    if (size > 0 && !in.read(text.data(), size)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
