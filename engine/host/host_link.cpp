/*
 * Checks a call against its textual signature before a backend sees it. The signature is parsed
 * into kinds whose numbers equal HostValue's alternative indexes, so arguments and result are
 * checked by comparing indexes. Then the backend is asked whether it has the method, and only then
 * is it invoked. A failure at any step yields monostate, which the typed wrappers turn into their
 * defaults.
 */
#include "engine/host/host_link.h"

#include <iostream>

#include "engine/host/desktop_host_backend.h"

namespace engine {

namespace {
HostLink* gHostLink = nullptr;

constexpr std::string_view kStringCode = "Ljava/lang/String;";

// Reads one type code at the front of text; none for codes the link does not carry.
std::optional<HostLink::ResultKind> takeType(std::string_view& text, bool allowVoid) {
    using Kind = HostLink::ResultKind;
    if (text.starts_with(kStringCode)) {
        text.remove_prefix(kStringCode.size());
        return Kind::String;
    }
    if (text.empty()) {
        return std::nullopt;
    }
    const char code = text.front();
    // The code is consumed even when it turns out unsupported; parseSignature then gives up, so
    // the shortened view is not read again.
    text.remove_prefix(1);
    switch (code) {
        case 'Z':
            return Kind::Boolean;
        case 'I':
            return Kind::Int;
        case 'J':
            return Kind::Long;
        case 'D':
            return Kind::Double;
        case 'V':
            // Void is valid as a result only; "(V)V" is refused.
            return allowVoid ? std::optional(Kind::Void) : std::nullopt;
        default:
            return std::nullopt;
    }
}

void reportRefused(const std::string& method, const char* reason) {
    std::clog << "host link: " << method << " not called: " << reason << '\n';
}
}  // namespace

HostLink* HostLink::getInstance() {
    if (!gHostLink) {
        gHostLink = new HostLink();
    }
    return gHostLink;
}

void HostLink::destroyInstance() {
    delete gHostLink;
    // Cleared so that the next getInstance builds a new link instead of returning the deleted one.
    gHostLink = nullptr;
}

HostLink::HostLink() : _backend(std::make_unique<DesktopHostBackend>()) {}

std::optional<HostLink::Signature> HostLink::parseSignature(std::string_view text) {
    if (!text.starts_with('(')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    Signature signature;
    // Each round consumes text or returns, so a missing ")" ends in none once the text runs out.
    // "(Ljava/lang/String;I)Z" gives String and Int here, then Boolean below.
    while (!text.starts_with(')')) {
        std::optional<ResultKind> argument = takeType(text, false);
        if (!argument) {
            return std::nullopt;
        }
        signature.arguments.push_back(*argument);
    }
    text.remove_prefix(1);
    std::optional<ResultKind> result = takeType(text, true);
    // Text left after the result is an error too, as in "()VV".
    if (!result || !text.empty()) {
        return std::nullopt;
    }
    signature.result = *result;
    return signature;
}

bool HostLink::hasStaticMethod(const std::string& className, const std::string& method,
                               const std::string& signature) {
    return parseSignature(signature) && _backend->lookup(className, method, signature);
}

HostValue HostLink::call(const std::string& className, const std::string& method,
                         const std::string& signature, std::vector<HostValue> arguments,
                         ResultKind expected) {
    std::optional<Signature> parsed = parseSignature(signature);
    if (!parsed) {
        reportRefused(method, "unsupported signature");
        return {};
    }
    // Sizes are compared first, which keeps the indexing of parsed->arguments in the loop within
    // bounds.
    bool matches = parsed->result == expected && parsed->arguments.size() == arguments.size();
    for (size_t i = 0; matches && i < arguments.size(); ++i) {
        // An int32_t has index 3 and "J" is kind 4, so that pair is a mismatch and nothing is
        // converted.
        matches = arguments[i].index() == static_cast<size_t>(parsed->arguments[i]);
    }
    if (!matches) {
        reportRefused(method, "the call does not match the signature");
        return {};
    }
    // A method the backend lacks is passed over without a log line, unlike the two refusals above.
    if (!_backend->lookup(className, method, signature)) {
        return {};
    }
    HostValue result =
        _backend->invoke(HostCall{className, method, signature, std::move(arguments)});
    // Callers can rely on the result being either the expected kind or monostate, whatever the
    // backend returned.
    if (result.index() != static_cast<size_t>(expected)) {
        return {};
    }
    return result;
}

}  // namespace engine
