/*
 * Drives an update as a chain of HTTP callbacks: the manifest reply picks the changed assets, a
 * round downloads them a few at a time, and its end either keeps the new manifest or leaves a set
 * of failed paths to retry. _state decides which public calls have an effect; a step that changes
 * it does so before dispatching, so a listener can react at once. The new manifest reaches the
 * disk only after a round without failures. Until then the local one stays in force, and a later
 * update() compares against it again.
 */
#include "engine/net/assets_updater.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/net/http_client.h"
#include "engine/net/http_response.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/storage/file_utils.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// A compressed asset may not grow beyond this when decompressed.
constexpr size_t kMaxDecompressedSize = AssetsUpdater::kMaxAssetSize;
constexpr size_t kMaxAssetPathLength = 1024;

// Gives each updater an event name of its own, such as assets_updater_1, so listeners of one do
// not hear another.
uint64_t gNextUpdaterId = 1;

// Two digits a byte, high half first: 0x3f becomes "3f". Lower case, like the parsed manifest's
// md5, so store() can compare the texts directly.
std::string md5Hex(const std::vector<char>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0xf];
    }
    return text;
}

std::optional<std::vector<unsigned char>> gunzip(const std::vector<char>& bytes) {
    z_stream stream{};
    // 15 is the largest window; the added 16 makes zlib accept only gzip data, not a zlib or raw
    // stream.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) {
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::vector<unsigned char> out;
    unsigned char chunk[64 * 1024];
    int status = Z_OK;
    // Each pass yields up to 64 KiB. Input that stops too early makes inflate() return
    // Z_BUF_ERROR, which ends the loop without a result.
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        out.insert(out.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
        // Checked after every chunk, so a small download that expands enormously stops at most one
        // chunk past the limit. The status set here ends the loop and fails the test below.
        if (out.size() > kMaxDecompressedSize) {
            status = Z_MEM_ERROR;
        }
    }
    // Bytes left over after the end of the gzip stream also refuse the data, even if they are a
    // second gzip member.
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole ? std::optional(std::move(out)) : std::nullopt;
}

// Percent-encodes everything but unreserved characters and the separators.
std::string urlPath(const std::string& path) {
    // "a b#1.png" becomes "a%20b%231.png"; left as it is, the '#' would start a fragment and cut
    // the path short.
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xf];
        }
    }
    return out;
}

// The file for a safe asset path under the storage directory, or null when a link on the way
// (or the file itself being a link) could lead elsewhere.
std::optional<fs::path> resolveInside(const std::string& storage, const std::string& path) {
    if (!AssetsUpdater::isSafeAssetPath(path)) {
        return std::nullopt;
    }
    fs::path current(storage);
    std::error_code ec;
    for (const auto& part : fs::path(path)) {
        current /= part;
        // symlink_status() looks at the link itself, not its target. A part that does not exist
        // yet is no link, so the path of a new file passes.
        if (fs::is_symlink(fs::symlink_status(current, ec))) {
            return std::nullopt;
        }
    }
    return current;
}

}  // namespace

AssetsUpdater* AssetsUpdater::create(const std::string& manifestPath,
                                     const std::string& storagePath) {
    return createRef(new AssetsUpdater(manifestPath, storagePath),
                     [](AssetsUpdater*) { return true; });
}

// The added separator lets names be appended directly: "/data/dl" becomes "/data/dl/". An empty
// path stays empty instead of turning into the root directory.
AssetsUpdater::AssetsUpdater(const std::string& manifestPath, const std::string& storagePath)
    : _storagePath(storagePath.empty() || storagePath.back() == '/' ? storagePath
                                                                    : storagePath + "/"),
      _eventName("assets_updater_" + std::to_string(gNextUpdaterId++)) {
    loadLocalManifest(manifestPath);
}

AssetsUpdater::~AssetsUpdater() {
    // Replies still under way reach nobody.
    for (auto& request : _inFlight) {
        request->setResponseCallback(nullptr);
    }
}

bool AssetsUpdater::isSafeAssetPath(const std::string& path) {
    if (path.empty() || path.size() > kMaxAssetPathLength || path == kStoredManifestName) {
        return false;
    }
    if (std::any_of(path.begin(), path.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7f || c == '\\'; })) {
        return false;
    }
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        // "a//b" gives an empty part and is refused; "maps/../x" fails at its second part.
        const std::string part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;  // also catches a leading '/' (absolute) and a trailing one
        }
        if (slash == std::string::npos) {
            return true;
        }
        start = slash + 1;
    }
}

