#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/widget.h"

namespace engine::ui {

// Stand-in for the platform web view: records what it was asked to load; a test reports the
// load as finished or failed.
class WebView : public Widget {
  public:
    using UrlCallback = std::function<void(WebView* sender, const std::string& url)>;
    using ShouldStartCallback = std::function<bool(WebView* sender, const std::string& url)>;

    static WebView* create();

    void loadURL(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    void loadFile(const std::string& path);
    void reload();
    void evaluateJS(const std::string& js) { _scripts.push_back(js); }
    void setScalesPageToFit(bool fit) { _scalesPageToFit = fit; }

    void setOnShouldStartLoading(ShouldStartCallback callback) {
        _shouldStart = std::move(callback);
    }
    void setOnDidFinishLoading(UrlCallback callback) { _didFinish = std::move(callback); }
    void setOnDidFailLoading(UrlCallback callback) { _didFail = std::move(callback); }

    // What was loaded, in order (URLs, file paths, or "html:" and the base URL).
    const std::vector<std::string>& getLoads() const { return _loads; }
    const std::string& getURL() const { return _url; }
    const std::vector<std::string>& getScripts() const { return _scripts; }

    // Test side: the platform finished or failed loading the current page.
    void finishLoading();
    void failLoading();

    const char* getTypeName() const override { return "WebView"; }
    void describe(PropertyList& properties) const override;

  private:
    WebView() = default;
    void start(const std::string& what);

    std::string _url;
    std::vector<std::string> _loads;
    std::vector<std::string> _scripts;
    bool _scalesPageToFit = false;
    ShouldStartCallback _shouldStart;
    UrlCallback _didFinish;
    UrlCallback _didFail;
};

// Stand-in for the platform video player: records the file and the commands; a test reports
// the end of playback or an error.
class VideoPlayer : public Widget {
  public:
    enum class EventType { PLAYING, PAUSED, STOPPED, COMPLETED, ERROR };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static VideoPlayer* create();

    void setFileName(const std::string& file) { _source = file; }
    void setURL(const std::string& url) { _source = url; }
    const std::string& getSource() const { return _source; }
    void play();
    void pause();
    void resume();
    void stop();
    void seekTo(float seconds) { _position = seconds; }
    bool isPlaying() const { return _playing; }
    void setFullScreenEnabled(bool enabled) { _fullScreen = enabled; }
    bool isFullScreenEnabled() const { return _fullScreen; }
    void setKeepAspectRatioEnabled(bool enabled) { _keepAspect = enabled; }
    void addEventListener(EventCallback callback) { _callback = std::move(callback); }

    // Test side.
    void completePlayback();
    void failPlayback();

    const char* getTypeName() const override { return "VideoPlayer"; }
    void describe(PropertyList& properties) const override;

  private:
    VideoPlayer() = default;
    void emit(EventType type);

    std::string _source;
    bool _playing = false;
    bool _fullScreen = false;
    bool _keepAspect = false;
    float _position = 0;
    EventCallback _callback;
};

}  // namespace engine::ui
