/*
 * Runs the life of a screen: it opens with a scale animation, takes touches and the back key,
 * sends server requests and closes through popThis and pop. A request travels from trySendRequest
 * through createRequest to createFetchDataLayer, whose callbacks bring the answer to the virtual
 * handlers and then to removePendingRequest. The pending map ties these parts together, since it
 * refuses a second request of the same name and holds back the back key. Closing is guarded by the
 * open state, and the layer kind decides whether pop takes off a child or a scene. The blurred
 * backdrop is drawn from the running scene while this layer is hidden.
 */
#include "game/core/screens/layer_extension.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <exception>
#include <optional>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/scene/gl_program.h"
#include "engine/scene/gl_program_state.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/fetch_data_layer.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

constexpr float kOpenSeconds = 0.4f;
constexpr float kCloseSeconds = 0.3f;
constexpr float kBlurFadeSeconds = 0.5f;
const engine::Color4B kLayerExtensionDimColor(0, 0, 0, 190);

// The blur pass: the capture is drawn this wide, in pixels.
constexpr int kBlurTargetWidth = 480;
constexpr float kBlurRadius = 8.0f;
constexpr float kBlurSamples = 8.0f;
const char* const kBlurVertexShader = "shaders/blur.vsh";
const char* const kBlurFragmentShader = "shaders/blur.fsh";

const char* const kLayerExtensionSharedPopupSheet = "SharedPopup";
const char* const kEmptyListFrame = "SP_Container.png";
const char* const kEmptyListTextKey = "EMPTY_LISTVIEW_TEXT";
constexpr float kEmptyListTextSize = 12;

// The analytics item of a wallet change that no screen reported itself (both "NONE").
constexpr auto kReplyItemType = static_cast<EGAItemTypes>(22);
constexpr auto kReplyItemId = static_cast<EGAItemId>(51);

// Asked again at each use and not cached, so a changed configuration value takes effect at the
// next blur decision.
bool blurSwitchOn() {
    return GameConfigs::getInstance()->getConfig(LayerExtension::kBlurConfig).asBool();
}

// The match is exact and lower case: "post" gives POST, while "POST" falls through to UNKNOWN.
// createRequest gives an UNKNOWN request neither a body nor a query.
engine::HttpRequest::Type requestTypeFor(const std::string& method) {
    using Type = engine::HttpRequest::Type;
    if (method == "get") {
        return Type::GET;
    }
    if (method == "post") {
        return Type::POST;
    }
    if (method == "put") {
        return Type::PUT;
    }
    if (method == "delete") {
        return Type::DELETE;
    }
    return Type::UNKNOWN;
}

// A Null value is written as the four characters null, so a POST or PUT sent through the overload
// without a body carries that text.
std::string compactJson(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

// The decimal text of an integer member, or nullopt for any other value.
std::optional<std::string> integerText(const rapidjson::Value& value) {
    // Int64 is tried first because it covers negatives and values up to 9223372036854775807;
    // 9223372036854775808 fits only the unsigned branch. Doubles such as 2.0 and booleans match
    // neither test.
    if (value.IsInt64()) {
        return std::to_string(value.GetInt64());
    }
    if (value.IsUint64()) {
        return std::to_string(value.GetUint64());
    }
    return std::nullopt;
}

// The wallet and quest changes every reply's "data" object may carry. Malformed data is outside
// input: it never escapes as an exception, and a malformed wallet leaves the wallet as it was
// and is not passed on to the quests.
void applyReplyData(const rapidjson::Value& data) {
    // An exception leaving here would also skip the removePendingRequest at the end of
    // sendRequestSuccedded.
    try {
        if (!UserSystem::getInstance()->updateWallet(data, kReplyItemType, kReplyItemId, false)) {
            return;
        }
        RequestHooks::get().updateQuestData(data);
    } catch (const std::exception&) {
        // The quest part was malformed; the screen's handler has the whole reply.
    }
}

}  // namespace

LayerExtension* LayerExtension::create() {
    return engine::createRef(new LayerExtension(), [](LayerExtension* l) { return l->init(); });
}

LayerExtension* LayerExtension::create(const engine::Color4B& color) {
    return engine::createRef(new LayerExtension(),
                             [&](LayerExtension* l) { return l->initWithColor(color); });
}

