#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Galdora {

// The players whose global chat lines this device never shows, in the order they were
// blocked, each once. Kept in "globalChat.json" {"blockList": [ids]} in the directory given;
// every change replaces the file whole (a temporary file beside it, then a rename), so a failed
// write leaves the old list.
class ChatBlockList {
  public:
    static constexpr const char* kFileName = "globalChat.json";
    static constexpr const char* kListKey = "blockList";

    // directory: the writable directory, with its trailing separator.
    explicit ChatBlockList(std::string directory = {});

    // Reads the file; false, with the list empty, when it is missing, unreadable or not of the
    // form above. Numbers are read as whole ids; other elements are skipped.
    bool load();
    bool contains(int64_t id) const;
    // Appends the id and rewrites the file; false, with nothing written, when it is there.
    bool add(int64_t id);
    const std::vector<int64_t>& ids() const { return _ids; }
    std::string path() const { return _directory + kFileName; }

  private:
    bool save() const;

    std::string _directory;
    std::vector<int64_t> _ids;
};

}  // namespace Galdora
