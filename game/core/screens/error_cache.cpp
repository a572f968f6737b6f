/*
 * Queues records of web requests, keeps the ones marked as stored in a JSON file across runs, and
 * posts them one at a time to a log endpoint. Records enter through enqueue, which redacts
 * secrets, settles the id and evicts the oldest entries over the limits. The queue is the master
 * copy: the file is appended to while _fileAppendable holds and is otherwise rewritten from the
 * queue, so it must be read before the first stored record is written. A one-second timer sends
 * the front record, which stays queued until a successful reply or eviction removes it.
 */
#include "game/core/screens/error_cache.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/net/http_client.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/crypto_helper.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

// Where a record's JSON object starts in the file: the writer puts "Id" first, and a quote
// inside a text is always escaped, so this only ever marks a record.
constexpr std::string_view kRecordStart = R"({"Id":)";
// Bodies nested deeper than this are redacted whole.
constexpr int kMaxRedactDepth = 32;

// Holds the singleton for getInstance, destroyInstance and the reply callback in sendFront. It may
// be empty: the callback looks here directly so that a late reply does not create a new cache.
std::unique_ptr<ErrorCache>& errorCacheInstanceSlot() {
    static std::unique_ptr<ErrorCache> instance;
    return instance;
}

std::string filePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + ErrorCache::kFileName;
}

// Folds only A to Z, independent of the locale; bytes of multi-byte characters pass through
// unchanged.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    // Setting bit 0x20 turns 'A' to 'F' into lower case, so one range check covers both; 'B'
    // becomes 'b' and gives 11.
    c = static_cast<char>(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// %XX sequences decoded; anything else kept.
std::string percentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both hex digits must lie inside the text, so a cut "%7" at the end is kept as it is.
        // "%74oken" decodes to "token", as 7 * 16 + 4 = 116 is 't'.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Replaces secret members under value; false when the value is nested too deep to be walked.
bool redactValue(rapidjson::Value& value, int depth, bool& changed) {
    if (!value.IsObject() && !value.IsArray()) {
        return true;
    }
    // Plain values have returned above, so only containers count toward the depth. The root has
    // depth 0, which allows 32 nested levels and refuses the container at the 33rd.
    if (depth >= kMaxRedactDepth) {
        return false;
    }
    if (value.IsArray()) {
        for (auto& element : value.GetArray()) {
            // A failure stops the walk with the tree perhaps half redacted, so the caller must
            // discard the whole document and not write it out.
            if (!redactValue(element, depth + 1, changed)) {
                return false;
            }
        }
        return true;
    }
    for (auto& member : value.GetObject()) {
        if (ErrorCache::isSecretName(
                std::string_view(member.name.GetString(), member.name.GetStringLength()))) {
            // Replaces the whole value, even an object or array. StringRef stores only a pointer,
            // which works because kRedacted is a constant that outlives the document.
            member.value.SetString(rapidjson::StringRef(ErrorCache::kRedacted));
            changed = true;
        } else if (!redactValue(member.value, depth + 1, changed)) {
            return false;
        }
    }
    return true;
}

// The end of the JSON string that opens at text[start] (one past its closing quote, or the
// end of a cut text).
size_t stringEnd(std::string_view text, size_t start) {
    size_t i = start + 1;
    while (i < text.size() && text[i] != '"') {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string: for "a\"b" the scan goes 1, 2, 4, 5 and returns 6. A text cut right after a
        // backslash steps past the end, which the min below corrects.
        i += text[i] == '\\' ? 2 : 1;
    }
    return std::min(i + 1, text.size());
}

bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Every "name": value pair of a secret name gets the redacted text as its value, in a text that
// is not whole JSON (a cut reply). Object and array values are walked into instead.
std::string redactLooseJson(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            out += text[i++];
            continue;
        }
        const size_t nameEnd = stringEnd(text, i);
        // The name without its quotes; the closing one is missing when the text was cut inside the
        // name.
        const std::string_view name =
            text.substr(i + 1, nameEnd - i - 1 - (text[nameEnd - 1] == '"' ? 1 : 0));
        out.append(text.substr(i, nameEnd - i));
        i = nameEnd;
        size_t colon = i;
        while (colon < text.size() && isJsonSpace(text[colon])) {
            ++colon;
        }
        // A string with no colon after it is a value, not a name. Here i still points just past
        // the string, so the main loop copies the spaces skipped while looking for the colon.
        if (colon >= text.size() || text[colon] != ':' || !ErrorCache::isSecretName(name)) {
            continue;
        }
        size_t value = colon + 1;
        while (value < text.size() && isJsonSpace(text[value])) {
            ++value;
        }
        out.append(text.substr(i, value - i));
        i = value;
        // Continuing at the bracket lets the main loop check the names inside the container one by
        // one. A text cut right after the colon has no value left to replace.
        if (i >= text.size() || text[i] == '{' || text[i] == '[') {
            continue;
        }
        if (text[i] == '"') {
            i = stringEnd(text, i);
        } else {
            // A number, true, false or null has no closing mark of its own, so it runs to the next
            // comma, closing bracket or space.
            while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' &&
                   !isJsonSpace(text[i])) {
                ++i;
            }
        }
        // The replacement is a quoted string whatever the old type was: in "code":42, the 42 is
        // dropped and the comma stays for the main loop to copy.
        out += '"';
        out += ErrorCache::kRedacted;
        out += '"';
    }
    return out;
}