// The screen keeps the SceneRoot kind set by initExtension, which is what makes its later pop take
// the scene off the director and not look for a parent.
engine::Scene* LayerExtension::createSceneWith(LayerExtension* screen) {
    if (!screen) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    if (scene) {
        scene->addChild(screen);
    }
    return scene;
}

LayerExtension::LayerExtension() = default;

LayerExtension::~LayerExtension() = default;

bool LayerExtension::init() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    if (!LayerColor::initWithColor(engine::Color4B::TRANSPARENT_BLACK, size.width, size.height)) {
        return false;
    }
    // Set before initExtension, which leaves both flags alone, so a derived override of it can
    // still turn an animation off.
    _openAnimation = true;
    _closeAnimation = true;
    return initExtension();
}

// Both animation flags start as false, so a screen made this way appears and closes without
// scaling unless setOpenAnimation or setCloseAnimation is called.
bool LayerExtension::initWithColor(const engine::Color4B& color) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    return LayerColor::initWithColor(color, size.width, size.height) && initExtension();
}

// Puts the screen back to its starting state, including no content node, blur off and kind
// SceneRoot. A derived initialiser must therefore set its own values after this has run, or they
// are lost. Until it runs, _popEnabled is false and popThis does nothing.
bool LayerExtension::initExtension() {
    _blurSprite = nullptr;
    _captureSprite = nullptr;
    _blur = false;
    _closeOnOutsideTouch = false;
    _emptyLayoutShown = false;

    _keyboardListener = engine::EventListenerKeyboard::create();
    _touchListener = engine::EventListenerTouchOneByOne::create();
    if (!_keyboardListener || !_touchListener) {
        return false;
    }
    // The listeners call the virtual methods, so a derived screen changes key and touch handling
    // by overriding and does not register listeners of its own.
    _keyboardListener->onKeyPressed = [this](engine::EventKeyboard::KeyCode key,
                                             engine::Event* event) { onKeyPressed(key, event); };
    _keyboardListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key,
                                              engine::Event* event) { onKeyReleased(key, event); };
    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(_keyboardListener.get(), this);

    // Swallowing keeps a touch claimed by onTouchBegan from the listeners behind this one, so the
    // touch mode also decides what the screens underneath receive.
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    _touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMove(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);

    _openState = Opening;
    _layerKind = SceneRoot;
    _touchMode = ClaimAllTouches;
    _contentNode = nullptr;
    _popEnabled = true;
    // The base update is empty; scheduling it here lets a derived screen get its frame ticks just
    // by overriding update.
    scheduleUpdate();
    return true;
}

// --- Stack -----------------------------------------------------------------------------------

void LayerExtension::pushPopup(LayerExtension* popup) {
    if (!popup) {
        return;
    }
    // Replaces the SceneRoot kind left by initExtension. With the old kind, closing the popup
    // would pop the whole running scene and not just this child.
    popup->_layerKind = Popup;
    addChild(popup, kPopupZOrder);
}

void LayerExtension::pushOverlay(LayerExtension* overlay) {
    if (!overlay) {
        return;
    }
    overlay->_layerKind = Overlay;
    addChild(overlay, kOverlayZOrder);
}

void LayerExtension::popThis() {
    // The Closing state lasts through the close animation, so a second back key or outside touch
    // in that time cannot queue a second pop. A screen that is still opening may be closed.
    if (!_popEnabled || _openState == Closing) {
        return;
    }
    // The fade takes 0.5 s but the content closes in 0.3 s, and the backdrop leaves with the
    // screen. A fully opaque backdrop is thus at about 40 percent when pop removes it.
    if (_blur && _blurSprite && blurSwitchOn()) {
        _blurSprite->runAction(engine::FadeOut::create(kBlurFadeSeconds));
    }
    auto* popNow = engine::CallFunc::create([this] { pop(); });
    if (_contentNode && _closeAnimation) {
        // The pop is the last step of the content node's own action, so stopping that node's
        // actions during the close also stops the pop and leaves the screen in the Closing state.
        _contentNode->runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::ScaleTo::create(kCloseSeconds, 0)), popNow));
    } else {
        // Runs on the next action step, never inside this call.
        runAction(popNow);
    }
    // Both branches only queue the pop, so this object still exists when the state is written.
    _openState = Closing;
}

