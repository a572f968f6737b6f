#pragma once

#include <optional>
#include <string>
#include <vector>

namespace devserver {

// One API of the game's server-API table.
struct ApiRow {
    std::string name;
    // Relative address, as the table writes it.
    std::string url;
    // "GET", "POST", "PUT" or "DELETE".
    std::string method;
};

// The server-API table the game ships ({"data": {name: {"url", "type", "version"}}}), used to
// name the API a request path belongs to.
class ApiTable {
  public:
    enum class Match { FOUND, WRONG_METHOD, UNKNOWN };
    struct Lookup {
        Match match = Match::UNKNOWN;
        const ApiRow* row = nullptr;
    };

    // Rows without a text "url" or with a "type" other than get, post, put or delete are
    // skipped. Nullopt, with `error` set, when the file cannot be read or has no "data" object.
    static std::optional<ApiTable> loadFromFile(const std::string& path, std::string& error);

    // The row for a relative path (no query): its url is the path itself or the path's start
    // followed by "/" (an extra path such as an id). The longest such url wins; of rows with
    // that url, the one of the method. WRONG_METHOD when only other methods have that url.
    Lookup find(const std::string& path, const std::string& method) const;
    const ApiRow* findByName(const std::string& name) const;

  private:
    std::vector<ApiRow> _rows;
};

}  // namespace devserver
