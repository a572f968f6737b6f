#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref_ptr.h"
#include "engine/scene/sprite_frame.h"

namespace engine {

// The frames of the loaded sprite sheets, by frame name.
//
// A sheet is an XML property list: a dict "frames" of frame name -> frame dict, and an optional
// "metadata" dict. Frame dicts of every usual layout are read:
//   "x", "y", "width", "height", "originalWidth", "originalHeight" (numbers);
//   "frame" "{{x,y},{w,h}}", "sourceSize" "{w,h}", "rotated" (bool);
//   "textureRect", "spriteSourceSize", "textureRotated", "aliases" (more names of the frame).
// Sheets are found through the file utilities' search paths.
// The texture is "realTextureFileName" or "textureFileName" of the metadata, next to the sheet,
// else the sheet's own name ending in ".png". Sizes in a sheet are pixels; frames hold points
// (pixels divided by the director's content scale factor at load time).
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adds the frames of the sheet, replacing frames of the same name. A missing or malformed
    // sheet adds nothing and gives false. A sheet already loaded is not read again (true), so
    // frames that a later sheet replaced stay replaced.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    bool isSpriteFramesFileLoaded(const std::string& plistPath) const;
    // Frames of that sheet that no later sheet replaced are removed; the sheet may load again.
    void removeSpriteFramesFromFile(const std::string& plistPath);

    // Adds or replaces the frame under the name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Adds a frame of the given size in points, with no texture; for tests and stand-ins.
    SpriteFrame* registerFrame(const std::string& name, const Size& size);

    // Null when no frame has the name; the name then joins the missed names.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Every frame, and the record of loaded sheets.
    void removeSpriteFrames();

    // Names asked for (by sprites, nine-slices and widgets) that no frame had, in order, since
    // the last clear; hasSpriteFrame asks without counting. Tools use it to find a missing
    // picture.
    const std::vector<std::string>& getMissedFrameNames() const { return _missedFrameNames; }
    void clearMissedFrameNames() { _missedFrameNames.clear(); }

  private:
    SpriteFrameCache() = default;

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // the sheet that added it; empty when added directly
    };
    std::map<std::string, Entry> _frames;
    std::set<std::string> _loadedSheets;
    mutable std::vector<std::string> _missedFrameNames;
};

}  // namespace engine
