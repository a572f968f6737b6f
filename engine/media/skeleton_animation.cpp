/*
 * Plays skeleton animations on numbered tracks and shows the resulting attachments in slots. An
 * update does not jump by the whole frame: it repeatedly finds the earliest due step on any track,
 * moves all clocks to it, plays it and looks again, so starts, keys, mix ends and takeovers happen
 * in time order. Listeners run in the middle of this and may change tracks, so state is written
 * before they are called and entries are held by RefPtr meanwhile. End notices of replaced or
 * cleared entries wait in a pending list that update empties.
 */
#include "engine/media/skeleton_animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/media/skeleton_atlas.h"
#include "engine/scene/describe_format.h"
#include "engine/storage/file_utils.h"

namespace engine {

namespace {
// Lets a key due a hair after the end of an update fire in it, so that adding up float frame
// times reaches a key placed at their sum.
constexpr double kTimeTolerance = 1e-4;

// Node seconds until an entry's own clock has moved by localSeconds.
double toNodeSeconds(double localSeconds, float timeScale) {
    // This test comes before the one on timeScale, so a step that is already due still happens on
    // an entry with a stopped clock.
    if (localSeconds <= 0) {
        return 0;
    }
    if (timeScale <= 0) {
        // Infinity lies beyond any limit in findNext, so the step is not chosen. Otherwise 1 local
        // second at scale 2 takes 0.5 node seconds.
        return std::numeric_limits<double>::infinity();
    }
    return localSeconds / timeScale;
}

// The entry's own listener, then the node-wide one; each is read just before its call since
// the first may change or drop the second.
template <class Listener, class... Args>
void notify(const Listener& own, const Listener& nodeWide, TrackEntry* entry, const Args&... args) {
    // The local copy keeps the callable alive while it runs, even if it clears or replaces the
    // listener it was copied from.
    if (Listener listener = own) {
        listener(entry, args...);
    }
    if (Listener listener = nodeWide) {
        listener(entry, args...);
    }
}

// Milliseconds are enough for dumps and keep them free of float noise.
std::string formatTime(double seconds) {
    return formatNumber(static_cast<float>(std::round(seconds * 1000) / 1000));
}
}  // namespace

// ---- creation -------------------------------------------------------------------------------

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data,
                                                     AttachmentLoader loader) {
    return createRef(new SkeletonAnimation(), [&](SkeletonAnimation* node) {
        return node->initWithData(std::move(data), std::move(loader));
    });
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonPath,
                                                         const std::string& atlasPath,
                                                         float scale) {
    FileUtils* files = FileUtils::getInstance();
    const std::string atlasFile = files->fullPathForFilename(atlasPath);
    const std::string skeletonFile = files->fullPathForFilename(skeletonPath);
    if (atlasFile.empty() || skeletonFile.empty()) {
        return nullptr;
    }
    std::shared_ptr<const SkeletonAtlas> atlas = SkeletonAtlas::load(atlasFile);
    if (!atlas) {
        return nullptr;
    }
    // Data that failed to load arrives as null and is refused by initWithData.
    SkeletonAnimation* node = createWithData(SkeletonData::load(skeletonFile, *atlas, scale));
    if (node) {
        node->_skeletonFile = skeletonPath;
    }
    return node;
}

