#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/skeleton_data.h"
#include "engine/media/track_entry.h"
#include "engine/scene/gl_program_state.h"
#include "engine/scene/node.h"

namespace engine {

class SkeletonAnimation;

// The live state of one slot of a skeleton node.
class SkeletonSlot {
  public:
    const std::string& getName() const { return _data->name; }
    const SkeletonSlotData& getData() const { return *_data; }
    // Empty when the slot shows nothing.
    const std::string& getAttachmentName() const { return _attachment; }
    // The picture the attachment draws (see SkeletonAnimation::AttachmentLoader).
    const std::string& getPicture() const { return _picture; }
    const Color4B& getColor() const { return _color; }
    // Changes red, green and blue and keeps the alpha.
    void setColor(const Color3B& color) { _color = Color4B(color, _color.a); }
    void setColor(const Color4B& color) { _color = color; }

  private:
    friend class SkeletonAnimation;
    explicit SkeletonSlot(const SkeletonSlotData* data) : _data(data) {}

    const SkeletonSlotData* _data;
    std::string _attachment;
    std::string _picture;
    Color4B _color;
};

// A node playing a skeleton: tracks of animations with mixes, slots with their attachments and
// colours, and listeners for starts, ends, completions and events.
//
// Time: the node schedules its own per-frame update when it enters the stage, so the scheduler's
// time scale reaches it through dt; update(dt) may also be called by hand (also off stage).
// Each update multiplies dt by the node's time scale and each track entry's by its own, then
// plays what falls in that time in time order across all tracks (lower track first at equal
// times): entry starts, mix ends, attachment keys, events, completions and queued entries taking
// over. A dt of any length gives the same listener calls, in the same order, as many small ones.
// A time scale of 0 freezes the node.
//
// Listeners run only inside update, one at a time. Ends caused by setAnimation or clearTrack
// are delivered at the start of the next update, or right after the listener that caused them.
// A listener may set or clear animations and remove the node; what it changes is taken into
// account for the rest of the same update. The entry's own listener runs before the node-wide
// one. Cleaning the node up drops every listener.
//
// Attachment keys change a slot only when the animation passes them, so an attachment set by
// hand stays until the next key of that slot. An entry being mixed out neither fires events nor
// changes attachments.
class SkeletonAnimation : public Node {
  public:
    // Picks the picture an attachment draws, called whenever an attachment is shown on a slot
    // (also for the setup pose when the node is made). Without one the picture is the
    // attachment's atlas region.
    using AttachmentLoader =
        std::function<std::string(const SkeletonSlotData& slot, const SkeletonAttachmentData&)>;

    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data,
                                             AttachmentLoader loader = nullptr);
    // Loads the atlas and the skeleton file, found through FileUtils; null when either is
    // missing or fails to load. Main thread only (see SkeletonData::load for workers).
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonPath,
                                                 const std::string& atlasPath, float scale = 1);

    const std::shared_ptr<const SkeletonData>& getSkeletonData() const { return _data; }

    // Tracks. setAnimation replaces what the track plays (queued entries are dropped) and
    // returns the new entry, or null when there is no such animation or the track is negative;
    // the empty name clears the track. addAnimation queues after the last entry of the track:
    // with delay > 0 it takes over that many seconds after the last entry started, otherwise at
    // the last entry's next completion plus delay; on an empty track it starts after delay.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int trackIndex = 0) const;
    // Ends what the track plays and drops its queue.
    void clearTrack(int trackIndex = 0);
    void clearTracks();

    // Mix durations used when an entry replaces another (copied into the entry when it is set).
    void setMix(const std::string& from, const std::string& to, float seconds);
    void setDefaultMix(float seconds) { _defaultMix = seconds < 0 ? 0 : seconds; }
    float getMix(const std::string& from, const std::string& to) const;

    void setTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt) override;

    // Setup pose. Bones do not move in this runtime, so only slots change: attachments and
    // colours go back to the skeleton's setup.
    void setToSetupPose() { setSlotsToSetupPose(); }
    void setBonesToSetupPose() {}
    void setSlotsToSetupPose();

    // Slots, in drawing order.
    std::span<SkeletonSlot> getSlots() { return _slots; }
    std::span<const SkeletonSlot> getSlots() const { return _slots; }
    SkeletonSlot* findSlot(std::string_view name);
    // Shows the slot's attachment of that name (the empty name shows nothing). False, with
    // nothing changed, when there is no such slot or the slot has no such attachment.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    // Bones, with their positions in the node's own coordinates.
    const SkeletonBoneData* findBone(std::string_view name) const { return _data->findBone(name); }

    // Node-wide listeners, called for every entry after the entry's own listener.
    void setStartListener(TrackEntryListener listener) { _startListener = std::move(listener); }
    void setEndListener(TrackEntryListener listener) { _endListener = std::move(listener); }
    void setCompleteListener(TrackCompleteListener listener) {
        _completeListener = std::move(listener);
    }
    void setEventListener(TrackEventListener listener) { _eventListener = std::move(listener); }

    // Draws through the program, with a fresh set of uniform values for this node.
    void setGLProgram(GLProgram* program) { _programState = GLProgramState::create(program); }
    void setGLProgramState(GLProgramState* state) { _programState = state; }
    GLProgramState* getGLProgramState() const { return _programState.get(); }

    void onEnter() override;
    void cleanup() override;

    const char* getTypeName() const override { return "SkeletonAnimation"; }
    // The skeleton file, time scale, each track's animation, loop flag, time and mix, then each
    // slot's attachment and colour, then the program and its uniforms.
    void describe(PropertyList& properties) const override;

  protected:
    SkeletonAnimation() = default;
    bool initWithData(std::shared_ptr<const SkeletonData> data, AttachmentLoader loader);

  private:
    struct Track {
        RefPtr<TrackEntry> current;
        std::deque<RefPtr<TrackEntry>> queue;
    };
    enum class Step { Start, MixEnd, Key, TakeOver };
    struct Next {
        double offset;  // node seconds from now
        int trackIndex;
        Step step;
    };

    RefPtr<TrackEntry> newEntry(const SkeletonAnimationData& animation, int trackIndex, bool loop);
    // The entry becomes current and mixes out the old one if it had started.
    void replaceCurrent(Track& track, const RefPtr<TrackEntry>& entry);

    // Ends are delivered from update, in the order they happened.
    void endLater(RefPtr<TrackEntry> entry) { _pendingEnds.push_back(std::move(entry)); }
    void deliverPendingEnds();

    std::optional<Next> findNext(double limit) const;
    void advance(double nodeSeconds);
    void play(const Next& next);
    void playKey(TrackEntry* entry);
    void showAttachment(SkeletonSlot& slot, const SkeletonAttachmentData* attachment);

    std::shared_ptr<const SkeletonData> _data;
    // The name the node was made from, for dumps.
    std::string _skeletonFile;
    AttachmentLoader _loader;
    std::vector<SkeletonSlot> _slots;
    std::map<int, Track> _tracks;
    std::vector<RefPtr<TrackEntry>> _pendingEnds;
    std::map<std::pair<std::string, std::string>, float> _mixes;
    float _defaultMix = 0;
    float _timeScale = 1;

    TrackEntryListener _startListener;
    TrackEntryListener _endListener;
    TrackCompleteListener _completeListener;
    TrackEventListener _eventListener;
    RefPtr<GLProgramState> _programState;
};

}  // namespace engine
