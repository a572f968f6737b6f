#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

// The picture regions a skeleton's attachments draw from.
//
// File format: plain text, one region name a line. Spaces around a name and a trailing CR are
// trimmed; blank lines and lines starting with '#' are skipped. A region named twice counts once.
//
//   # roosters
//   body
//   head/comb_1
//
// An atlas is immutable once loaded: share it freely, also between threads.
class SkeletonAtlas {
  public:
    // Null when the file is missing, too large or holds control characters. The path is used
    // as it is. Thread-safe: touches no engine state.
    static std::shared_ptr<const SkeletonAtlas> load(const std::string& path);
    static std::shared_ptr<const SkeletonAtlas> parse(std::string_view text, std::string path = {});

    const std::string& getPath() const { return _path; }
    bool hasRegion(std::string_view name) const { return _index.count(std::string(name)) > 0; }
    // In file order.
    const std::vector<std::string>& getRegions() const { return _regions; }

  private:
    std::string _path;
    std::vector<std::string> _regions;
    std::unordered_set<std::string> _index;
};

}  // namespace engine
