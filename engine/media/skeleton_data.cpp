/*
 * Builds a SkeletonData from JSON text, checking everything on the way. SkeletonData::parse runs a
 * Reader over the parsed document; the Reader fills the lists in dependency order and looks up
 * names through the same find methods that callers use afterwards. The first broken rule throws,
 * and parse turns that into null, so a half-filled skeleton never reaches the caller. Lookups are
 * linear scans that return pointers into the lists or an index.
 */
#include "engine/media/skeleton_data.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "engine/media/read_text_file.h"
#include "engine/media/skeleton_atlas.h"

namespace engine {

namespace {
constexpr size_t kMaxSkeletonBytes = 16 * 1024 * 1024;

// Thrown by the reader for anything that does not fit the format; caught in parse.
struct BadSkeleton {};

using Json = rapidjson::Value;

// Throwing lets a check deep inside nested loops abandon the whole load without passing error
// codes back up.
void require(bool condition) {
    if (!condition) {
        throw BadSkeleton{};
    }
}

// The value must already be known to be an object, since FindMember asserts on other types; each
// reader checks IsObject before calling this.
const Json* skeletonDataMember(const Json& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string text(const Json& value) {
    require(value.IsString());
    // The length is passed along so that a string with an embedded NUL is not cut short.
    return {value.GetString(), value.GetStringLength()};
}

std::string requiredName(const Json& object) {
    const Json* name = skeletonDataMember(object, "name");
    require(name != nullptr);
    std::string result = text(*name);
    require(!result.empty());
    return result;
}

// Only an absent member gets the fallback. One that is present but null or a string fails the
// load.
float number(const Json* value, float fallback) {
    if (!value) {
        return fallback;
    }
    require(value->IsNumber());
    const double result = value->GetDouble();
    require(std::isfinite(result));
    return static_cast<float>(result);
}

// The skeletonDataMember when present, which must then be of the same type as the fallback.
const Json& memberOr(const Json& object, const char* name, const Json& fallback) {
    // May return the fallback itself by reference, so the fallback has to outlive the result. That
    // is why callers keep the empty array and object in named locals. An explicit null has a
    // different type and is rejected.
    const Json* value = skeletonDataMember(object, name);
    if (!value) {
        return fallback;
    }
    require(value->GetType() == fallback.GetType());
    return *value;
}

// Callers pass two digits, so the result fits a byte: "1A" gives 1, then 1 * 16 + 10 = 26.
uint8_t hexByte(std::string_view digits) {
    int result = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            throw BadSkeleton{};
        }
        result = result * 16 + digit;
    }
    return static_cast<uint8_t>(result);
}

// Six digits leave the colour opaque: "ff8000" becomes 255, 128, 0 with alpha 255.
Color4B color(const Json* value) {
    if (!value) {
        return Color4B::WHITE;
    }
    const std::string hex = text(*value);
    require(hex.size() == 6 || hex.size() == 8);
    const std::string_view digits(hex);
    return {hexByte(digits.substr(0, 2)), hexByte(digits.substr(2, 2)),
            hexByte(digits.substr(4, 2)),
            hex.size() == 8 ? hexByte(digits.substr(6, 2)) : uint8_t{255}};
}

// Rejects a name seen before in the same list.
class UniqueNames {
  public:
    void add(const std::string& name) { require(_seen.insert(name).second); }

  private:
    std::unordered_set<std::string> _seen;
};
}  // namespace

// Being nested, it may write SkeletonData's private lists, which have no public setters. It holds
// references only, so the data and the atlas must outlive it; parse uses it as a temporary. The
// atlas is consulted only while loading.
class SkeletonData::Reader {
  public:
    Reader(SkeletonData& data, const SkeletonAtlas& atlas) : _data(data), _atlas(atlas) {}

    // The order matters. Slots refer to bones, skins are sized by the slot count, and setup
    // attachments must exist in the default skin, so the slots array is walked twice, before and
    // after the skins. Animations come last because their keys need both slots and attachments.
    void read(const Json& root) {
        require(root.IsObject());
        const Json emptyArray(rapidjson::kArrayType);
        const Json emptyObject(rapidjson::kObjectType);
        readBones(memberOr(root, "bones", emptyArray));
        readSlotsWithoutAttachments(memberOr(root, "slots", emptyArray));
        readSkins(memberOr(root, "skins", emptyObject));
        readSetupAttachments(memberOr(root, "slots", emptyArray));
        readAnimations(memberOr(root, "animations", emptyObject));
    }

  private:
    // The index of a bone read before, by name.
    int boneIndex(const Json* name) const {
        // A slot with no "bone" member arrives here as null and is rejected.
        require(name != nullptr);
        const SkeletonBoneData* found = _data.findBone(text(*name));
        require(found != nullptr);
        // findBone points into the bones vector, so the distance from its start is the index.
        // Indices stay valid while the vector grows; pointers might not.
        return static_cast<int>(found - _data._bones.data());
    }

