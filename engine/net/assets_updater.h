#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/ref_ptr.h"
#include "engine/events/event.h"
#include "engine/net/assets_manifest.h"

namespace engine {

class AssetsUpdater;
class EventListenerCustom;
class HttpRequest;
class HttpResponse;

// What an AssetsUpdater reports; dispatched on the main thread to its listeners.
class EventAssetsUpdater : public EventCustom {
  public:
    // Codes 10 and above are reserved.
    enum class EventCode {
        ERROR_NO_LOCAL_MANIFEST = 0,
        ERROR_DOWNLOAD_MANIFEST = 1,
        ERROR_PARSE_MANIFEST = 2,
        NEW_VERSION_FOUND = 3,
        ALREADY_UP_TO_DATE = 4,
        UPDATE_PROGRESSION = 5,
        ASSET_UPDATED = 6,
        ERROR_UPDATING = 7,
        UPDATE_FINISHED = 8,
        UPDATE_FAILED = 9,
    };

    EventAssetsUpdater(const std::string& name, AssetsUpdater* updater, EventCode code,
                       std::string assetId, std::string message, float percent)
        : EventCustom(name),
          _updater(updater),
          _code(code),
          _assetId(std::move(assetId)),
          _message(std::move(message)),
          _percent(percent) {}

    AssetsUpdater* getAssetsUpdater() const { return _updater; }
    EventCode getEventCode() const { return _code; }
    // The asset's path, for ASSET_UPDATED and ERROR_UPDATING.
    const std::string& getAssetId() const { return _assetId; }
    const std::string& getMessage() const { return _message; }
    // Share of this round's assets done, 0 to 100.
    float getPercent() const { return _percent; }

  private:
    AssetsUpdater* _updater;
    EventCode _code;
    std::string _assetId;
    std::string _message;
    float _percent;
};

// Brings downloadable game files up to date from a manifest (see AssetsManifest).
//
// The local manifest is the one kept in the storage path by an earlier update, or else the
// bundled one at the manifest path (found through the search paths); a kept one older than
// the bundled one is stale, and it and its files are removed. update() fetches the remote
// manifest through HttpClient; when its version is newer it downloads each new or changed
// asset, checks its md5 and writes it atomically under the storage path. When every asset
// came, the new manifest is kept in the storage path and the storage path goes first in the
// search paths. Failed assets (download, md5, a path that would leave the storage directory)
// can be fetched again with downloadFailedAssets(). A remote manifest that does not parse
// changes nothing on disk. update() while one runs does nothing.
class AssetsUpdater : public Ref {
  public:
    using EventCode = EventAssetsUpdater::EventCode;
    enum class State { UNCHECKED, DOWNLOADING_MANIFEST, UP_TO_DATE, UPDATING, FINISHED, FAILED };
    // The name of the kept manifest in the storage path.
    static constexpr const char* kStoredManifestName = "project.manifest";
    // Downloads under way at once.
    static constexpr size_t kParallelDownloads = 4;
    // The body cap of the updater's downloads, above the HTTP client's default.
    static constexpr size_t kMaxAssetSize = 64u << 20;

    // The storage path is a directory (a separator is added when missing).
    static AssetsUpdater* create(const std::string& manifestPath, const std::string& storagePath);

    // A listener for this updater's events, to register with the event dispatcher.
    EventListenerCustom* createListener(std::function<void(EventAssetsUpdater*)> callback) const;

    void update();
    // Fetches the assets that failed in the last round again (after UPDATE_FAILED).
    void downloadFailedAssets();

    bool isLocalManifestLoaded() const { return _local.has_value(); }
    // Null when not loaded.
    const AssetsManifest* getLocalManifest() const { return _local ? &*_local : nullptr; }
    const std::string& getStoragePath() const { return _storagePath; }
    State getState() const { return _state; }
    const std::set<std::string>& getFailedAssets() const { return _failed; }

    // Whether a manifest's asset path may be written: relative, without "." or ".." parts or
    // empty parts, no backslash or control characters, not the kept manifest's name.
    static bool isSafeAssetPath(const std::string& path);

  private:
    AssetsUpdater(const std::string& manifestPath, const std::string& storagePath);
    ~AssetsUpdater() override;
    void loadLocalManifest(const std::string& manifestPath);
    void removeStoredAssets(const AssetsManifest& manifest, const AssetsManifest* keep);
    void addStorageToSearchPaths() const;
    void onManifest(HttpResponse* response);
    void startRound(std::deque<std::string> paths);
    void downloadNext();
    void onAsset(const std::string& path, HttpResponse* response);
    // The error text, or nothing when the asset was stored.
    std::optional<std::string> store(const std::string& path, const std::vector<char>& body) const;
    void assetDone(const std::string& path, const std::optional<std::string>& error);
    void finishUpdate();
    HttpRequest* send(const std::string& url, std::function<void(HttpResponse*)> handle);
    void forget(HttpRequest* request);
    void dispatch(EventCode code, const std::string& assetId = "", const std::string& message = "");

    std::string _storagePath;
    std::string _eventName;
    std::optional<AssetsManifest> _local;
    std::optional<AssetsManifest> _remote;
    std::string _remoteText;
    State _state = State::UNCHECKED;
    std::deque<std::string> _queue;
    std::set<std::string> _failed;
    size_t _roundTotal = 0;
    size_t _roundDone = 0;
    std::vector<RefPtr<HttpRequest>> _inFlight;
};

}  // namespace engine