// The JSON text with its secret members replaced; none when it is not JSON.
std::optional<std::string> redactParsedJson(const std::string& text) {
    rapidjson::Document document;
    // Parsing works on a separate document, so a failed parse leaves the text untouched and
    // nullopt lets the caller pick its own fallback.
    if (!ParserHelper::parseDocument(text, document)) {
        return std::nullopt;
    }
    bool changed = false;
    if (!redactValue(document, 0, changed)) {
        return std::string(ErrorCache::kRedacted);
    }
    // With nothing replaced, the original text is returned byte for byte instead of being
    // reformatted by the writer.
    if (!changed) {
        return text;
    }
    return ParserHelper::compactText(document).value_or(std::string(ErrorCache::kRedacted));
}

// Passes the length explicitly, so a text containing zero characters is written whole.
void writeText(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* key,
               const std::string& text) {
    writer.Key(key);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

}  // namespace

// --- Records ---------------------------------------------------------------------------------

void ErrorData::writeJson(rapidjson::Writer<rapidjson::StringBuffer>& writer,
                          const std::string& deviceSpec) const {
    // "Id" must stay the first member and the writer compact, because readFileText finds record
    // starts by searching for exactly that prefix. The keys must also match those read by
    // fromJson.
    writer.StartObject();
    writer.Key("Id");
    writer.Int64(id);
    writeText(writer, "market", market);
    writeText(writer, "gameName", gameName);
    writeText(writer, "language", language);
    writeText(writer, "requestUrl", requestUrl);
    writeText(writer, "requestFullUrl", requestFullUrl);
    // Bodies, replies and error texts can hold arbitrary bytes; Base64 keeps them plain ASCII
    // inside the JSON.
    writeText(writer, "requestBody", CryptoHelper::base64Encode(requestBody));
    writeText(writer, "response", CryptoHelper::base64Encode(response));
    writer.Key("statusCode");
    writer.Int(statusCode);
    writeText(writer, "playerId", playerId);
    writeText(writer, "flavor", flavor);
    writeText(writer, "errorBuffer", CryptoHelper::base64Encode(errorBuffer));
    writeText(writer, "deviceSpec", CryptoHelper::base64Encode(deviceSpec));
    writer.EndObject();
}

// Counts the texts before Base64, which turns every 3 bytes into 4, and leaves out the device text
// and the numbers. The queue limit built on it is therefore lower than the size the records take
// in the file.
size_t ErrorData::textBytes() const {
    return market.size() + gameName.size() + language.size() + requestUrl.size() +
           requestFullUrl.size() + requestBody.size() + response.size() + playerId.size() +
           flavor.size() + errorBuffer.size();
}

