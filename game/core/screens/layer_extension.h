#pragma once

#include <rapidjson/document.h>

#include <map>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/events/event.h"
#include "engine/events/event_listener.h"
#include "engine/net/http_request.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/core/screens/fetch_fail_cause.h"

namespace engine::ui {
class ListView;
}

namespace Galdora {

class FetchDataLayer;

// The base of every screen, popup and overlay, and of the request wait layer.
//
// A screen pushes popups (z-order 100) and overlays (80) onto itself as children; the wait
// layers of its requests lie above both (1000), the blurred copy of the screen below under
// everything (-5). A popup scales its content node in when it enters and out when it closes;
// popThis closes, pop removes at once after the parent's refreshPopup.
//
// Requests: sendRequest builds the request from the server-API table and pushes a wait layer
// that sends it; one request per API name may be pending on a screen. The reply comes back to
// sendRequestSuccedded or sendRequestFailed; overrides handle their own API names and end in
// the base handler, which removes the wait layer and the pending entry. Whatever ends a request
// (a reply of any kind, a failure, a log-out) removes its entry, even when an override does not
// reach the base handler.
//
// The back key (on release) closes the topmost screen that is not an overlay unless it has a
// pending request. Touches: mode 0 claims every touch (and closes on a touch outside the content
// node when asked to), mode 1 only touches on the content node, any other mode none.
class LayerExtension : public engine::LayerColor {
  public:
    static constexpr int kPopupZOrder = 100;
    static constexpr int kOverlayZOrder = 80;
    static constexpr int kWaitLayerZOrder = 1000;
    static constexpr int kBlurZOrder = -5;
    // The extra path part that means none.
    static constexpr const char* kEmptyPath = "EMPTY";
    // The item the empty-list box puts into a list view.
    static constexpr int kEmptyListItemTag = 91;
    // Server configuration number of the blur switch.
    static constexpr int kBlurConfig = 68;

    enum OpenState : int { Opening = 0, Open = 1, Closing = 2 };
    enum LayerKind : int { SceneRoot = 0, Popup = 1, Overlay = 2 };
    enum TouchMode : int { ClaimAllTouches = 0, ClaimContentTouches = 1, ClaimNoTouches = 2 };

    static LayerExtension* create();
    static LayerExtension* create(const engine::Color4B& color);
    // A new scene holding the screen, for a screen opened as a scene of its own; null when the
    // screen is null or no scene could be made.
    static engine::Scene* createSceneWith(LayerExtension* screen);

    // Stack
    virtual void pushPopup(LayerExtension* popup);
    virtual void pushOverlay(LayerExtension* overlay);
    // Closes this screen: the close animation, then pop. Does nothing while the pop switch is
    // off or the screen is already closing.
    virtual void popThis();
    // Removes this screen now: a popup or overlay leaves its parent after the parent's
    // refreshPopup; a scene root pops the running scene.
    virtual void pop();

    // Initialisers: run by a derived screen's initialiser before its own work. The plain one
    // (init) is transparent and turns both animations on; this one keeps them as they are.
    virtual bool initWithColor(const engine::Color4B& color);
    virtual bool initExtension();

    virtual void onTouchMove(engine::Touch* touch, engine::Event* event);
    // The end of the open animation: open, and the blurred backdrop when the blur is on.
    virtual void openActionFinished();
    // The back key: popThis while no request of this screen is pending.
    virtual void keyBack();