    void readBones(const Json& bones) {
        UniqueNames names;
        for (const Json& bone : bones.GetArray()) {
            require(bone.IsObject());
            SkeletonBoneData data;
            data.name = requiredName(bone);
            names.add(data.name);
            // An absent or null parent leaves -1, marking a root. Otherwise the lookup sees only
            // bones already stored, so a bone can name neither itself nor a later one, and cycles
            // cannot arise.
            if (const Json* parent = skeletonDataMember(bone, "parent");
                parent && !parent->IsNull()) {
                data.parent = boneIndex(parent);
            }
            const float scale = _data._scale;
            data.local = {number(skeletonDataMember(bone, "x"), 0) * scale,
                          number(skeletonDataMember(bone, "y"), 0) * scale};
            // The parent's world position is already final and scaled, so one addition is enough.
            // At scale 0.5, a parent at world (5, 40) and a child with x 4, y 0 give local (2, 0)
            // and world (7, 40).
            data.world =
                data.parent < 0 ? data.local : _data._bones[data.parent].world + data.local;
            _data._bones.push_back(std::move(data));
        }
    }

    // Leaves setupAttachment empty; readSetupAttachments fills it once the skins are known.
    void readSlotsWithoutAttachments(const Json& slots) {
        UniqueNames names;
        for (const Json& slot : slots.GetArray()) {
            require(slot.IsObject());
            SkeletonSlotData data;
            data.name = requiredName(slot);
            names.add(data.name);
            data.bone = boneIndex(skeletonDataMember(slot, "bone"));
            data.setupColor = color(skeletonDataMember(slot, "color"));
            _data._slots.push_back(std::move(data));
        }
    }

    void readSkins(const Json& skins) {
        for (auto& skin : skins.GetObject()) {
            SkeletonSkinData data;
            data.name = text(skin.name);
            // JSON allows an object to repeat a key, so duplicates are looked for among the skins
            // stored so far.
            require(!data.name.empty() && !_data.findSkin(data.name));
            // One list per slot, so a slot the skin does not mention has an empty list and slot
            // indices fit every skin.
            data.slots.resize(_data._slots.size());
            require(skin.value.IsObject());
            UniqueNames slotNames;
            for (auto& slot : skin.value.GetObject()) {
                // The attachment name check below starts afresh for each slot entry, so a repeated
                // slot could otherwise bring in the same attachment twice.
                slotNames.add(text(slot.name));
                const int slotIdx = _data.findSlotIndex(text(slot.name));
                require(slotIdx >= 0);
                require(slot.value.IsArray());
                UniqueNames names;
                for (const Json& attachment : slot.value.GetArray()) {
                    SkeletonAttachmentData entry;
                    if (attachment.IsString()) {
                        entry.name = text(attachment);
                        entry.path = entry.name;
                    } else {
                        require(attachment.IsObject());
                        entry.name = requiredName(attachment);
                        const Json* path = skeletonDataMember(attachment, "path");
                        entry.path = path ? text(*path) : entry.name;
                    }
                    // The plain string form has not been checked for emptiness yet, nor has an
                    // explicit path.
                    require(!entry.name.empty() && !entry.path.empty());
                    require(_atlas.hasRegion(entry.path));
                    names.add(entry.name);
                    data.slots[slotIdx].push_back(std::move(entry));
                }
            }
            _data._skins.push_back(std::move(data));
        }
    }

    // An attachment name for a slot: empty for none, else one of the default skin's.
    std::string attachmentName(int slot, const Json* value) {
        if (!value || value->IsNull()) {
            return {};
        }
        std::string name = text(*value);
        // An empty string passes and means none, like null. A file without a default skin can
        // therefore only use empty attachments.
        require(name.empty() || _data.findAttachment(slot, name) != nullptr);
        return name;
    }

    // The first pass stored exactly one slot per array element, in order, so a running index pairs
    // them up again. It also checked that each element is an object.
    void readSetupAttachments(const Json& slots) {
        int index = 0;
        for (const Json& slot : slots.GetArray()) {
            _data._slots[index].setupAttachment =
                attachmentName(index, skeletonDataMember(slot, "attachment"));
            ++index;
        }
    }

