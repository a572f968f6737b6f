#include "engine/base/autorelease_pool.h"

#include <algorithm>

#include "engine/base/ref.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
    _pendingReleases.push_back(object);
}

void AutoreleasePool::addDead(Ref* object) {
    _dead.push_back(object);
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_pendingReleases.begin(), _pendingReleases.end(), object) !=
           _pendingReleases.end();
}

void AutoreleasePool::drain() {
    if (_draining) {
        return;
    }
    _draining = true;
    // Destructors release children and may autorelease more objects: loop until quiet.
    while (!_pendingReleases.empty() || !_dead.empty()) {
        std::vector<Ref*> releases;
        releases.swap(_pendingReleases);
        for (Ref* object : releases) {
            object->release();
        }
        std::vector<Ref*> dead;
        dead.swap(_dead);
        for (Ref* object : dead) {
            object->_awaitingDeletion = false;
            if (object->_referenceCount == 0) {
                delete object;
            }
        }
    }
    _draining = false;
}

}  // namespace engine
