#include "game/core/data/custom_socket_event.h"

#include "game/core/data/parser_helper.h"

namespace Galdora {

bool CustomSocketEvent::getMessageParsed(rapidjson::Document& document) const {
    document.SetObject();
    if (ParserHelper::parseDocument(message, document)) {
        return true;
    }
    if (!document.HasParseError()) {
        // Refused for its size before parsing: flag it like any other failure.
        document.Parse("");
    }
    return false;
}

}  // namespace Galdora
