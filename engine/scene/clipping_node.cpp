/*
 * Holds the stencil by reference outside the child list, so each stage event and cleanup is passed
 * on to it by hand. The stencil enters after this node and leaves before it. The clip area is
 * computed afresh on each request from the current transforms, so nothing has to be invalidated
 * when either node moves.
 */
#include "engine/scene/clipping_node.h"

#include "engine/scene/describe_format.h"
#include "engine/scene/draw_node.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createRef(new ClippingNode(), [&](ClippingNode* c) {
        c->_stencil = stencil;
        return c->init();
    });
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil.get()) {
        return;
    }
    // The old stencil must leave the stage before the assignment drops this node's reference to
    // it. The new one then catches up with the events this node has already had, including the end
    // of the enter transition if that has passed.
    if (_stencil && _stencil->isRunning()) {
        _stencil->onExitTransitionDidStart();
        _stencil->onExit();
    }
    _stencil = stencil;
    if (_stencil && isRunning()) {
        _stencil->onEnter();
        if (hasEnterTransitionFinished()) {
            _stencil->onEnterTransitionDidFinish();
        }
    }
}

std::optional<Rect> ClippingNode::getClippingRect() const {
    if (!_stencil) {
        return std::nullopt;
    }
    // A draw node is measured by its primitives, which may lie anywhere in its space, not by its
    // content size.
    auto* drawNode = dynamic_cast<const DrawNode*>(_stencil.get());
    Rect local =
        drawNode ? drawNode->getPrimitiveBounds() : Rect(Vec2::ZERO, _stencil->getContentSize());
    // The stencil is not attached as a child here, so its path to world space is put together from
    // its own transform and this node's.
    AffineTransform stencilToWorld =
        getNodeToWorldTransform().concat(_stencil->getNodeToParentTransform());
    return stencilToWorld.applyToRect(local);
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil && !_stencil->isRunning()) {
        _stencil->onEnter();
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) {
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) {
        _stencil->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning()) {
        _stencil->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) {
        _stencil->cleanup();
    }
    Node::cleanup();
}

void ClippingNode::describe(PropertyList& properties) const {
    Node::describe(properties);
    if (_inverted) {
        properties.emplace_back("inverted", "true");
    }
    properties.emplace_back("alphaThreshold", formatNumber(_alphaThreshold));
    if (auto rect = getClippingRect()) {
        properties.emplace_back("clip", formatRect(*rect));
    }
}

}  // namespace engine
