#pragma once

#include "engine/scene/node.h"

// Placing the parts of the clan screens' nodes.
namespace Galdora::clan_layout {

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