// Unlike popThis, this checks neither the pop switch nor the open state, so a direct call removes
// the screen even while popping is disabled.
void LayerExtension::pop() {
    switch (_layerKind) {
        case Popup:
        case Overlay: {
            // The parent refreshes while this screen is still its child. A parent of another node
            // type gets no refresh, but the screen is removed all the same.
            if (auto* parent = dynamic_cast<LayerExtension*>(getParent())) {
                parent->refreshPopup();
            }
            // The parent is read again because a refreshPopup override may already have detached
            // this screen. Removal can destroy this object, so no member is used after it.
            if (getParent()) {
                removeFromParent();
            }
            break;
        }
        case SceneRoot:
            engine::Director::getInstance()->popScene();
            break;
        default:
            break;
    }
}

void LayerExtension::refreshPopup() {}

// Set the scale before the screen enters: onEnter copies the value into its animation as the
// target, and a later change does not redirect an animation that is already running.
void LayerExtension::setContentScale(float scale) {
    _contentScale = scale;
    if (_contentNode) {
        _contentNode->setScale(scale);
    }
}

// --- Entering, touches and keys --------------------------------------------------------------

void LayerExtension::onEnter() {
    LayerColor::onEnter();
    if (_contentNode && _openAnimation) {
        // Starting from 0 makes the animation grow the node up to the content scale; with a scale
        // of 0.8 it runs from 0 to 0.8 in 0.4 s.
        _contentNode->setScale(0);
        _contentNode->runAction(
            engine::Sequence::create(engine::EaseExponentialOut::create(
                                         engine::ScaleTo::create(kOpenSeconds, _contentScale)),
                                     engine::CallFunc::create([this] { openActionFinished(); })));
    } else {
        // This path does not go through openActionFinished, so a screen without an open animation
        // has to call blurNow itself to get the blurred backdrop.
        _openState = Open;
    }
}

void LayerExtension::onEnterTransitionDidFinish() {
    LayerColor::onEnterTransitionDidFinish();
}

void LayerExtension::onExit() {
    LayerColor::onExit();
}

void LayerExtension::update(float) {}

void LayerExtension::openActionFinished() {
    _openState = Open;
    // setBlur dims at once when it finds the switch off, so only the blurred picture is left to
    // make here. It waits for the end of the animation.
    if (blurSwitchOn()) {
        blurNow();
    }
}

void LayerExtension::onTouchMove(engine::Touch*, engine::Event*) {}

// The bounding box is in the coordinates of the content node's parent, so the touch is converted
// to this layer's space; that fits only a direct child. Without a content node the answer is
// false, and ClaimContentTouches then claims nothing.
bool LayerExtension::contentNodeContains(engine::Touch* touch) const {
    return _contentNode &&
           _contentNode->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

bool LayerExtension::onTouchBegan(engine::Touch* touch, engine::Event*) {
    switch (_touchMode) {
        case ClaimAllTouches:
            if (_contentNode && _closeOnOutsideTouch && !contentNodeContains(touch)) {
                popThis();
            }
            // The touch is claimed even when it has just closed the screen, so the same tap does
            // not also press something underneath.
            return true;
        case ClaimContentTouches:
            return contentNodeContains(touch);
        default:
            return false;
    }
}

void LayerExtension::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

void LayerExtension::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) {
    // An overlay returns without stopping the event, so the key goes on to the screen below it.
    // Wait layers are overlays too, which is how the key reaches the screen that sent the request.
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK || _layerKind == Overlay) {
        return;
    }
    keyBack();
    // Stopped even when keyBack refused to close; otherwise the key would go on and could close a
    // screen further down.
    event->stopPropagation();
}

void LayerExtension::keyBack() {
    // Requests sent with a hidden wait layer count too, so the back key can be held without
    // anything showing on the screen.
    if (_pendingRequests.empty()) {
        popThis();
    }
}

// --- Requests --------------------------------------------------------------------------------

void LayerExtension::sendRequest(const std::string& apiName, bool showWaitLayer,
                                 const std::string& extraPath) {
    sendRequest(apiName, rapidjson::Value(), showWaitLayer, extraPath);
}

void LayerExtension::sendRequest(const std::string& apiName, const rapidjson::Value& body,
                                 bool showWaitLayer, const std::string& extraPath) {
    trySendRequest(apiName, body, showWaitLayer, extraPath);
}

bool LayerExtension::trySendRequest(const std::string& apiName, const rapidjson::Value& body,
                                    bool showWaitLayer, const std::string& extraPath) {
    auto* request = createRequest(apiName, body, extraPath);
    return request && createFetchDataLayer(request, apiName, showWaitLayer, true);
}

