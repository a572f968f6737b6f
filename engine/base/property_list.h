#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Ordered name/value pairs a node reports about its own state, read by the node-tree dump,
// node queries and the snapshot renderer.
using PropertyList = std::vector<std::pair<std::string, std::string>>;

}  // namespace engine
