#pragma once

#include "engine/scene/node.h"

// Placing the parts of the clan screens' nodes.
namespace Galdora::clan_layout {

// The middle of a node's content, in the node's own coordinates.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

// Adds the child to the parent at the position and gives it back; a null child stays null, so
// a missing picture fails the caller's build.
template <class T>
T* place(engine::Node* parent, T* child, const engine::Vec2& position, int z = 0) {
    if (child) {
        child->setPosition(position);
        parent->addChild(child, z);
    }
    return child;
}

}  // namespace Galdora::clan_layout
