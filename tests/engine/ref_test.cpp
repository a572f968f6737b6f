/*
 * Checks the reference counting of engine objects by comparing the number of live ones with the
 * count at the start of each test. An object that reaches zero references is not deleted at once.
 * The autorelease pool deletes it when drained, unless it has been retained again by then.
 */
#include <gtest/gtest.h>

#include "engine/base/autorelease_pool.h"
#include "engine/base/ref_ptr.h"
#include "engine/scene/node.h"

namespace {

using engine::AutoreleasePool;
using engine::Node;
using engine::Ref;
using engine::RefPtr;

TEST(RefTest, AutoreleasedObjectLivesUntilDrainAndHolderKeepsIt) {
    const auto before = Ref::liveObjectCount();
    RefPtr<Node> kept = Node::create();
    Node::create();
    EXPECT_EQ(Ref::liveObjectCount(), before + 2);
    AutoreleasePool::getInstance()->drain();
    // The pool gave up its own hold: the unheld node is gone, and `kept` keeps the other.
    EXPECT_EQ(Ref::liveObjectCount(), before + 1);
    kept.reset();
    EXPECT_EQ(Ref::liveObjectCount(), before + 1) << "release to zero defers the delete";
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST(RefTest, RetainAfterReachingZeroSurvivesTheDrain) {
    const auto before = Ref::liveObjectCount();
    Node* node = Node::create();
    node->retain();
    AutoreleasePool::getInstance()->drain();
    node->release();  // zero: queued for deletion
    node->retain();   // taken back before the drain
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(Ref::liveObjectCount(), before + 1);
    node->release();
    node->retain();
    node->release();  // zero twice before one drain: deleted once
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

}  // namespace