bool SkeletonAnimation::initWithData(std::shared_ptr<const SkeletonData> data,
                                     AttachmentLoader loader) {
    if (!data || !Node::init()) {
        return false;
    }
    _data = std::move(data);
    _loader = std::move(loader);
    _slots.reserve(_data->getSlots().size());
    for (const SkeletonSlotData& slot : _data->getSlots()) {
        // Each slot points into the skeleton data, which _data keeps alive.
        _slots.push_back(SkeletonSlot(&slot));
    }
    // Needs _data, _loader and the slots in place, since showing an attachment may call the
    // loader.
    setSlotsToSetupPose();
    return true;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::cleanup() {
    Node::cleanup();
    _startListener = nullptr;
    _endListener = nullptr;
    _completeListener = nullptr;
    _eventListener = nullptr;
    // Listeners can hold references back to the node or its owner, so they are dropped from every
    // entry still reachable: current ones, those being mixed out, queued ones and those waiting
    // for their end notice.
    for (auto& [index, track] : _tracks) {
        for (TrackEntry* entry = track.current.get(); entry; entry = entry->_mixingFrom.get()) {
            entry->clearListeners();
        }
        for (auto& entry : track.queue) {
            entry->clearListeners();
        }
    }
    for (auto& entry : _pendingEnds) {
        entry->clearListeners();
    }
}

// ---- tracks ---------------------------------------------------------------------------------

RefPtr<TrackEntry> SkeletonAnimation::newEntry(const SkeletonAnimationData& animation,
                                               int trackIndex, bool loop) {
    RefPtr<TrackEntry> entry(new TrackEntry(_data, &animation, trackIndex, loop));
    entry->release();  // the RefPtr is now the only owner
    return entry;
}

// Makes entry the current one and decides what it mixes from. If A is mixing out under a started B
// and C arrives, A ends and C mixes from B. If B had not started, C takes over the mix from A.
void SkeletonAnimation::replaceCurrent(Track& track, const RefPtr<TrackEntry>& entry) {
    RefPtr<TrackEntry> old = std::move(track.current);
    track.current = entry;
    if (!old) {
        return;
    }
    if (old->_started) {
        // Only the newest mix is kept; an older one ends now.
        if (old->_mixingFrom) {
            endLater(std::move(old->_mixingFrom));
        }
        entry->_mixingFrom = old;
    } else {
        // Never started, so it leaves without a trace; the mix it was doing goes on.
        entry->_mixingFrom = std::move(old->_mixingFrom);
    }
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    if (trackIndex < 0) {
        return nullptr;
    }
    if (name.empty()) {
        clearTrack(trackIndex);
        return nullptr;
    }
    // Looked up before the track is touched, so an unknown name leaves the running animation and
    // its queue as they were.
    const SkeletonAnimationData* animation = _data->findAnimation(name);
    if (!animation) {
        return nullptr;
    }
    RefPtr<TrackEntry> entry = newEntry(*animation, trackIndex, loop);
    Track& track = _tracks[trackIndex];
    // Queued entries are dropped without any notice to their listeners.
    track.queue.clear();
    if (TrackEntry* current = track.current.get()) {
        // An entry that has not started was never visible, so the mix time is looked up from the
        // animation it was itself mixing from, if there is one. This mirrors the choice in
        // replaceCurrent.
        TrackEntry* from = current->_started ? current : current->_mixingFrom.get();
        if (from) {
            entry->_mixDuration = getMix(from->getAnimationName(), name);
        }
    }
    replaceCurrent(track, entry);
    return entry.get();
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop,
                                            float delay) {
    const SkeletonAnimationData* animation = trackIndex < 0 ? nullptr : _data->findAnimation(name);
    if (!animation) {
        return nullptr;
    }
    RefPtr<TrackEntry> entry = newEntry(*animation, trackIndex, loop);
    entry->_delay = delay;
    Track& track = _tracks[trackIndex];
    TrackEntry* last = track.queue.empty() ? track.current.get() : track.queue.back().get();
    if (!last) {
        entry->_delay = std::max(0.0f, delay);
        // On an empty track the entry becomes current at once with a negative clock. A delay of
        // 1.5 starts it at -1.5, and findNext lets it start when the clock reaches 0.
        entry->_trackTime = -entry->_delay;
        track.current = entry;
        return entry.get();
    }
    entry->_mixDuration = getMix(last->getAnimationName(), name);
    double startAfter = delay;
    // A positive delay counts from the start of the previous entry. Zero or less counts from its
    // end: the end of the current loop when looping, otherwise its duration or its present time if
    // that is later. With duration 2, loop index 1 and delay -0.5, the takeover comes at 2 * 2 -
    // 0.5 = 3.5 on the previous entry's clock.
    if (delay <= 0) {
        const double duration = last->_animation->duration;
        startAfter =
            last->_loop ? duration * (last->_loopIndex + 1) : std::max(duration, last->_trackTime);
        startAfter = std::max(0.0, startAfter + delay);
    }
    entry->_startAfter = startAfter;
    track.queue.push_back(entry);
    return entry.get();
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    auto it = _tracks.find(trackIndex);
    return it == _tracks.end() ? nullptr : it->second.current.get();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    auto it = _tracks.find(trackIndex);
    if (it == _tracks.end()) {
        return;
    }
    // The entry is taken out and the track erased first, so the end notices later find the track
    // already gone.
    RefPtr<TrackEntry> current = std::move(it->second.current);
    _tracks.erase(it);
    if (!current) {
        return;
    }
    if (current->_mixingFrom) {
        // The older entry, still mixing out, is put in line before the current one. An entry that
        // never started gets no end notice.
        endLater(std::move(current->_mixingFrom));
    }
    if (current->_started) {
        endLater(std::move(current));
    }
}

void SkeletonAnimation::clearTracks() {
    // Takes the first track anew each time because clearTrack erases it, which would invalidate a
    // loop iterator.
    while (!_tracks.empty()) {
        clearTrack(_tracks.begin()->first);
    }
}

void SkeletonAnimation::setMix(const std::string& from, const std::string& to, float seconds) {
    // The pair is directional: a mix from walk to run says nothing about run to walk. Negative
    // times become 0.
    _mixes[{from, to}] = seconds < 0 ? 0 : seconds;
}

float SkeletonAnimation::getMix(const std::string& from, const std::string& to) const {
    auto it = _mixes.find({from, to});
    return it == _mixes.end() ? _defaultMix : it->second;
}

// ---- time -----------------------------------------------------------------------------------

void SkeletonAnimation::update(float dt) {
    // A listener may release the last outside reference to this node, so one is held until the
    // update is over.
    RefPtr<SkeletonAnimation> keepAlive(this);
    deliverPendingEnds();
    double remaining = static_cast<double>(dt) * _timeScale;
    // Written as a negation so that NaN is turned away along with zero and negative time.
    if (!(remaining > 0)) {
        return;
    }
    for (auto& [index, track] : _tracks) {
        if (TrackEntry* entry = track.current.get()) {
            // Allows one more loop per update to an animation of zero duration. Its loop end is
            // due immediately every time, so without a limit the loop below would not finish. With
            // loop index 4 the limit is 5, and after one completion the index is 5 and the entry
            // waits for the next update.
            entry->_loopLimit = entry->_loopIndex + 1;
        }
    }
    // With 0.5 s remaining and a key due in 0.2 s, the clocks move 0.2, the key plays, and the
    // search goes on with 0.3 left. Searching again after each step also picks up tracks that a
    // listener changed.
    while (std::optional<Next> next = findNext(remaining + kTimeTolerance)) {
        advance(next->offset);
        // A step found within the tolerance can lie slightly past the remaining time, hence the
        // floor at 0.
        remaining = std::max(0.0, remaining - next->offset);
        play(*next);
        deliverPendingEnds();
    }
    advance(remaining);
}

void SkeletonAnimation::deliverPendingEnds() {
    while (!_pendingEnds.empty()) {
        std::vector<RefPtr<TrackEntry>> ended;
        // Listeners may add new ends while these are delivered. Swapping keeps the loop off a
        // changing vector, and the outer loop then takes the new ones.
        ended.swap(_pendingEnds);
        for (auto& entry : ended) {
            notify(entry->_endListener, _endListener, entry.get());
        }
    }
}

std::optional<SkeletonAnimation::Next> SkeletonAnimation::findNext(double limit) const {
    std::optional<Next> best;
    // Strictly earlier wins: ties go to the lower track, then to the order of the checks below.
    const auto consider = [&](double offset, int trackIndex, Step step) {
        if (offset <= limit && (!best || offset < best->offset)) {
            best = Next{offset, trackIndex, step};
        }
    };
    for (const auto& [index, track] : _tracks) {
        const TrackEntry* entry = track.current.get();
        if (!entry) {
            continue;
        }
        const float scale = entry->_timeScale;
        if (!entry->_started) {
            // Before the start the track time is negative, so its negation is the wait that is
            // left.
            consider(toNodeSeconds(-entry->_trackTime, scale), index, Step::Start);
        } else {
            if (entry->_mixingFrom) {
                consider(toNodeSeconds(entry->_mixDuration - entry->_mixTime, scale), index,
                         Step::MixEnd);
            }
            const SkeletonAnimationData& animation = *entry->_animation;
            // Animations with a duration may loop as often as the time allows, since every loop
            // uses some up; those without are held to _loopLimit.
            const bool moreLoops = animation.duration > 0 || entry->_loopIndex < entry->_loopLimit;
            if (!entry->_finished && moreLoops) {
                // Once the keys of a loop are used up, the next thing due is the end of the loop.
                // Keys are taken in stored order, so they must be sorted by time.
                const double keyTime = entry->_nextKey < animation.keys.size()
                                           ? animation.keys[entry->_nextKey].time
                                           : animation.duration;
                const double due = entry->_loopIndex * double(animation.duration) + keyTime;
                consider(toNodeSeconds(due - entry->_trackTime, scale), index, Step::Key);
            }
        }
        if (!track.queue.empty()) {
            // A takeover is measured on the current entry's clock, which keeps running after a
            // non-looping animation has finished.
            consider(toNodeSeconds(track.queue.front()->_startAfter - entry->_trackTime, scale),
                     index, Step::TakeOver);
        }
    }
    return best;
}

void SkeletonAnimation::advance(double nodeSeconds) {
    if (nodeSeconds <= 0) {
        return;
    }
    for (auto& [index, track] : _tracks) {
        if (TrackEntry* entry = track.current.get()) {
            const double local = nodeSeconds * entry->_timeScale;
            // Only current entries move. An entry being mixed out keeps its time and plays no more
            // keys.
            entry->_trackTime += local;
            if (entry->_started && entry->_mixingFrom) {
                entry->_mixTime += local;
            }
        }
    }
}

void SkeletonAnimation::play(const Next& next) {
    Track& track = _tracks.at(next.trackIndex);
    // Holds the entry for the whole step, because a listener may clear or replace the track.
    RefPtr<TrackEntry> entry = track.current;
    switch (next.step) {
        case Step::Start:
            // Converting between node and local time can leave the clock just short of the step.
            // Raising it to the exact time keeps the step from lagging; the other steps do the
            // same.
            entry->_trackTime = std::max(entry->_trackTime, 0.0);
            entry->_started = true;
            // Gives an entry that starts within this update its first loop, even when its duration
            // is zero.
            entry->_loopLimit = 1;
            notify(entry->_startListener, _startListener, entry.get());
            break;
        case Step::MixEnd: {
            entry->_mixTime = std::max(entry->_mixTime, double(entry->_mixDuration));
            // Moved out before the notice, so the listener sees the mix as over and the old entry
            // lives until the call returns.
            RefPtr<TrackEntry> from = std::move(entry->_mixingFrom);
            notify(from->_endListener, _endListener, from.get());
            break;
        }
        case Step::Key:
            playKey(entry.get());
            break;
        case Step::TakeOver: {
            RefPtr<TrackEntry> queued = std::move(track.queue.front());
            track.queue.pop_front();
            entry->_trackTime = std::max(entry->_trackTime, queued->_startAfter);
            // The new entry does not start here: the next search finds its start as a step of its
            // own. Its predecessor, if started, becomes the entry it mixes from.
            replaceCurrent(track, queued);
            break;
        }
    }
}

void SkeletonAnimation::playKey(TrackEntry* entry) {
    const SkeletonAnimationData& animation = *entry->_animation;
    // Track time runs on across loops: with duration 2 and loop index 3, a key at 0.5 is due at
    // 6.5.
    const double loopStart = entry->_loopIndex * double(animation.duration);
    if (entry->_nextKey < animation.keys.size()) {
        // The index moves on before the listener runs, so the key is not found again.
        const SkeletonKey& key = animation.keys[entry->_nextKey++];
        entry->_trackTime = std::max(entry->_trackTime, loopStart + key.time);
        if (key.isEvent()) {
            notify(entry->_eventListener, _eventListener, entry, key.event);
        } else {
            // A key with an empty name hides the slot's attachment.
            showAttachment(_slots[key.slot], key.attachment.empty()
                                                 ? nullptr
                                                 : _data->findAttachment(key.slot, key.attachment));
        }
        return;
    }
    // All keys of this loop have been played, so this step is the loop's end.
    entry->_trackTime = std::max(entry->_trackTime, loopStart + animation.duration);
    ++entry->_loopCount;
    if (entry->_loop) {
        ++entry->_loopIndex;
        entry->_nextKey = 0;
    } else {
        // A finished entry stays current, so its pose holds and a queued entry can still take over
        // from it.
        entry->_finished = true;
    }
    // Sent last, so the listener sees the new loop index or the finished flag. The count includes
    // the loop that just ended.
    notify(entry->_completeListener, _completeListener, entry, entry->_loopCount);
}

// ---- slots ----------------------------------------------------------------------------------

void SkeletonAnimation::setSlotsToSetupPose() {
    for (size_t i = 0; i < _slots.size(); ++i) {
        SkeletonSlot& slot = _slots[i];
        slot._color = slot._data->setupColor;
        const std::string& setup = slot._data->setupAttachment;
        showAttachment(slot,
                       setup.empty() ? nullptr : _data->findAttachment(static_cast<int>(i), setup));
    }
}

SkeletonSlot* SkeletonAnimation::findSlot(std::string_view name) {
    const int index = _data->findSlotIndex(name);
    // The pointer refers into _slots, so it is valid only as long as this node.
    return index < 0 ? nullptr : &_slots[index];
}

bool SkeletonAnimation::setAttachment(const std::string& slotName,
                                      const std::string& attachmentName) {
    const int index = _data->findSlotIndex(slotName);
    if (index < 0) {
        return false;
    }
    const SkeletonAttachmentData* attachment = nullptr;
    // An empty name clears the slot and succeeds, while an unknown one fails and leaves the slot
    // as it was.
    if (!attachmentName.empty()) {
        attachment = _data->findAttachment(index, attachmentName);
        if (!attachment) {
            return false;
        }
    }
    showAttachment(_slots[index], attachment);
    return true;
}

void SkeletonAnimation::showAttachment(SkeletonSlot& slot,
                                       const SkeletonAttachmentData* attachment) {
    if (!attachment) {
        slot._attachment.clear();
        slot._picture.clear();
        return;
    }
    slot._attachment = attachment->name;
    // The loader, when given, chooses the picture for this slot and attachment; without one the
    // attachment's own path is used.
    slot._picture = _loader ? _loader(*slot._data, *attachment) : attachment->path;
}

// ---- inspection -----------------------------------------------------------------------------

void SkeletonAnimation::describe(PropertyList& properties) const {
    // Only nodes created from a file carry _skeletonFile, the path as the caller wrote it; others
    // show the path of their data.
    properties.emplace_back("skeleton", _skeletonFile.empty() ? _data->getPath() : _skeletonFile);
    if (_timeScale != 1) {
        properties.emplace_back("timeScale", formatNumber(_timeScale));
    }
    for (const auto& [index, track] : _tracks) {
        const TrackEntry* entry = track.current.get();
        if (!entry) {
            continue;
        }
        const std::string key = "track." + std::to_string(index);
        properties.emplace_back(key, entry->getAnimationName());
        properties.emplace_back(key + ".loop", entry->_loop ? "true" : "false");
        properties.emplace_back(key + ".time", formatTime(entry->getAnimationTime()));
        if (entry->_mixingFrom) {
            properties.emplace_back(key + ".mixFrom", entry->_mixingFrom->getAnimationName());
        }
    }
    for (const SkeletonSlot& slot : _slots) {
        properties.emplace_back("slot." + slot.getName(), slot.getAttachmentName());
        properties.emplace_back("slot." + slot.getName() + ".color", formatColor(slot.getColor()));
    }
    if (_programState) {
        _programState->describe(properties);
    }
}

}  // namespace engine
