#include "engine/base/autorelease_pool.h"

#include <algorithm>

#include "engine/base/ref.h"

namespace engine {

namespace {
constexpr size_t kDeadLookahead = 8;
}  // namespace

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
    // Destructors release children and may autorelease more objects: loop until quiet. The
    // lists keep their capacity from frame to frame (index loops: they grow while walked).
    while (!_pendingReleases.empty() || !_dead.empty()) {
        for (size_t i = 0; i < _pendingReleases.size(); ++i) {
            _pendingReleases[i]->release();
        }
        _pendingReleases.clear();
        for (size_t i = 0; i < _dead.size(); ++i) {
            // Objects freed together are rarely near each other: fetch a few ahead.
            if (i + kDeadLookahead < _dead.size()) {
                __builtin_prefetch(_dead[i + kDeadLookahead], 1);
            }
            Ref* object = _dead[i];
            object->_awaitingDeletion = false;
            if (object->_referenceCount == 0) {
                delete object;
            }
        }
        _dead.clear();
    }
    _draining = false;
}

}  // namespace engine