void AssetsUpdater::loadLocalManifest(const std::string& manifestPath) {
    FileUtils* files = FileUtils::getInstance();
    auto bundled = AssetsManifest::parse(files->getStringFromFile(manifestPath));
    const std::string storedPath = _storagePath + kStoredManifestName;
    auto stored = files->isFileExist(storedPath)
                      ? AssetsManifest::parse(files->getStringFromFile(storedPath))
                      : std::nullopt;
    // On a tie the stored manifest wins and its files stay in use. Stored 1.3 beats bundled 1.2,
    // but gives way to bundled 1.4.
    if (stored && (!bundled || AssetsManifest::compareVersions(stored->getVersion(),
                                                               bundled->getVersion()) >= 0)) {
        _local = std::move(stored);
        addStorageToSearchPaths();
        return;
    }
    if (stored) {
        // A newer build shipped newer files: the kept ones must not shadow them.
        removeStoredAssets(*stored, nullptr);
        // The manifest goes last because it records which files to remove; if the work is cut
        // short, the next start can try again.
        files->removeFile(storedPath);
    }
    _local = std::move(bundled);
}

void AssetsUpdater::removeStoredAssets(const AssetsManifest& manifest, const AssetsManifest* keep) {
    for (const auto& [path, asset] : manifest.getAssets()) {
        // Only paths are compared: after an update, a path in both manifests either holds the new
        // contents already or did not change.
        if (keep && keep->getAssets().count(path)) {
            continue;
        }
        if (auto target = resolveInside(_storagePath, path)) {
            FileUtils::getInstance()->removeFile(target->string());
        }
    }
}

void AssetsUpdater::addStorageToSearchPaths() const {
    FileUtils* files = FileUtils::getInstance();
    const auto& paths = files->getSearchPaths();
    // Runs after loading and again after each finished update, so the path may already be there.
    if (std::find(paths.begin(), paths.end(), _storagePath) == paths.end()) {
        files->addSearchPath(_storagePath, true);
    }
}

EventListenerCustom* AssetsUpdater::createListener(
    std::function<void(EventAssetsUpdater*)> callback) const {
    return EventListenerCustom::create(_eventName,
                                       [callback = std::move(callback)](EventCustom* event) {
                                           // The cast relies on dispatch() sending only
                                           // EventAssetsUpdater objects under this name; no other
                                           // kind of event may use it.
                                           callback(static_cast<EventAssetsUpdater*>(event));
                                       });
}

void AssetsUpdater::update() {
    if (_state == State::DOWNLOADING_MANIFEST || _state == State::UPDATING) {
        return;
    }
    if (!_local) {
        // Told in the next frame, so a listener that calls update() again does not recurse.
        Director::getInstance()->getScheduler()->performOnMainThread(
            [self = RefPtr<AssetsUpdater>(this)] {
                self->dispatch(EventCode::ERROR_NO_LOCAL_MANIFEST);
            });
        return;
    }
    _state = State::DOWNLOADING_MANIFEST;
    send(_local->getManifestFileUrl(), [this](HttpResponse* response) { onManifest(response); });
}

void AssetsUpdater::onManifest(HttpResponse* response) {
    if (!response->isSucceed()) {
        _state = State::UNCHECKED;
        return dispatch(EventCode::ERROR_DOWNLOAD_MANIFEST, "", response->getErrorBuffer());
    }
    std::string text = response->getResponseDataString();
    auto remote = AssetsManifest::parse(text);
    if (!remote) {
        _state = State::UNCHECKED;
        return dispatch(EventCode::ERROR_PARSE_MANIFEST);
    }
    // An older remote version also counts as up to date, so a rollback on the server does not
    // downgrade the files.
    if (AssetsManifest::compareVersions(remote->getVersion(), _local->getVersion()) <= 0) {
        _state = State::UP_TO_DATE;
        return dispatch(EventCode::ALREADY_UP_TO_DATE);
    }
    std::deque<std::string> changed;
    for (const auto& [path, asset] : remote->getAssets()) {
        auto known = _local->getAssets().find(path);
        // Equality covers the md5 and the compressed flag. Only the manifests are compared; the
        // files on disk are not read.
        if (known == _local->getAssets().end() || !(known->second == asset)) {
            changed.push_back(path);
        }
    }
    _remote = std::move(remote);
    _remoteText = std::move(text);
    _state = State::UPDATING;
    dispatch(EventCode::NEW_VERSION_FOUND);
    if (_state == State::UPDATING) {
        startRound(std::move(changed));
    }
}

void AssetsUpdater::downloadFailedAssets() {
    if (_state != State::FAILED || _failed.empty()) {
        return;
    }
    _state = State::UPDATING;
    // startRound() takes the paths by value, so this copy survives its _failed.clear().
    startRound({_failed.begin(), _failed.end()});
}

void AssetsUpdater::startRound(std::deque<std::string> paths) {
    _failed.clear();
    _queue = std::move(paths);
    _roundTotal = _queue.size();
    _roundDone = 0;
    // A new version may only drop files or change its number. Nothing is downloaded then, but the
    // manifest must still be kept.
    if (_queue.empty()) {
        return finishUpdate();
    }
    downloadNext();
}

