#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Reads a whole file into memory; none when it is missing, unreadable or larger than maxBytes.
// Touches no engine state, so worker threads may use it.
std::optional<std::string> readTextFile(const std::string& path, size_t maxBytes);

}  // namespace engine
