#pragma once

#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_frame.h"

namespace engine {

// A nine-slice picture: the frame's corners keep their size and its middle stretches to the
// content size. It starts at the frame's natural (original) size; setContentSize sets the size
// it is drawn at (the preferred size). Cap insets, in points of the frame, mark the stretched
// middle; zero insets mean the middle third of each side.
class Scale9Sprite : public Node {
  public:
    // Null when the frame cache has no frame of that name.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect::ZERO);
    // Null when the frame is null.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame,
                                               const Rect& capInsets = Rect::ZERO);

    // Shows another frame; a size set before is kept, otherwise the new natural size is taken.
    // An unknown name or null frame gives false and changes nothing.
    bool setSpriteFrame(const std::string& frameName);
    bool setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }

    // The frame's natural size.
    Size getOriginalSize() const { return _frame->getOriginalSize(); }
    void setContentSize(const Size& size) override;
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }

    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }

    const char* getTypeName() const override { return "Scale9Sprite"; }
    void describe(PropertyList& properties) const override;

  protected:
    Scale9Sprite() = default;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

  private:
    RefPtr<SpriteFrame> _frame;
    Rect _capInsets;
    bool _sizeSet = false;
};

}  // namespace engine