void AssetsUpdater::downloadNext() {
    while (_inFlight.size() < kParallelDownloads && !_queue.empty()) {
        const std::string path = _queue.front();
        _queue.pop_front();
        // A refused path takes no download slot but still counts as done, or the percentage could
        // not reach 100.
        if (!resolveInside(_storagePath, path)) {
            assetDone(path, "the path leaves the storage directory");
            continue;
        }
        send(_remote->getPackageUrl() + urlPath(path),
             [this, path](HttpResponse* response) { onAsset(path, response); });
    }
}

void AssetsUpdater::onAsset(const std::string& path, HttpResponse* response) {
    if (!response->isSucceed()) {
        const std::string reason = response->getResponseCode() < 0
                                       ? response->getErrorBuffer()
                                       : "status " + std::to_string(response->getResponseCode());
        return assetDone(path, "download failed: " + reason);
    }
    assetDone(path, store(path, response->getResponseData()));
}

std::optional<std::string> AssetsUpdater::store(const std::string& path,
                                                const std::vector<char>& body) const {
    const AssetsManifest::Asset& asset = _remote->getAssets().at(path);
    // Checked first, so a damaged download is neither decompressed nor written.
    if (md5Hex(body) != asset.md5) {
        return "md5 mismatch";
    }
    std::vector<unsigned char> contents;
    if (asset.compressed) {
        auto inflated = gunzip(body);
        if (!inflated) {
            return "cannot decompress";
        }
        contents = std::move(*inflated);
    } else {
        contents.assign(body.begin(), body.end());
    }
    FileUtils* files = FileUtils::getInstance();
    // Resolved again because the directory tree may have changed during the download, and once
    // more after createDirectory() because parts that were missing before now exist.
    auto target = resolveInside(_storagePath, path);
    if (!target || !files->createDirectory(target->parent_path().string()) ||
        !resolveInside(_storagePath, path)) {
        return "the path leaves the storage directory";
    }
    if (!files->writeDataToFile(contents, target->string())) {
        return "cannot write the file";
    }
    return std::nullopt;
}

void AssetsUpdater::assetDone(const std::string& path, const std::optional<std::string>& error) {
    // Counted before the events so that their percentage includes this asset: the first of four
    // reports 25.
    ++_roundDone;
    if (error) {
        _failed.insert(path);
        dispatch(EventCode::ERROR_UPDATING, path, *error);
    } else {
        dispatch(EventCode::ASSET_UPDATED, path);
    }
    dispatch(EventCode::UPDATE_PROGRESSION, path);
    if (_state != State::UPDATING) {
        return;
    }
    downloadNext();
    if (_inFlight.empty() && _queue.empty()) {
        if (_failed.empty()) {
            finishUpdate();
        } else {
            _state = State::FAILED;
            dispatch(EventCode::UPDATE_FAILED);
        }
    }
}

void AssetsUpdater::finishUpdate() {
    FileUtils* files = FileUtils::getInstance();
    // Written before old files are removed, so a failed write deletes nothing. _failed is empty in
    // that case, so downloadFailedAssets() does nothing and update() is the way to try again.
    if (!files->createDirectory(_storagePath) ||
        !files->writeStringToFile(_remoteText, _storagePath + kStoredManifestName)) {
        _state = State::FAILED;
        return dispatch(EventCode::UPDATE_FAILED, "", "cannot keep the new manifest");
    }
    removeStoredAssets(*_local, &*_remote);
    _local = std::move(_remote);
    // A moved-from optional still has a value, so it is cleared explicitly.
    _remote.reset();
    _remoteText.clear();
    addStorageToSearchPaths();
    _state = State::FINISHED;
    dispatch(EventCode::UPDATE_FINISHED);
}

HttpRequest* AssetsUpdater::send(const std::string& url,
                                 std::function<void(HttpResponse*)> handle) {
    auto* request = HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::GET);
    // The manifest download shares this cap; parse() then applies its own lower limit of 8 MiB.
    request->setMaxResponseSize(kMaxAssetSize);
    request->setResponseCallback(
        [this, handle = std::move(handle)](HttpClient*, HttpResponse* response) {
            // A listener may release the last outside reference while the reply is handled; this
            // one keeps the updater alive until handle() returns.
            RefPtr<AssetsUpdater> keep(this);
            // Must come before handle(): it frees the slot that downloadNext() refills, and
            // assetDone() sees the end of a round only once the last request has left _inFlight.
            forget(response->getHttpRequest());
            handle(response);
        });
    _inFlight.emplace_back(request);
    HttpClient::getInstance()->send(request);
    return request;
}

void AssetsUpdater::forget(HttpRequest* request) {
    std::erase_if(_inFlight, [request](const auto& held) { return held.get() == request; });
}

void AssetsUpdater::dispatch(EventCode code, const std::string& assetId,
                             const std::string& message) {
    RefPtr<AssetsUpdater> keep(this);
    const float percent =
        _roundTotal ? 100.0f * static_cast<float>(_roundDone) / static_cast<float>(_roundTotal) : 0;
    // The event lives on the stack, so a listener must copy whatever it needs after it returns.
    EventAssetsUpdater event(_eventName, this, code, assetId, message, percent);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace engine
