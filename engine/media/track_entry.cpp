/*
 * Maps an entry's running clock to a position inside its animation and drops its callbacks on
 * request.
 */
#include "engine/media/track_entry.h"

#include <algorithm>
#include <cmath>

namespace engine {

TrackEntry::TrackEntry(std::shared_ptr<const SkeletonData> data,
                       const SkeletonAnimationData* animation, int trackIndex, bool loop)
    : _data(std::move(data)), _animation(animation), _trackIndex(trackIndex), _loop(loop) {}

float TrackEntry::getAnimationTime() const {
    const double duration = _animation->duration;
    // The negative time of a delay gives 0, the start of the animation. With duration 2 and track
    // time 5, a looping entry gives 1, another 2.
    const double time = std::max(0.0, _trackTime);
    if (duration <= 0) {
        return 0;
    }
    if (_loop) {
        return static_cast<float>(std::fmod(time, duration));
    }
    return static_cast<float>(std::min(time, duration));
}

void TrackEntry::clearListeners() {
    _startListener = nullptr;
    _endListener = nullptr;
    _completeListener = nullptr;
    _eventListener = nullptr;
}

}  // namespace engine
