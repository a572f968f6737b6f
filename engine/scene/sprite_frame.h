#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

// One picture of a sprite sheet: where it sits in the sheet's texture and how large it is
// untrimmed. Sizes are in points.
class SpriteFrame : public Ref {
  public:
    // `rect` is the place in the texture; a rotated frame is stored turned by 90 degrees there.
    static SpriteFrame* create(const std::string& name, const std::string& textureFileName,
                               const Rect& rect, bool rotated, const Size& originalSize);

    const std::string& getName() const { return _name; }
    const std::string& getTextureFileName() const { return _textureFileName; }
    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    // The untrimmed size: what a sprite showing the frame measures.
    const Size& getOriginalSize() const { return _originalSize; }

  private:
    SpriteFrame(std::string name, std::string textureFileName, const Rect& rect, bool rotated,
                const Size& originalSize);

    std::string _name;
    std::string _textureFileName;
    Rect _rect;
    bool _rotated;
    Size _originalSize;
};

}  // namespace engine
