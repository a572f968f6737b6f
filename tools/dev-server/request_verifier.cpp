/*
 * Decides whether a request is accepted by checking its headers, recomputing its signature and
 * remembering its unique id. The signing texts are read once from a settings file and then used
 * for each signature. The checks run from the form of the headers to the signature and last to the
 * reuse of the id, and the first that fails gives the refusal.
 */
#include "request_verifier.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>

#include "json_text.h"
#include "text_codec.h"

namespace devserver {

namespace {

// The headers the request layer sends on every request, each once.
const char* const kSignedHeaders[] = {
    "access-token",       "Authorization",  "Content-Type", "X-ApiAuth-Username",
    "X-ApiAuth-UniqueId", "Client-Version", "Player-Id",    "Accept-Encoding",
};
constexpr size_t kMaxUniqueIdLength = 128;
const std::string kAuthorizationScheme = "ApiAuth ";

// An absent header gives nullopt, which compares unequal to any text, so callers can test presence
// and value in one comparison.
std::optional<std::string> header(const httplib::Headers& headers, const char* name) {
    const auto found = headers.find(name);
    return found == headers.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Allows one leading minus and 1 to 10 digits. For "-12" the size 3 less the sign leaves 2 digits
// to check; "-" leaves 0 and is refused, as is "+5", whose sign counts as a digit.
bool isDecimalInteger(const std::string& text) {
    const size_t digits = text.size() - (!text.empty() && text[0] == '-' ? 1 : 0);
    return digits > 0 && digits <= 10 &&
           std::all_of(text.end() - static_cast<long>(digits), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool isLowerHexDigest(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// ASCII letters only, as the request layer lowers them.
std::string asciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

Refusal badRequest(std::string reason) {
    return {400, "BAD_REQUEST", std::move(reason)};
}

Refusal unauthorized(std::string reason) {
    return {401, "UNAUTHORIZED", std::move(reason)};
}

// Leaves error untouched on success, so several calls can share one error text; it then names the
// last key that failed.
std::string requiredText(const rapidjson::Document& document, const char* key, std::string& error) {
    const auto found = document.FindMember(key);
    if (found == document.MemberEnd() || !found->value.IsString() ||
        found->value.GetStringLength() == 0) {
        error = std::string("no text \"") + key + "\"";
        return {};
    }
    return found->value.GetString();
}

}  // namespace

std::optional<SigningSecrets> SigningSecrets::loadFromFile(const std::string& path,
                                                           std::string& error) {
    rapidjson::Document document;
    if (!readJsonFile(path, document, error)) {
        return std::nullopt;
    }
    if (!document.IsObject()) {
        error = path + " is not a JSON object";
        return std::nullopt;
    }
    SigningSecrets secrets;
    std::string missing;
    secrets.apiUserName = requiredText(document, "apiUserName", missing);
    secrets.firstSigningText = requiredText(document, "firstSigningText", missing);
    secrets.secondSigningText = requiredText(document, "secondSigningText", missing);
    if (!missing.empty()) {
        error = path + " has " + missing;
        return std::nullopt;
    }
    return secrets;
}

// The parts are joined in a fixed order, and the client must use the same one, since any
// difference changes the digest. The body counts only for POST and PUT. The path is signed in
// lower case with its prefix: "/Clan/501" enters as "/v1/clan/501".
std::string requestSignature(const std::string& method, const std::string& body,
                             const std::string& relativeUrl, const std::string& uniqueId,
                             const SigningSecrets& secrets) {
    std::string message = method;
    if (method == "POST" || method == "PUT") {
        message += base64Encode(body);
    }
    message += secrets.firstSigningText;
    message += asciiLower("/v1" + relativeUrl);
    message += uniqueId;
    message += secrets.secondSigningText;
    return md5Hex(message);
}

// Returns nullopt for an accepted request. Malformed general headers give 400, and anything wrong
// with the credentials gives 401.
std::optional<Refusal> RequestVerifier::verify(const std::string& method,
                                               const std::string& relativeUrl,
                                               const std::string& body,
                                               const httplib::Headers& headers) {
    // The header lookup returns a single value, so a repeated header would leave it unclear which
    // one was checked.
    for (const char* name : kSignedHeaders) {
        if (headers.count(name) > 1) {
            return badRequest(std::string("header ") + name + " sent more than once");
        }
    }
    if (header(headers, "Content-Type") != "application/json") {
        return badRequest("Content-Type is not application/json");
    }
    if (header(headers, "Accept-Encoding") != "gzip, deflate") {
        return badRequest("Accept-Encoding is not \"gzip, deflate\"");
    }
    const auto clientVersion = header(headers, "Client-Version");
    if (!clientVersion || !isDecimalInteger(*clientVersion)) {
        return badRequest("Client-Version is not a decimal integer");
    }

    const auto user = header(headers, "X-ApiAuth-Username");
    if (!user) {
        return unauthorized("missing header X-ApiAuth-Username");
    }
    if (*user != _secrets.apiUserName) {
        return unauthorized("unknown API user name");
    }
    const auto uniqueId = header(headers, "X-ApiAuth-UniqueId");
    if (!uniqueId || uniqueId->empty() || uniqueId->size() > kMaxUniqueIdLength) {
        return unauthorized("missing or overlong header X-ApiAuth-UniqueId");
    }
    const auto authorization = header(headers, "Authorization");
    if (!authorization) {
        return unauthorized("missing header Authorization");
    }
    // substr throws when the start lies past the end, so the start is capped at the header's
    // length. A header shorter than the 8 characters of the scheme gives an empty signature, which
    // the digest test refuses.
    const std::string signature =
        authorization->substr(std::min(authorization->size(), kAuthorizationScheme.size()));
    if (authorization->compare(0, kAuthorizationScheme.size(), kAuthorizationScheme) != 0 ||
        !isLowerHexDigest(signature)) {
        return unauthorized("Authorization is not \"ApiAuth\" and 32 lower-case hex digits");
    }
    const std::string expected = requestSignature(method, body, relativeUrl, *uniqueId, _secrets);
    // The comparison takes the same time wherever the texts differ. It reads as many characters as
    // expected has, 32 for an MD5 in hex, and the digest test above has ensured that signature is
    // that long.
    if (CRYPTO_memcmp(expected.data(), signature.data(), expected.size()) != 0) {
        return unauthorized("signature mismatch");
    }
    // The id is recorded only after the signature matches, so a refused request does not use it
    // up.
    if (!_usedIds.insert(*uniqueId).second) {
        return unauthorized("X-ApiAuth-UniqueId used before");
    }
    // The set answers whether an id was used and the queue keeps the order of arrival. Both must
    // change together: beyond kRememberedIds the oldest id leaves both, which bounds the memory.
    _usedOrder.push_back(*uniqueId);
    if (_usedOrder.size() > kRememberedIds) {
        _usedIds.erase(_usedOrder.front());
        _usedOrder.pop_front();
    }
    return std::nullopt;
}

}  // namespace devserver