// All or nothing: a missing member, a wrong type or bad Base64 throws inside and ends as nullopt,
// so no half-filled record reaches the queue. The deviceSpec member is not read back; a rewrite
// puts in the current one.
std::optional<ErrorData> ErrorData::fromJson(const rapidjson::Value& object) {
    try {
        const auto text = [&](const char* key) {
            return ParserHelper::getValueByKey<std::string>(object, key);
        };
        const auto decoded = [&](const std::string& base64) {
            auto plain = CryptoHelper::base64Decode(base64);
            if (!plain) {
                throw std::invalid_argument("not Base64");
            }
            return *std::move(plain);
        };
        ErrorData record;
        record.id = ParserHelper::getValueByKey<long long>(object, "Id");
        record.market = text("market");
        record.gameName = text("gameName");
        record.language = text("language");
        record.requestUrl = text("requestUrl");
        record.requestFullUrl = text("requestFullUrl");
        record.requestBody = decoded(text("requestBody"));
        record.response = decoded(text("response"));
        record.statusCode = ParserHelper::getValueByKey<int>(object, "statusCode");
        record.playerId = text("playerId");
        record.flavor = text("flavor");
        // The one optional member: when it is absent or null, errorBuffer stays empty and the
        // record is still accepted.
        if (ParserHelper::memberValid(object, "errorBuffer")) {
            record.errorBuffer = decoded(text("errorBuffer"));
        }
        return record;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// --- Redaction -------------------------------------------------------------------------------

bool ErrorCache::isSecretName(std::string_view name) {
    // Matching ignores case. "access_token" matches by containing a word and "promoCode" by its
    // ending, while the order id must be the whole name.
    const std::string lower = lowerAscii(name);
    return lower.find("token") != std::string::npos ||
           lower.find("password") != std::string::npos ||
           lower.find("passwd") != std::string::npos || lower == "orderid" || lower == "order_id" ||
           lower.ends_with("code");
}

std::string ErrorCache::redactJson(const std::string& text) {
    return redactParsedJson(text).value_or(text);
}

std::string ErrorCache::redactReply(const std::string& text) {
    // Cut first, so that a huge reply is never parsed for the log.
    const std::string kept = text.substr(0, kMaxReplyBytes);
    // A reply cut at the limit is usually no longer whole JSON, so the parse fails and the loose
    // scan redacts it instead.
    std::string redacted = redactParsedJson(kept).value_or(redactLooseJson(kept));
    // The replacement can be longer than the value it hides, so the text may have grown past the
    // limit again.
    redacted.resize(std::min(redacted.size(), kMaxReplyBytes));
    return redacted;
}

std::string ErrorCache::redactUrl(const std::string& url) {
    const size_t question = url.find('?');
    if (question == std::string::npos) {
        return url;
    }
    std::string out = url.substr(0, question + 1);
    size_t start = question + 1;
    // The bound includes url.size() so that an empty last parameter, as after a closing '&', still
    // gets its turn; the break below then ends the loop.
    while (start <= url.size()) {
        size_t end = url.find('&', start);
        if (end == std::string::npos) {
            end = url.size();
        }
        const std::string_view parameter(url.data() + start, end - start);
        const size_t equals = parameter.find('=');
        // The name is decoded only for the test, so "%74oken=x" is recognised as a token, while
        // the output keeps the name as it was spelled.
        if (equals != std::string_view::npos &&
            isSecretName(percentDecode(parameter.substr(0, equals)))) {
            out.append(parameter.substr(0, equals + 1));
            out += kRedacted;
        } else {
            out.append(parameter);
        }
        if (end == url.size()) {
            break;
        }
        out += '&';
        start = end + 1;
    }
    return out;
}

// --- Queue -----------------------------------------------------------------------------------

ErrorCache* ErrorCache::getInstance() {
    auto& instance = errorCacheInstanceSlot();
    if (!instance) {
        instance.reset(new ErrorCache());
    }
    return instance.get();
}

void ErrorCache::destroyInstance() {
    auto& instance = errorCacheInstanceSlot();
    // The timer's callback holds a raw pointer to the cache, so it must be unscheduled before the
    // object is destroyed. The hasInstance check avoids creating a director just for this.
    if (instance && engine::Director::hasInstance()) {
        engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(instance.get());
    }
    instance.reset();
}

void ErrorCache::loadCacheFromStorage() {
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float seconds) { oneSecondUpdate(seconds); }, this, 1.0f, engine::REPEAT_FOREVER,
        0.0f, false, kTimerKey);
    // addErrorData may have read the file already; reading it twice would queue its records twice.
    if (!_fileRead) {
        readStoredRecords();
    }
}

bool ErrorCache::readFileText(std::string& text, bool& trimmed) const {
    auto* files = engine::FileUtils::getInstance();
    const std::string path = filePath();
    const std::optional<uintmax_t> size = files->getFileSize(path);
    if (!size) {
        return false;
    }
    // Only the tail of an oversized file is read, which favours the newest records because new
    // ones are appended at the end.
    trimmed = *size > kMaxFileReadBytes;
    std::optional<std::string> tail = files->getStringFromFileTail(path, kMaxFileReadBytes);
    if (!tail) {
        return false;
    }
    if (!trimmed) {
        text = *std::move(tail);
        return true;
    }
    // The newest records: from the first whole one in the tail to the end of the array.
    const size_t start = tail->find(kRecordStart);
    if (start == std::string::npos) {
        return false;
    }
    // The tail usually begins in the middle of a record. Dropping that part and adding the opening
    // bracket makes a valid array again, for example ...x"},{"Id":7...}] becomes [{"Id":7...}].
    text = "[" + tail->substr(start);
    return true;
}

