/*
 * Builds a response tied to its request through createRef.
 */
#include "engine/net/http_response.h"

namespace engine {

HttpResponse* HttpResponse::create(HttpRequest* request) {
    return createRef(new HttpResponse(request), [](HttpResponse*) { return true; });
}

}  // namespace engine
