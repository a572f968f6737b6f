/*
 * Holds the settings, a gravity and four margins, that linear placement reads from each widget.
 */
#pragma once

#include "engine/base/ref.h"

namespace engine::ui {

struct Margin {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool operator==(const Margin&) const = default;
};

// How a linear container (a list view, a linear layout) places one widget.
class LinearLayoutParameter : public Ref {
  public:
    // A column acts on RIGHT and CENTER_HORIZONTAL, a row on BOTTOM and CENTER_VERTICAL. NONE
    // takes the container's gravity; other values end at the left or top edge.
    enum class LinearGravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };

    static LinearLayoutParameter* create();

    void setGravity(LinearGravity gravity) { _gravity = gravity; }
    LinearGravity getGravity() const { return _gravity; }
    void setMargin(const Margin& margin) { _margin = margin; }
    const Margin& getMargin() const { return _margin; }

  private:
    LinearLayoutParameter() = default;
    LinearGravity _gravity = LinearGravity::NONE;
    Margin _margin;
};

}  // namespace engine::ui
