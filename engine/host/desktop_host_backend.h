#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/host/host_link.h"

namespace engine {

// The host on this machine. It answers the device queries from the machine itself: a fresh
// random GUID (RFC 4122 version 4), the device description from uname, no platform device id,
// not signed in, and the language from the environment. Store, sign-in, saved-game, advert,
// intent, notification and open-address commands exist but only log that they are not
// available here. Methods it does not know fail their lookup.
class DesktopHostBackend : public HostBackend {
  public:
    DesktopHostBackend();

    bool lookup(const std::string& className, const std::string& method,
                const std::string& signature) override;
    HostValue invoke(const HostCall& call) override;

    // A new random UUID in lower-case hex, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"; empty when
    // the system has no randomness to give.
    static std::string makeGuid();
    // "sysname release machine" of this machine.
    static std::string deviceInfo();
    // The language of the first set variable of LC_ALL, LC_MESSAGES and LANG.
    static std::string environmentLanguage();
    // The language code of a locale name ("fa_IR.UTF-8" -> "fa"); "en" for "C", "POSIX",
    // empty or malformed names.
    static std::string languageOfLocale(std::string_view locale);

  private:
    struct Method {
        std::string signature;
        std::function<HostValue()> run;
    };
    void add(const char* className, const char* method, const char* signature,
             std::function<HostValue()> run);
    void addUnavailable(const char* className, const char* method, const char* signature);

    std::map<std::pair<std::string, std::string>, Method> _methods;
};

}  // namespace engine
