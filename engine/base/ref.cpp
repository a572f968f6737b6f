/*
 * Keeps the counts in plain integers and hands an object to the pool when its count reaches zero.
 */
#include "engine/base/ref.h"

#include <cassert>

#include "engine/base/autorelease_pool.h"

namespace engine {

namespace {
int64_t gLiveObjects = 0;
}

Ref::Ref() {
    ++gLiveObjects;
}

Ref::~Ref() {
    --gLiveObjects;
}

void Ref::retain() {
    assert(_referenceCount < UINT32_MAX);
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0);
    if (_referenceCount == 0) {
        return;
    }
    // While the flag is set, an object retained and released again is not queued a second time.
    if (--_referenceCount == 0 && !_awaitingDeletion) {
        _awaitingDeletion = true;
        AutoreleasePool::getInstance()->addDead(this);
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

int64_t Ref::liveObjectCount() {
    return gLiveObjects;
}

}  // namespace engine
