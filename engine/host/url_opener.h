#pragma once

#include <string>

namespace engine {

// Opens an address in the phone's browser or store through the host.
class UrlOpener {
  public:
    // False when the host could not open it (or has no way to).
    static bool open(const std::string& url);
};

}  // namespace engine