void LayerExtension::sendRequestWithoutBlackBack(const std::string& apiName,
                                                 const rapidjson::Value& body,
                                                 const std::string& extraPath) {
    if (auto* request = createRequest(apiName, body, extraPath)) {
        createFetchDataLayer(request, apiName, true, false);
    }
}

std::string LayerExtension::makeQueryString(const rapidjson::Value& body) {
    std::string query;
    if (!body.IsObject()) {
        return query;
    }
    for (const auto& member : body.GetObject()) {
        std::optional<std::string> value;
        if (member.value.IsString()) {
            value = std::string(member.value.GetString(), member.value.GetStringLength());
        } else {
            value = integerText(member.value);
        }
        if (!value) {
            continue;
        }
        // The separator depends on what has been written, not on the member's position, so a
        // skipped first member does no harm: {"on":true,"id":5,"n":"x"} gives "?id=5&n=x".
        query += query.empty() ? '?' : '&';
        query += GameHelpers::url_encode(
            std::string(member.name.GetString(), member.name.GetStringLength()));
        query += '=';
        query += GameHelpers::url_encode(*value);
    }
    return query;
}

engine::HttpRequest* LayerExtension::createRequest(const std::string& apiName,
                                                   const rapidjson::Value& body,
                                                   const std::string& extraPath) {
    // The pending map holds one wait layer per name and createFetchDataLayer overwrites the entry
    // without looking, so duplicates have to be stopped here, before a request is made.
    if (hasPendingRequest(apiName)) {
        return nullptr;
    }
    const ServerApiData& row = GameOptions::getInstance()->getServerApisData(apiName);
    auto* request = engine::HttpRequest::create();
    const engine::HttpRequest::Type type = requestTypeFor(row.type);
    request->setRequestType(type);
    std::string url = row.url;
    if (extraPath != kEmptyPath) {
        url += extraPath;
    }
    using Type = engine::HttpRequest::Type;
    if (type == Type::POST || type == Type::PUT) {
        const std::string data = compactJson(body);
        request->setRequestData(data.data(), data.size());
    } else if (type == Type::GET || type == Type::DELETE) {
        // The query goes on last, after extraPath, and brings its own "?", so extraPath must be a
        // plain path part.
        url += makeQueryString(body);
    }
    request->setUrl(url);
    return request;
}

FetchDataLayer* LayerExtension::createFetchDataLayer(engine::HttpRequest* request,
                                                     const std::string& apiName, bool showWaitLayer,
                                                     bool dimBackdrop) {
    FetchDataLayer* waitLayer = FetchDataLayer::create(request, dimBackdrop);
    if (!waitLayer) {
        return nullptr;
    }
    waitLayer->setApiName(apiName);
    waitLayer->setSuccessCallback([this](const std::string& name, const rapidjson::Value& reply) {
        sendRequestSuccedded(name, reply);
    });
    waitLayer->setFailureCallback(
        [this](const std::string& name, FetchFailCause cause, const rapidjson::Value& reply) {
            sendRequestFailed(name, cause, reply);
        });
    // The wait layer passes itself so that only its own entry is removed. If a handler has already
    // cleared the entry and sent the same API again, the map holds the new layer, and the end of
    // the old request must leave it alone. The raw pointer also avoids a layer that keeps itself
    // alive through its own callback.
    waitLayer->setEndCallback(
        [this, waitLayer](const std::string& name) { removePendingRequest(name, waitLayer); });
    waitLayer->setTouchMode(ClaimAllTouches);
    // Stored before the layer is added, so hasPendingRequest is already true when the wait layer
    // enters the tree.
    _pendingRequests[apiName] = waitLayer;
    pushOverlay(waitLayer);
    // pushOverlay adds at 80, which is below popups at 100; the raise to 1000 puts the wait layer
    // above them.
    waitLayer->setLocalZOrder(kWaitLayerZOrder);
    // Places the wait layer at the world origin even when this screen is moved: for an unscaled
    // screen with its origin at (50, 20) the result is (-50, -20).
    waitLayer->setPosition(convertToNodeSpace(engine::Vec2::ZERO));
    if (!showWaitLayer) {
        waitLayer->setVisible(false);
        // Hiding the layer does not stop it from claiming touches, so the mode is changed as well
        // and the screen stays usable while the request runs.
        waitLayer->setTouchMode(ClaimNoTouches);
    }
    return waitLayer;
}

