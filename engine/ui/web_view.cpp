/*
 * Implements a web view and a video player that only record requests and playback state. Loads
 * pass through start, while playback commands change flags and report through emit; finishLoading,
 * failLoading, completePlayback and failPlayback are called from outside to supply the results.
 */
#include "engine/ui/web_view.h"

namespace engine::ui {

WebView* WebView::create() {
    return createRef(new WebView(), [](WebView* w) { return w->init(); });
}

void WebView::start(const std::string& what) {
    // A refusal leaves both the current URL and the list of loads as they were.
    if (_shouldStart && !_shouldStart(this, what)) {
        return;
    }
    _url = what;
    _loads.push_back(what);
}

void WebView::loadURL(const std::string& url) {
    start(url);
}

void WebView::loadHTMLString(const std::string&, const std::string& baseURL) {
    // The HTML text is not kept. An empty base URL still records "html:", so reload has something
    // to repeat.
    start("html:" + baseURL);
}

void WebView::loadFile(const std::string& path) {
    start(path);
}

void WebView::reload() {
    if (!_url.empty()) {
        // Repeats the current entry without asking _shouldStart again.
        _loads.push_back(_url);
    }
}

void WebView::finishLoading() {
    if (_didFinish) {
        // The callback may release this view or replace the stored function, so both are held for
        // the length of the call.
        RefPtr<WebView> self(this);
        auto callback = _didFinish;
        callback(this, _url);
    }
}

void WebView::failLoading() {
    if (_didFail) {
        RefPtr<WebView> self(this);
        auto callback = _didFail;
        callback(this, _url);
    }
}

void WebView::describe(PropertyList& properties) const {
    Widget::describe(properties);
    properties.emplace_back("url", _url);
}

VideoPlayer* VideoPlayer::create() {
    return createRef(new VideoPlayer(), [](VideoPlayer* v) { return v->init(); });
}

void VideoPlayer::emit(EventType type) {
    if (_callback) {
        RefPtr<VideoPlayer> self(this);
        auto callback = _callback;
        callback(this, type);
    }
}

void VideoPlayer::play() {
    if (_source.empty()) {
        return;
    }
    _playing = true;
    // Playing always restarts from 0, whereas resume keeps the position.
    _position = 0;
    emit(EventType::PLAYING);
}

void VideoPlayer::pause() {
    if (_playing) {
        _playing = false;
        emit(EventType::PAUSED);
    }
}

void VideoPlayer::resume() {
    if (!_playing && !_source.empty()) {
        _playing = true;
        emit(EventType::PLAYING);
    }
}

void VideoPlayer::stop() {
    _playing = false;
    _position = 0;
    // Reported even when nothing was playing, unlike pause.
    emit(EventType::STOPPED);
}

void VideoPlayer::completePlayback() {
    _playing = false;
    emit(EventType::COMPLETED);
}

void VideoPlayer::failPlayback() {
    _playing = false;
    emit(EventType::ERROR);
}

void VideoPlayer::describe(PropertyList& properties) const {
    Widget::describe(properties);
    properties.emplace_back("source", _source);
    properties.emplace_back("playing", _playing ? "true" : "false");
}

}  // namespace engine::ui
