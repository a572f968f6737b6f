/*
 * Loads the table of server APIs from JSON and finds the row that a request path and method belong
 * to. loadFromFile keeps the usable rows in file order, and find scans them all for the longest
 * matching url. The row pointers it hands out point into the table, so they hold only while the
 * table lives unchanged.
 */
#include "api_table.h"

#include <utility>

#include "json_text.h"

namespace devserver {

namespace {

// The method of a row's "type".
std::optional<std::string> methodOf(const std::string& type) {
    const std::pair<const char*, const char*> kMethods[] = {
        {"get", "GET"}, {"post", "POST"}, {"put", "PUT"}, {"delete", "DELETE"}};
    for (const auto& [text, method] : kMethods) {
        if (type == text) {
            return method;
        }
    }
    return std::nullopt;
}

// The character after the url must be a slash, so "/player" covers "/player" and "/player/5" but
// not "/players".
bool urlCovers(const std::string& url, const std::string& path) {
    return path.compare(0, url.size(), url) == 0 &&
           (path.size() == url.size() || path[url.size()] == '/');
}

}  // namespace

std::optional<ApiTable> ApiTable::loadFromFile(const std::string& path, std::string& error) {
    rapidjson::Document document;
    if (!readJsonFile(path, document, error)) {
        return std::nullopt;
    }
    const auto data = document.IsObject() ? document.FindMember("data") : document.MemberEnd();
    if (!document.IsObject() || data == document.MemberEnd() || !data->value.IsObject()) {
        error = path + " has no \"data\" object";
        return std::nullopt;
    }
    ApiTable table;
    for (const auto& member : data->value.GetObject()) {
        if (!member.value.IsObject()) {
            continue;
        }
        const auto url = member.value.FindMember("url");
        const auto type = member.value.FindMember("type");
        if (url == member.value.MemberEnd() || !url->value.IsString() ||
            url->value.GetStringLength() == 0 || type == member.value.MemberEnd() ||
            !type->value.IsString()) {
            continue;
        }
        if (auto method = methodOf(type->value.GetString())) {
            table._rows.push_back({member.name.GetString(), url->value.GetString(), *method});
        }
    }
    return table;
}

ApiTable::Lookup ApiTable::find(const std::string& path, const std::string& method) const {
    Lookup best;
    size_t bestLength = 0;
    for (const ApiRow& row : _rows) {
        if (!urlCovers(row.url, path) || row.url.size() < bestLength) {
            continue;
        }
        const bool methodMatches = row.method == method;
        // Length decides before the method: a longer url replaces the best row even if its method
        // is wrong. With GET /a and POST /a, a POST to /a first records the GET row as
        // WRONG_METHOD, then the second row, of equal length, replaces it as FOUND. A row already
        // FOUND is kept against later ones of the same length.
        if (row.url.size() > bestLength || (methodMatches && best.match != Match::FOUND)) {
            best = {methodMatches ? Match::FOUND : Match::WRONG_METHOD, &row};
            bestLength = row.url.size();
        }
    }
    return best;
}

const ApiRow* ApiTable::findByName(const std::string& name) const {
    for (const ApiRow& row : _rows) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace devserver
