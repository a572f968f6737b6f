/*
 * Builds screen-sized scenes and layers, and colour layers whose fill is held in the node's own
 * colour and opacity.
 */
#include "engine/scene/scene.h"

#include "engine/runtime/director.h"

namespace engine {

namespace {
void fillScreen(Node* node) {
    // Keeps the bottom-left corner at the position, so a node at (0, 0) covers the screen although
    // its anchor is in the middle.
    node->setIgnoreAnchorPointForPosition(true);
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setContentSize(Director::getInstance()->getVisibleSize());
}
}  // namespace

Scene* Scene::create() {
    return createRef(new Scene(), [](Scene* s) { return s->init(); });
}

bool Scene::init() {
    fillScreen(this);
    return true;
}

Layer* Layer::create() {
    return createRef(new Layer(), [](Layer* l) { return l->init(); });
}

bool Layer::init() {
    fillScreen(this);
    return true;
}

LayerColor* LayerColor::create() {
    return create(Color4B::TRANSPARENT_BLACK);
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createRef(new LayerColor(),
                     [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    // Must follow Layer::init, which sets the visible size and would overwrite the requested one.
    setContentSize(Size(width, height));
    setFillColor(color);
    return true;
}

// Splits the fill: (255, 0, 0, 128) becomes colour (255, 0, 0) and opacity 128, so a later
// setOpacity changes the fill's alpha too.
void LayerColor::setFillColor(const Color4B& color) {
    setColor(color.rgb());
    setOpacity(color.a);
}

void LayerColor::describe(PropertyList& properties) const {
    Color4B c = getFillColor();
    properties.emplace_back("fill", std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                                        std::to_string(c.b) + "," + std::to_string(c.a));
}

}  // namespace engine