    void readAnimations(const Json& animations) {
        const Json emptyArray(rapidjson::kArrayType);
        const Json emptyObject(rapidjson::kObjectType);
        for (auto& animation : animations.GetObject()) {
            SkeletonAnimationData data;
            data.name = text(animation.name);
            require(!data.name.empty() && !_data.findAnimation(data.name));
            require(animation.value.IsObject());
            data.duration = number(skeletonDataMember(animation.value, "duration"), 0);
            require(data.duration >= 0);
            // Reads data.duration, so it can only be used after the duration is set. A key exactly
            // at the end is accepted; with the default duration of 0, only time 0 is.
            const auto readTime = [&](const Json& key) {
                const float time = number(skeletonDataMember(key, "time"), 0);
                require(time >= 0 && time <= data.duration);
                return time;
            };
            for (auto& slot : memberOr(animation.value, "attachments", emptyObject).GetObject()) {
                const int slotIdx = _data.findSlotIndex(text(slot.name));
                require(slotIdx >= 0 && slot.value.IsArray());
                for (const Json& key : slot.value.GetArray()) {
                    require(key.IsObject());
                    SkeletonKey entry;
                    entry.time = readTime(key);
                    entry.slot = slotIdx;
                    entry.attachment = attachmentName(slotIdx, skeletonDataMember(key, "name"));
                    data.keys.push_back(std::move(entry));
                }
            }
            for (const Json& event : memberOr(animation.value, "events", emptyArray).GetArray()) {
                require(event.IsObject());
                SkeletonKey entry;
                entry.time = readTime(event);
                entry.event.name = requiredName(event);
                // The event carries its own copy of the time, so code handed just the event still
                // has it.
                entry.event.time = entry.time;
                if (const Json* value = skeletonDataMember(event, "int")) {
                    // Accepts only integers that fit an int; a value written as 2.0 fails the
                    // load.
                    require(value->IsInt());
                    entry.event.intValue = value->GetInt();
                }
                entry.event.floatValue = number(skeletonDataMember(event, "float"), 0);
                if (const Json* value = skeletonDataMember(event, "string")) {
                    entry.event.stringValue = text(*value);
                }
                data.keys.push_back(std::move(entry));
            }
            // Keys were gathered slot by slot with events last, so they need merging into one
            // timeline. Attachment keys at 0 and 0.5 with events at 0.3 and 0.5 become 0, 0.3, 0.5
            // (attachment), 0.5 (event). Stability keeps file order among keys that compare equal.
            std::stable_sort(data.keys.begin(), data.keys.end(),
                             [](const SkeletonKey& a, const SkeletonKey& b) {
                                 if (a.time != b.time) {
                                     return a.time < b.time;
                                 }
                                 return !a.isEvent() && b.isEvent();
                             });
            _data._animations.push_back(std::move(data));
        }
    }

    SkeletonData& _data;
    const SkeletonAtlas& _atlas;
};

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& path,
                                                       const SkeletonAtlas& atlas, float scale) {
    std::optional<std::string> json = readTextFile(path, kMaxSkeletonBytes);
    if (!json) {
        return nullptr;
    }
    return parse(*json, atlas, scale, path);
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(std::string_view json,
                                                        const SkeletonAtlas& atlas, float scale,
                                                        std::string path) {
    // A NaN or infinite scale would spread into the bone positions.
    if (!std::isfinite(scale)) {
        return nullptr;
    }
    rapidjson::Document document;
    // The iterative parser does not recurse, so deeply nested input cannot exhaust the call stack.
    // The size is passed because a string_view need not end in NUL.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError()) {
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->_path = std::move(path);
    data->_scale = scale;
    // Only format errors become null here; other exceptions, such as running out of memory, pass
    // on to the caller.
    try {
        Reader(*data, atlas).read(document);
    } catch (const BadSkeleton&) {
        return nullptr;
    }
    return data;
}

// The pointer refers into the vector, so it is good only as long as the SkeletonData lives.
const SkeletonBoneData* SkeletonData::findBone(std::string_view name) const {
    auto it = std::find_if(_bones.begin(), _bones.end(),
                           [&](const SkeletonBoneData& b) { return b.name == name; });
    return it == _bones.end() ? nullptr : &*it;
}

int SkeletonData::findSlotIndex(std::string_view name) const {
    auto it = std::find_if(_slots.begin(), _slots.end(),
                           [&](const SkeletonSlotData& s) { return s.name == name; });
    return it == _slots.end() ? -1 : static_cast<int>(it - _slots.begin());
}

const SkeletonSkinData* SkeletonData::findSkin(std::string_view name) const {
    auto it = std::find_if(_skins.begin(), _skins.end(),
                           [&](const SkeletonSkinData& s) { return s.name == name; });
    return it == _skins.end() ? nullptr : &*it;
}

const SkeletonAttachmentData* SkeletonData::findAttachment(int slot, std::string_view name) const {
    const SkeletonSkinData* skin = findSkin(DEFAULT_SKIN);
    // Covers a file without a default skin and indices out of range, including the -1 that
    // findSlotIndex gives for an unknown name.
    if (!skin || slot < 0 || static_cast<size_t>(slot) >= skin->slots.size()) {
        return nullptr;
    }
    const auto& attachments = skin->slots[slot];
    auto it = std::find_if(attachments.begin(), attachments.end(),
                           [&](const SkeletonAttachmentData& a) { return a.name == name; });
    return it == attachments.end() ? nullptr : &*it;
}

// The reader also calls this to detect repeated animation names, before storing the new one.
const SkeletonAnimationData* SkeletonData::findAnimation(std::string_view name) const {
    auto it = std::find_if(_animations.begin(), _animations.end(),
                           [&](const SkeletonAnimationData& a) { return a.name == name; });
    return it == _animations.end() ? nullptr : &*it;
}

}  // namespace engine