FetchDataLayer* LayerExtension::getPendingWaitLayer(const std::string& apiName) const {
    const auto it = _pendingRequests.find(apiName);
    return it == _pendingRequests.end() ? nullptr : it->second.get();
}

void LayerExtension::removePendingRequest(const std::string& apiName, const FetchDataLayer* only) {
    const auto it = _pendingRequests.find(apiName);
    // A request is often removed twice, first by the base handler and then by the end callback;
    // the second call finds no entry and returns.
    if (it == _pendingRequests.end() || (only && it->second.get() != only)) {
        return;
    }
    // This reference keeps the wait layer alive after the erase drops the map's own, so its parent
    // can still be read and the layer detached.
    const engine::RefPtr<FetchDataLayer> waitLayer = it->second;
    _pendingRequests.erase(it);
    if (waitLayer->getParent()) {
        waitLayer->removeFromParent();
    }
}

// Overrides call this last, so code in an override that reads the wallet before that call still
// sees the values from before the reply. A "data" that is absent or not an object is skipped, and
// the request is still removed.
void LayerExtension::sendRequestSuccedded(const std::string& apiName,
                                          const rapidjson::Value& reply) {
    if (reply.IsObject()) {
        const auto data = reply.FindMember("data");
        if (data != reply.MemberEnd() && data->value.IsObject()) {
            applyReplyData(data->value);
        }
    }
    removePendingRequest(apiName);
}

void LayerExtension::sendRequestFailed(const std::string& apiName, FetchFailCause,
                                       const rapidjson::Value&) {
    removePendingRequest(apiName);
}

// --- Backdrop --------------------------------------------------------------------------------

void LayerExtension::setBlur(bool on) {
    // Only the change from off to on dims. Turning the flag off leaves the fill colour as it is,
    // and an existing blur sprite stays until the next blurNow.
    if (on && !_blur && !blurSwitchOn()) {
        setFillColor(kLayerExtensionDimColor);
    }
    _blur = on;
}

void LayerExtension::blurNow() {
    if (!_blur) {
        if (_blurSprite) {
            _blurSprite->removeFromParent();
            _blurSprite = nullptr;
        }
        return;
    }
    if (!blurSwitchOn()) {
        setFillColor(kLayerExtensionDimColor);
        return;
    }
    const bool wasVisible = isVisible();
    // Hidden during the capture so that the picture shows what lies behind this screen, without
    // its content or an earlier backdrop. makeBlurSprite can return at several points, so
    // visibility is restored here, and only if the screen was visible before.
    setVisible(false);
    makeBlurSprite();
    if (wasVisible) {
        setVisible(true);
    }
}

