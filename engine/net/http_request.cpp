/*
 * Builds requests through createRef and turns a request type into its method text.
 */
#include "engine/net/http_request.h"

#include "engine/base/ref_ptr.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    return createRef(new HttpRequest(), [](HttpRequest*) { return true; });
}

const char* HttpRequest::methodName(Type type) {
    switch (type) {
        case Type::GET:
            return "GET";
        case Type::POST:
            return "POST";
        case Type::PUT:
            return "PUT";
        case Type::DELETE:
            return "DELETE";
        // Leaves the switch for the shared return, which also covers a value outside the
        // enumerators.
        case Type::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

}  // namespace engine
