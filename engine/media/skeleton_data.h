#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace engine {

class SkeletonAtlas;

struct SkeletonBoneData {
    std::string name;
    // Index of the parent bone, -1 for a root.
    int parent = -1;
    // Offset from the parent, times the load scale.
    Vec2 local;
    // Position in the skeleton's own coordinates, times the load scale.
    Vec2 world;
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    // Empty when the slot shows nothing in the setup pose.
    std::string setupAttachment;
    Color4B setupColor = Color4B::WHITE;
};

struct SkeletonAttachmentData {
    std::string name;
    // The picture region it draws; the name unless the file says otherwise.
    std::string path;
};

// A timed event of an animation, handed to event listeners.
struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    // Seconds from the start of the animation.
    float time = 0;
};

// One timed change of an animation: an attachment key (slot >= 0) or an event.
struct SkeletonKey {
    float time = 0;
    // The slot whose attachment changes, or -1 for an event.
    int slot = -1;
    // Attachment key: the attachment shown from now on, empty to show nothing.
    std::string attachment;
    SkeletonEvent event;

    bool isEvent() const { return slot < 0; }
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    // In time order; at equal times attachment keys come before events, then file order.
    std::vector<SkeletonKey> keys;
};

struct SkeletonSkinData {
    std::string name;
    // Per slot index, the attachments the skin offers.
    std::vector<std::vector<SkeletonAttachmentData>> slots;
};

// The shareable description of one skeleton: bones, slots, skins and animations.
//
// File format (JSON; the same description stands in for both the .json and the compact .skel
// skeleton files):
//
//   {
//     "bones": [ {"name": "root"},
//                {"name": "head", "parent": "root", "x": 10, "y": 80} ],
//     "slots": [ {"name": "body", "bone": "root", "attachment": "body", "color": "ffffffff"},
//                {"name": "weapon", "bone": "head"} ],
//     "skins": { "default": { "body": ["body", {"name": "body_hurt", "path": "body/hurt"}],
//                             "weapon": ["sword"] } },
//     "animations": {
//       "Idle": { "duration": 1.0 },
//       "Attack": { "duration": 0.6,
//                   "attachments": { "weapon": [ {"time": 0, "name": "sword"},
//                                                {"time": 0.5, "name": null} ] },
//                   "events": [ {"time": 0.3, "name": "impact", "int": 2, "float": 0.5,
//                                "string": "x"} ] }
//     }
//   }
//
// - bones: a parent must come before its children; "x" and "y" default to 0.
// - slots: "bone" names a bone; "attachment" (absent or null: none) must be in the slot's entry of
//   the "default" skin; "color" is "rrggbbaa" or "rrggbb" in hex, white by default.
// - skins: per slot name, the attachments as names or {"name", "path"} objects. Every path must
//   be a region of the atlas.
// - animations: "duration" in seconds (>= 0). Attachment keys per slot name ("name" null or ""
//   empties the slot) and events ("int", "float", "string" default to 0, 0, "") carry a "time"
//   from 0 to the duration. Key attachments must be in the slot's entry of the "default" skin.
// Names of bones, slots, skins, animations and of a slot's attachments are unique.
//
// Data is immutable once loaded and shared between nodes through shared_ptr; loading touches no
// engine state, so it may run on a worker thread.
class SkeletonData {
  public:
    static constexpr std::string_view DEFAULT_SKIN = "default";

    // Null when the file is missing, too large, not valid JSON or not a valid description.
    // Positions are multiplied by scale. The path is used as it is: a worker thread cannot ask
    // FileUtils, so resolve resource names with FileUtils::fullPathForFilename beforehand.
    static std::shared_ptr<const SkeletonData> load(const std::string& path,
                                                    const SkeletonAtlas& atlas, float scale = 1);
    static std::shared_ptr<const SkeletonData> parse(std::string_view json,
                                                     const SkeletonAtlas& atlas, float scale = 1,
                                                     std::string path = {});

    const std::string& getPath() const { return _path; }
    float getScale() const { return _scale; }

    const std::vector<SkeletonBoneData>& getBones() const { return _bones; }
    const SkeletonBoneData* findBone(std::string_view name) const;
    const std::vector<SkeletonSlotData>& getSlots() const { return _slots; }
    // -1 when there is no such slot.
    int findSlotIndex(std::string_view name) const;
    const std::vector<SkeletonSkinData>& getSkins() const { return _skins; }
    const SkeletonSkinData* findSkin(std::string_view name) const;
    // In the "default" skin; null when the slot has no such attachment.
    const SkeletonAttachmentData* findAttachment(int slot, std::string_view name) const;
    const std::vector<SkeletonAnimationData>& getAnimations() const { return _animations; }
    const SkeletonAnimationData* findAnimation(std::string_view name) const;

  private:
    class Reader;

    std::string _path;
    float _scale = 1;
    std::vector<SkeletonBoneData> _bones;
    std::vector<SkeletonSlotData> _slots;
    std::vector<SkeletonSkinData> _skins;
    std::vector<SkeletonAnimationData> _animations;
};

}  // namespace engine
