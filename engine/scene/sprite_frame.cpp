/*
 * Builds frame records that have no setters, so showing a different rect or size under a name
 * means making a new frame.
 */
#include "engine/scene/sprite_frame.h"

#include <utility>

#include "engine/base/ref_ptr.h"

namespace engine {

SpriteFrame::SpriteFrame(std::string name, std::string textureFileName, const Rect& rect,
                         bool rotated, const Size& originalSize)
    : _name(std::move(name)),
      _textureFileName(std::move(textureFileName)),
      _rect(rect),
      _rotated(rotated),
      _originalSize(originalSize) {}

SpriteFrame* SpriteFrame::create(const std::string& name, const std::string& textureFileName,
                                 const Rect& rect, bool rotated, const Size& originalSize) {
    // Construction has no step that can fail, so the init callback simply reports success.
    return createRef(new SpriteFrame(name, textureFileName, rect, rotated, originalSize),
                     [](SpriteFrame*) { return true; });
}

}  // namespace engine
