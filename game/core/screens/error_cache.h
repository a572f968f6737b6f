#pragma once

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/http_request.h"
#include "engine/net/http_response.h"

namespace Galdora {

// One failed game-server request as the error log keeps it. Texts are held as they are; the
// JSON form carries the body, the response and the error text in Base64.
struct ErrorData {
    // Unique among the records of this phone (a stored counter).
    int64_t id = 0;
    std::string market;
    std::string gameName;
    std::string language;
    // The address up to its first "?".
    std::string requestUrl;
    std::string requestFullUrl;
    // The request data of a POST or PUT; empty for other methods.
    std::string requestBody;
    std::string response;
    int statusCode = 0;
    std::string playerId;
    std::string flavor;
    // The HTTP client's error text.
    std::string errorBuffer;

    // The JSON object of the file and the log request, with the device description.
    void writeJson(rapidjson::Writer<rapidjson::StringBuffer>& writer,
                   const std::string& deviceSpec) const;
    // The bytes of its texts, as the log's byte cap counts them.
    size_t textBytes() const;
    // A record from its JSON object; nullopt when a key other than "errorBuffer" is missing or
    // of the wrong type, or a Base64 text is not Base64.
    static std::optional<ErrorData> fromJson(const rapidjson::Value& object);
};

// Keeps the records of requests that failed badly and delivers them, one every 30 s at most,
// to the log endpoint. Stored records live in "errors.json" in the writable directory until
// the endpoint accepts them, so they survive a restart; a new record is appended to the file
// (no rewrite, no sync), and a file over the read limit at start-up is trimmed to its newest
// records. Secret members ("token", "orderId", "access-token", passwords, codes) are redacted
// from a record's body, reply and address before it is queued, so they are never stored or
// sent; a record keeps at most kMaxReplyBytes of its reply. The log holds at most kMaxRecords
// records and kMaxLogBytes of their texts: the oldest go first. The device description is read
// from the host once. Main thread only.
class ErrorCache {
  public:
    static constexpr const char* kFileName = "errors.json";
    static constexpr const char* kTimerKey = "error_cache_one_sec_update";
    static constexpr const char* kLogPath = "/api/main/setlog";
    static constexpr const char* kGameName = "Zemlora";
    // Key-value store key of the next record id.
    static constexpr const char* kNextIdKey = "ErrorCacheNextId";
    static constexpr float kSendInterval = 30;
    static constexpr const char* kRedacted = "REDACTED";
    static constexpr size_t kMaxRecords = 100;
    static constexpr size_t kMaxLogBytes = 4u << 20;
    // The part of a reply body a record keeps.
    static constexpr size_t kMaxReplyBytes = 16u << 10;
    // A larger file is trimmed to its newest records at start-up.
    static constexpr size_t kMaxFileReadBytes = 16u << 20;

    static ErrorCache* getInstance();
    // Drops the queue and stops the timer (tests; the game keeps it for the whole process).
    static void destroyInstance();

    // Start-up: schedules the one-second timer and queues the stored records in file order. A
    // file that does not parse is deleted; a malformed record in it is skipped.
    void loadCacheFromStorage();
    // Queues a record of the request and its reply (none for a null request); with store, it
    // is also written to the file.
    void addErrorData(engine::HttpRequest* request, engine::HttpResponse* response, bool store);
    void addErrorData(std::unique_ptr<ErrorData> record, bool store);
    // The timer tick: sends the front record once 30 s have passed since the last send.
    void oneSecondUpdate(float seconds);

    // A queued record and whether it is in the file.
    struct QueuedRecord {
        ErrorData data;
        bool stored = false;
    };
    // Oldest first; only the front is ever sent.
    const std::deque<QueuedRecord>& getQueue() const { return _queue; }
    float getSendTimer() const { return _sendTimer; }

    // Whether a member or query parameter of that name holds a secret.
    static bool isSecretName(std::string_view name);
    // JSON text with the value of every secret member replaced; other text as it is.
    static std::string redactJson(const std::string& text);
    // A reply body as a record keeps it: at most kMaxReplyBytes, secret members replaced (in a
    // text that is not whole JSON, every "name": value pair with a secret name).
    static std::string redactReply(const std::string& text);
    // The address with the value of every secret query parameter replaced.
    static std::string redactUrl(const std::string& url);

  private:
    ErrorCache() = default;
    void readStoredRecords();
    // The stored text, or its newest records when it is over the read limit; false when it
    // cannot be read.
    bool readFileText(std::string& text, bool& trimmed) const;
    // Queues the record and drops the oldest beyond the caps; true when a stored one went.
    bool enqueue(ErrorData record, bool stored);
    // Rewrites the whole file from the queue.
    void writeFile();
    // Adds one record at the end of the file.
    void appendToFile(const ErrorData& record);
    const std::string& deviceSpec();
    int64_t takeNextId();
    void sendFront();
    void onLogReply(int64_t id, engine::HttpResponse* response);

    std::deque<QueuedRecord> _queue;
    float _sendTimer = kSendInterval;
    int64_t _nextId = 0;
    bool _fileRead = false;
    // The file holds at least one record and ends with the array's closing bracket.
    bool _fileAppendable = false;
    std::optional<std::string> _deviceSpec;
};

}  // namespace Galdora