    // Requests. extraPath is appended to the row's path unless it is kEmptyPath.
    virtual void sendRequest(const std::string& apiName, bool showWaitLayer,
                             const std::string& extraPath = kEmptyPath);
    virtual void sendRequest(const std::string& apiName, const rapidjson::Value& body,
                             bool showWaitLayer, const std::string& extraPath = kEmptyPath);
    // A visible wait layer with its spinner on a transparent backdrop.
    virtual void sendRequestWithoutBlackBack(const std::string& apiName,
                                             const rapidjson::Value& body,
                                             const std::string& extraPath = kEmptyPath);
    // The base reply handler: applies the wallet and quest changes of the reply's "data" object
    // (a malformed one changes nothing and is not passed on), then removes the wait layer.
    virtual void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply);
    // The base failure handler: removes the wait layer; shows nothing.
    virtual void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                   const rapidjson::Value& reply);
    // Runs before a popup or overlay of this screen leaves; screens re-read their data here.
    virtual void refreshPopup();

    // The HTTP request for the API (relative URL; the wait layer puts the base address in
    // front and signs it), or null when a request of that name is pending on this screen.
    // POST and PUT carry the compact JSON of body. A GET or DELETE object body becomes the query:
    // names and values percent-encoded, integers written in full, members of other types left
    // out.
    engine::HttpRequest* createRequest(const std::string& apiName, const rapidjson::Value& body,
                                       const std::string& extraPath);
    // Pushes the wait layer that sends the request and keeps it as the pending entry of apiName.
    FetchDataLayer* createFetchDataLayer(engine::HttpRequest* request, const std::string& apiName,
                                         bool showWaitLayer, bool dimBackdrop);
    // The query text (with its "?") of a GET or DELETE body; empty when nothing is written.
    static std::string makeQueryString(const rapidjson::Value& body);

    // Makes the blurred backdrop (or the dimmed fill when the blur switch is off), or removes it
    // when the blur flag is off.
    void blurNow();
    // Wants the blurred or dimmed backdrop. Turning it on with the blur switch off dims at once.
    void setBlur(bool on);
    void setPosEnable(bool enabled, float x, float y);
    // Fills the list view with the empty-list box; with once, only the first time. True when it
    // did.
    bool setEmptyLayoutToListView(engine::ui::ListView* listView, bool once);

    // State for derived screens (and tests).
    void setContentNode(engine::Node* node) { _contentNode = node; }
    // The scale the content node opens to: 1, or less for a panel shrunk to fit the view.
    void setContentScale(float scale);
    float getContentScale() const { return _contentScale; }
    engine::Node* getContentNode() const { return _contentNode.get(); }
    void setTouchMode(int mode) { _touchMode = mode; }
    int getTouchMode() const { return _touchMode; }
    void setCloseOnOutsideTouch(bool close) { _closeOnOutsideTouch = close; }
    void setOpenAnimation(bool on) { _openAnimation = on; }
    void setCloseAnimation(bool on) { _closeAnimation = on; }
    void setPopEnabled(bool enabled) { _popEnabled = enabled; }
    int getOpenState() const { return _openState; }
    int getLayerKind() const { return _layerKind; }
    // A screen that is a popup by nature (a message box) says so itself, so that closing it
    // removes only it even when it was added without pushPopup.
    void setLayerKind(LayerKind kind) { _layerKind = kind; }
    bool isBlurOn() const { return _blur; }
    engine::Sprite* getBlurSprite() const { return _blurSprite.get(); }
    engine::Sprite* getCaptureSprite() const { return _captureSprite.get(); }
    // The two render targets of the last blur (the capture, then the blur pass).
    engine::RenderTexture* getCaptureTarget() const { return _captureTarget.get(); }
    engine::RenderTexture* getBlurTarget() const { return _blurTarget.get(); }
    bool hasPendingRequest(const std::string& apiName) const {
        return _pendingRequests.count(apiName) != 0;
    }
    size_t getPendingRequestCount() const { return _pendingRequests.size(); }
    FetchDataLayer* getPendingWaitLayer(const std::string& apiName) const;

    // Engine callbacks.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    const char* getTypeName() const override { return "LayerExtension"; }
    void describe(engine::PropertyList& properties) const override;

  protected:
    // sendRequest that tells whether the request went out: false when one of that name is
    // pending or no wait layer could be made.
    bool trySendRequest(const std::string& apiName, const rapidjson::Value& body,
                        bool showWaitLayer, const std::string& extraPath = kEmptyPath);

    // Out of line, so derived screens need not see FetchDataLayer.
    LayerExtension();
    ~LayerExtension() override;
    bool init() override;

  private:
    bool contentNodeContains(engine::Touch* touch) const;
    // Only when the entry is that wait layer, if one is given.
    void removePendingRequest(const std::string& apiName, const FetchDataLayer* only = nullptr);
    void makeBlurSprite();

    engine::RefPtr<engine::EventListenerKeyboard> _keyboardListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
    int _openState = Opening;
    int _layerKind = SceneRoot;
    int _touchMode = ClaimAllTouches;
    engine::RefPtr<engine::Node> _contentNode;      // a child of this screen
    engine::RefPtr<engine::Sprite> _blurSprite;     // a child of this screen
    engine::RefPtr<engine::Sprite> _captureSprite;  // not in the scene
    engine::RefPtr<engine::RenderTexture> _captureTarget;
    engine::RefPtr<engine::RenderTexture> _blurTarget;
    std::map<std::string, engine::RefPtr<FetchDataLayer>> _pendingRequests;
    float _contentScale = 1;
    bool _openAnimation = false;
    bool _closeAnimation = false;
    bool _popEnabled = false;
    bool _blur = false;
    bool _closeOnOutsideTouch = false;
    bool _emptyLayoutShown = false;
};

}  // namespace Galdora