void ErrorCache::readStoredRecords() {
    // Set before the early returns, so a missing or unreadable file is not tried again on each
    // stored record.
    _fileRead = true;
    _fileAppendable = false;
    auto* files = engine::FileUtils::getInstance();
    const std::string path = filePath();
    if (!files->isFileExist(path)) {
        return;
    }
    std::string text;
    bool trimmed = false;
    rapidjson::Document document;
    // The extra byte allows for the opening bracket that readFileText adds to a trimmed text.
    if (!readFileText(text, trimmed) ||
        !ParserHelper::parseDocument(text, document, kMaxFileReadBytes + 1) ||
        !document.IsArray()) {
        // Text that cannot be parsed as an array could not be appended to either, so the file is
        // removed and the next stored record starts a new one.
        files->removeFile(path);
        return;
    }
    bool dropped = false;
    for (const auto& element : document.GetArray()) {
        if (element.IsObject()) {
            if (auto record = ErrorData::fromJson(element)) {
                // The enqueue call must stand left of ||; the other way round, one drop would
                // short-circuit and the remaining records would not be queued.
                dropped = enqueue(*std::move(record), true) || dropped;
            }
        }
    }
    const bool stored = std::any_of(_queue.begin(), _queue.end(),
                                    [](const QueuedRecord& queued) { return queued.stored; });
    if (trimmed || dropped) {
        writeFile();
    } else {
        // Appending writes a comma first, so the array must already hold an element, and the last
        // byte must be the bracket that gets replaced. An empty "[]" would turn into "[,{...}]".
        _fileAppendable = stored && !text.empty() && text.back() == ']';
    }
}

int64_t ErrorCache::takeNextId() {
    auto* store = engine::KeyValueStore::getInstance();
    // Takes the larger of the two counters, as records read from the file may have pushed _nextId
    // ahead of the stored one. With _nextId 5 and 9 in the store it returns 9 and saves 10.
    const int64_t id = std::max(_nextId, store->getInt64ForKey(kNextIdKey, 0));
    _nextId = id + 1;
    store->setInt64ForKey(kNextIdKey, _nextId);
    // Flushed before the id is used, so that a run that ends abruptly does not hand the same id
    // out again.
    store->flush();
    return id;
}

bool ErrorCache::enqueue(ErrorData record, bool stored) {
    // Redaction happens here because new records and those read from the file both come this way,
    // before anything is written or sent.
    record.requestUrl = redactUrl(record.requestUrl);
    record.requestFullUrl = redactUrl(record.requestFullUrl);
    record.requestBody = redactJson(record.requestBody);
    record.response = redactReply(record.response);
    // onLogReply finds a record by its id alone, so two queued records must not share one; a clash
    // gives the newcomer a fresh id.
    const bool taken = std::any_of(_queue.begin(), _queue.end(), [&](const QueuedRecord& queued) {
        return queued.data.id == record.id;
    });
    if (taken) {
        record.id = takeNextId();
    }
    // Must come before the move below, while record is still intact.
    _nextId = std::max(_nextId, record.id + 1);
    _queue.push_back({std::move(record), stored});

    size_t bytes = 0;
    for (const auto& queued : _queue) {
        bytes += queued.data.textBytes();
    }
    bool droppedStored = false;
    // Evicts from the oldest end but keeps at least one record, even if it alone exceeds the byte
    // limit. The newest therefore survives, and addErrorData can rely on _queue.back().
    while (_queue.size() > 1 && (_queue.size() > kMaxRecords || bytes > kMaxLogBytes)) {
        bytes -= _queue.front().data.textBytes();
        droppedStored = droppedStored || _queue.front().stored;
        _queue.pop_front();
    }
    // True tells the caller that the file still holds an evicted record and needs a full rewrite.
    return droppedStored;
}

void ErrorCache::addErrorData(std::unique_ptr<ErrorData> record, bool store) {
    if (!record) {
        return;
    }
    if (store && !_fileRead) {
        // Keep what an earlier run stored: the file is rewritten from the queue.
        readStoredRecords();
    }
    const bool droppedStored = enqueue(std::move(*record), store);
    if (!store) {
        // The new record is not written, but its arrival may have pushed out a stored one.
        if (droppedStored) {
            writeFile();
        }
        return;
    }
    if (droppedStored || !_fileAppendable) {
        writeFile();
    } else {
        appendToFile(_queue.back().data);
    }
}

void ErrorCache::appendToFile(const ErrorData& record) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    record.writeJson(writer, deviceSpec());
    const std::string text = "," + std::string(buffer.GetString(), buffer.GetSize()) + "]";
    // The closing bracket is replaced by the new record and the bracket again.
    if (!engine::FileUtils::getInstance()->appendStringToFile(text, filePath(), 1)) {
        writeFile();
    }
}

