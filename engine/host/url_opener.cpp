/*
 * Passes the address to a static Java method that takes one string and returns a boolean, which
 * becomes the result.
 */
#include "engine/host/url_opener.h"

#include "engine/host/host_classes.h"
#include "engine/host/host_link.h"

namespace engine {

bool UrlOpener::open(const std::string& url) {
    return HostLink::getInstance()->callStaticBooleanMethod(ENGINE_HELPER_CLASS, "openURL",
                                                            "(Ljava/lang/String;)Z", url);
}

}  // namespace engine
