#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// Fixed replies, one file per API: "<folder>/<api name>.json" holds the "data" of that API's
// {"msg": "OK"} reply, or "<folder>/<api name>.reply.json" the whole reply. Adding an answered
// API takes that file and the API's row in the server-API table.
class ReplyTable {
  public:
    static constexpr std::string_view kWholeReplySuffix = ".reply";

    // Every "*.json" file of the folder; an absent folder gives an empty table. Nullopt, with
    // `error` set, when a file is not JSON.
    static std::optional<ReplyTable> loadFromDirectory(const std::string& directory,
                                                       std::string& error);

    // The whole reply envelope of the API, or null when the table has none.
    const std::string* find(const std::string& apiName) const;
    // API name -> reply envelope, by name.
    const std::map<std::string, std::string>& replies() const { return _replies; }

  private:
    std::map<std::string, std::string> _replies;
};

}  // namespace devserver
