#pragma once

#include <httplib.h>
#include <deque>
#include <optional>
#include <string>
#include <unordered_set>

// <arpa/nameser.h>, pulled in by httplib, defines DELETE, which is also an HTTP method name.
#undef DELETE

namespace devserver {

// The texts the game and its server share for signing requests; read from the same build
// settings file the game reads. Never logged.
struct SigningSecrets {
    std::string apiUserName;
    std::string firstSigningText;
    std::string secondSigningText;

    // "apiUserName", "firstSigningText" and "secondSigningText" of the file; nullopt, with
    // `error` set (naming the key, never its value), when one is missing or empty.
    static std::optional<SigningSecrets> loadFromFile(const std::string& path, std::string& error);
};

// Why a request is refused: the HTTP status, the envelope's "msg" and a reason that goes into
// the envelope's "data" and the log line. A reason names headers, never their values.
struct Refusal {
    int status = 0;
    std::string msg;
    std::string reason;
};

// The signature the game's request layer sends in "Authorization: ApiAuth <signature>": the
// MD5 (hex) of the method word, for POST and PUT the Base64 of the body, the first signing
// text, "/v1" and the relative URL (with its query) in lower case, the unique id, and the
// second signing text.
std::string requestSignature(const std::string& method, const std::string& body,
                             const std::string& relativeUrl, const std::string& uniqueId,
                             const SigningSecrets& secrets);

// Checks the signed headers of API requests. Not thread-safe: the caller serialises calls.
//
// Refusals: 400 "BAD_REQUEST" for a header the request layer always sends with a fixed form
// ("Content-Type: application/json", "Accept-Encoding: gzip, deflate", a decimal
// "Client-Version") that is missing, malformed or sent twice; 401 "UNAUTHORIZED" for a missing
// or unknown API user name, a missing unique id, a missing or malformed "Authorization", a
// signature that does not match, and a unique id that an accepted request already used. The
// session headers ("access-token", "Player-Id") are the caller's business: libcurl drops a
// header whose value is empty, so they are absent before the first login.
class RequestVerifier {
  public:
    // Unique ids remembered against replays.
    static constexpr size_t kRememberedIds = 100000;

    explicit RequestVerifier(SigningSecrets secrets) : _secrets(std::move(secrets)) {}

    // `relativeUrl` is the request target after the API prefix, query included, as sent.
    std::optional<Refusal> verify(const std::string& method, const std::string& relativeUrl,
                                  const std::string& body, const httplib::Headers& headers);

  private:
    SigningSecrets _secrets;
    std::unordered_set<std::string> _usedIds;
    std::deque<std::string> _usedOrder;
};

}  // namespace devserver
