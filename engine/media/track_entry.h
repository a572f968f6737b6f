#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/ref.h"
#include "engine/base/ref_ptr.h"
#include "engine/media/skeleton_data.h"

namespace engine {

class TrackEntry;

// Listeners of a track entry. Complete gets the number of completed loops so far (1 on the
// first completion).
using TrackEntryListener = std::function<void(TrackEntry* entry)>;
using TrackCompleteListener = std::function<void(TrackEntry* entry, int loopCount)>;
using TrackEventListener = std::function<void(TrackEntry* entry, const SkeletonEvent& event)>;

// One animation played on one track of a SkeletonAnimation. Hold it in a RefPtr to keep it past
// the moment it leaves its track.
//
// Life of an entry: it is set or queued, starts (start listeners) once any delay has passed,
// reaches the end of its duration (complete listeners, at every loop when looping; a non-looping
// entry then holds its last pose), and ends (end listeners) when it is replaced and its mix out
// is over, or when its track is cleared. An entry that never started never ends either.
class TrackEntry : public Ref {
  public:
    int getTrackIndex() const { return _trackIndex; }
    const SkeletonAnimationData& getAnimation() const { return *_animation; }
    const std::string& getAnimationName() const { return _animation->name; }
    bool getLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

    // Seconds this entry has played, in its own (time-scaled) time; negative during its delay.
    float getTrackTime() const { return static_cast<float>(_trackTime); }
    // Position within the animation: the track time wrapped by the duration when looping,
    // clamped to the duration otherwise.
    float getAnimationTime() const;
    // Multiplies the node's time scale for this entry.
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    float getDelay() const { return _delay; }

    // Seconds over which this entry takes over from the one it replaced.
    float getMixDuration() const { return _mixDuration; }
    void setMixDuration(float seconds) { _mixDuration = seconds < 0 ? 0 : seconds; }
    // The entry being mixed out, until the mix is over.
    TrackEntry* getMixingFrom() const { return _mixingFrom.get(); }

    bool hasStarted() const { return _started; }
    int getLoopCount() const { return _loopCount; }
    // A non-looping entry that reached its end.
    bool isComplete() const { return _finished; }

    void setStartListener(TrackEntryListener listener) { _startListener = std::move(listener); }
    void setEndListener(TrackEntryListener listener) { _endListener = std::move(listener); }
    void setCompleteListener(TrackCompleteListener listener) {
        _completeListener = std::move(listener);
    }
    void setEventListener(TrackEventListener listener) { _eventListener = std::move(listener); }
    void clearListeners();

  private:
    friend class SkeletonAnimation;
    TrackEntry(std::shared_ptr<const SkeletonData> data, const SkeletonAnimationData* animation,
               int trackIndex, bool loop);

    std::shared_ptr<const SkeletonData> _data;  // keeps the animation alive
    const SkeletonAnimationData* _animation;
    int _trackIndex;
    bool _loop;
    float _timeScale = 1;
    float _delay = 0;
    float _mixDuration = 0;
    double _mixTime = 0;
    RefPtr<TrackEntry> _mixingFrom;
    // Time on the previous entry's clock at which a queued entry takes over.
    double _startAfter = 0;

    double _trackTime = 0;
    bool _started = false;
    bool _finished = false;
    // The loop being played and the index of its next key (keys.size() = its completion).
    int _loopIndex = 0;
    size_t _nextKey = 0;
    int _loopCount = 0;
    // Zero-length looping animations complete at most once per update.
    int _loopLimit = 0;

    TrackEntryListener _startListener;
    TrackEntryListener _endListener;
    TrackCompleteListener _completeListener;
    TrackEventListener _eventListener;
};

}  // namespace engine