const std::string& ErrorCache::deviceSpec() {
    // The device text is asked for once and reused for each record written or sent.
    if (!_deviceSpec) {
        _deviceSpec = PlatformHelper::getDeviceInfo();
    }
    return *_deviceSpec;
}

void ErrorCache::addErrorData(engine::HttpRequest* request, engine::HttpResponse* response,
                              bool store) {
    if (!request) {
        return;
    }
    GameOptions* options = GameOptions::getInstance();
    auto record = std::make_unique<ErrorData>();
    record->id = takeNextId();
    record->market = options->getMarketName();
    record->gameName = kGameName;
    record->language = options->getCurrentLanguageCode();
    record->requestFullUrl = request->getUrl();
    // Without a '?' find returns npos and substr keeps the whole address; "a/b?x=1" gives "a/b".
    record->requestUrl = record->requestFullUrl.substr(0, record->requestFullUrl.find('?'));
    using Type = engine::HttpRequest::Type;
    if (request->getRequestType() == Type::POST || request->getRequestType() == Type::PUT) {
        record->requestBody.assign(request->getRequestData(), request->getRequestDataSize());
    }
    if (response) {
        record->response = response->getResponseDataString();
        record->statusCode = static_cast<int>(response->getResponseCode());
        record->errorBuffer = response->getErrorBuffer();
    } else {
        // Marks a request that got no response object at all, apart from any status code a server
        // sent.
        record->statusCode = -1;
    }
    record->playerId = UserSystem::getInstance()->playerIdText;
    record->flavor = options->getFlavorName();
    addErrorData(std::move(record), store);
}

void ErrorCache::writeFile() {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    bool any = false;
    for (const auto& queued : _queue) {
        if (queued.stored) {
            queued.data.writeJson(writer, deviceSpec());
            any = true;
        }
    }
    writer.EndArray();
    auto* files = engine::FileUtils::getInstance();
    const std::string path = filePath();
    // Cleared first, so the early return for an empty set leaves it false and the next stored
    // record creates the file anew. Below, it becomes true only if the write succeeds.
    _fileAppendable = false;
    if (!any) {
        if (files->isFileExist(path)) {
            files->removeFile(path);
        }
        return;
    }
    _fileAppendable =
        files->writeStringToFile(std::string(buffer.GetString(), buffer.GetSize()), path);
}

// --- Sending ---------------------------------------------------------------------------------

void ErrorCache::oneSecondUpdate(float seconds) {
    // The timer stops growing once the interval is reached. With an empty queue it stays full, so
    // the next record goes out on the first tick after it arrives.
    if (_sendTimer < kSendInterval) {
        _sendTimer += seconds;
    }
    if (_sendTimer >= kSendInterval && !_queue.empty()) {
        // Reset whatever the outcome, so a failed send is retried after a full interval, not on
        // the next second.
        _sendTimer = 0;
        sendFront();
    }
}

// Needs a non-empty queue, which oneSecondUpdate checks. The record is not removed here but in
// onLogReply, so a lost reply costs no data.
void ErrorCache::sendFront() {
    const std::string base = BuildSettings::getInstance()->getLogEndpointBaseAddress();
    if (base.empty()) {
        return;
    }
    const ErrorData& record = _queue.front().data;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    record.writeJson(writer, deviceSpec());

    auto* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(base + kLogPath);
    request->setHeaders({"Content-Type: application/json"});
    request->setRequestData(buffer.GetString(), buffer.GetSize());
    // The callback captures the id and not the record, because the record may be evicted or erased
    // before the reply arrives.
    const int64_t id = record.id;
    request->setResponseCallback([id](engine::HttpClient*, engine::HttpResponse* response) {
        if (ErrorCache* cache = errorCacheInstanceSlot().get()) {
            cache->onLogReply(id, response);
        }
    });
    engine::HttpClient::getInstance()->send(request);
}

void ErrorCache::onLogReply(int64_t id, engine::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        return;
    }
    // Searched by id, since the record may no longer be at the front. A slow reply can also arrive
    // after the record was sent again and erased; then nothing is found and nothing changes.
    const auto it = std::find_if(_queue.begin(), _queue.end(),
                                 [id](const QueuedRecord& queued) { return queued.data.id == id; });
    if (it == _queue.end()) {
        return;
    }
    // Read before the erase, which invalidates the iterator.
    const bool stored = it->stored;
    _queue.erase(it);
    if (stored) {
        // Removing a record from within the array cannot be done by appending, so the file is
        // rewritten, or deleted when no stored record remains.
        writeFile();
    }
}

}  // namespace Galdora