// Works in two passes: the running scene is drawn into a small target, then that picture is drawn
// through the blur shader into a second target, whose texture becomes the backdrop. _blurSprite is
// replaced only near the end, so an early return leaves the previous backdrop in place.
void LayerExtension::makeBlurSprite() {
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    if (visible.width <= 0) {
        return;
    }
    const int width = kBlurTargetWidth;
    // Keeps the proportions of the view and cuts off the fraction: 1280 by 720 gives 720 / 1280 *
    // 480 = 270. The width check above prevents a division by zero.
    const int height = static_cast<int>(visible.height / visible.width * kBlurTargetWidth);
    const engine::Vec2 middle(visible.width / 2, visible.height / 2);
    const auto makeTarget = [&] {
        auto* target = engine::RenderTexture::create(width, height, engine::PixelFormat::RGBA4444,
                                                     engine::DepthStencilFormat::D24S8);
        if (target) {
            target->setKeepMatrix(true);
        }
        return target;
    };

    _captureTarget = makeTarget();
    if (!_captureTarget) {
        return;
    }
    _captureTarget->beginWithClear(0, 0, 0, 1);
    _captureTarget->drawNode(director->getRunningScene());
    _captureTarget->end();
    _captureSprite = engine::Sprite::createWithTexture(_captureTarget->getTexture());
    if (!_captureSprite) {
        return;
    }
    _captureSprite->setPosition(middle);
    // Render target textures are stored bottom row first, so the sprite has to be flipped to stand
    // upright; the result of the second pass needs the same.
    _captureSprite->setFlippedY(true);

    // If the shader program cannot be made, the capture is drawn without it and the backdrop is an
    // unblurred copy.
    if (auto* program =
            engine::GLProgram::createWithFilenames(kBlurVertexShader, kBlurFragmentShader)) {
        // OpenGL applies attribute locations at link time, so both bindings have to come before
        // link.
        program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_POSITION,
                                    engine::GLProgram::VERTEX_ATTRIB_POSITION);
        program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD,
                                    engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
        program->link();
        _captureSprite->setGLProgram(program);
        engine::GLProgramState* state = _captureSprite->getGLProgramState();
        const engine::Size pixels = _captureTarget->getTexture()->getContentSizeInPixels();
        state->setUniformVec2("u_resolution", engine::Vec2(pixels.width, pixels.height));
        state->setUniformFloat("u_blurRadius", kBlurRadius);
        state->setUniformFloat("u_sampleNum", kBlurSamples);
    }

    _blurTarget = makeTarget();
    if (!_blurTarget) {
        return;
    }
    _blurTarget->beginWithClear(0, 0, 0, 1);
    _blurTarget->drawNode(_captureSprite.get());
    _blurTarget->end();
    auto* blur = engine::Sprite::createWithTexture(_blurTarget->getTexture());
    if (!blur) {
        return;
    }
    // A second blurNow replaces the backdrop instead of stacking another one.
    if (_blurSprite) {
        _blurSprite->removeFromParent();
    }
    _blurSprite = blur;
    blur->setPosition(middle);
    blur->setFlippedY(true);
    blur->setOpacity(0);
    // Undoes the reduction to 480: at a width of 1280 the factor is about 2.67, which brings a
    // height of 270 back to 720.
    blur->setScale(visible.width / kBlurTargetWidth);
    addChild(blur, kBlurZOrder);
    blur->runAction(engine::FadeIn::create(kBlurFadeSeconds));
}

void LayerExtension::setPosEnable(bool, float, float) {}

// --- Empty list ------------------------------------------------------------------------------

bool LayerExtension::setEmptyLayoutToListView(engine::ui::ListView* listView, bool once) {
    // The flag belongs to the screen, not to the list view, so with once set a second list on the
    // same screen gets no box after the first one did.
    if (!listView || (once && _emptyLayoutShown)) {
        return false;
    }
    // Clearing first also removes a box from an earlier call, so repeated calls do not stack
    // boxes. The list stays empty if the frame or label cannot be made.
    listView->removeAllItems();
    // The sheet has to be loaded before the frame is looked up by name below.
    GameHelpers::addLocalizedSpriteFrames(kLayerExtensionSharedPopupSheet);
    auto* container = engine::Scale9Sprite::createWithSpriteFrameName(kEmptyListFrame);
    if (!container) {
        return false;
    }
    const engine::Size size = container->getContentSize();
    container->setPosition(size.width / 2, size.height / 2);
    auto* label = gdLabel::createByKey(
        kEmptyListTextKey, kEmptyListTextSize, size, engine::TextHAlignment::CENTER,
        engine::TextVAlignment::CENTER, LabelStyle::FirstOutlineShadow);
    if (!label) {
        return false;
    }
    label->setTextColor(engine::Color4B::WHITE);
    label->setPosition(size.width / 2, size.height / 2);
    container->addChild(label);

    auto* item = engine::ui::Layout::create();
    item->setContentSize(size);
    item->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    item->setPosition(listView->getContentSize().width * 0.5f, size.height * 0.5f);
    item->setTag(kEmptyListItemTag);
    item->addChild(container);
    listView->pushBackCustomItem(item);
    // Set only on success, so a failed attempt can be repeated even with once set.
    _emptyLayoutShown = true;
    return true;
}

void LayerExtension::describe(engine::PropertyList& properties) const {
    LayerColor::describe(properties);
    properties.emplace_back("kind", std::to_string(_layerKind));
    properties.emplace_back("open", std::to_string(_openState));
    properties.emplace_back("touch", std::to_string(_touchMode));
    if (!_pendingRequests.empty()) {
        std::string names;
        // The map is ordered by name, so the list comes out sorted whatever the sending order:
        // requests "b" and then "a" print as "a,b".
        for (const auto& [name, layer] : _pendingRequests) {
            names += (names.empty() ? "" : ",") + name;
        }
        properties.emplace_back("pending", names);
    }
}

}  // namespace Galdora
