#pragma once

namespace engine {

// A node that shows a percentage (a progress timer, a bar), driven by ProgressTo and
// ProgressFromTo.
class ProgressTarget {
  public:
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;

  protected:
    ~ProgressTarget() = default;
};

}  // namespace engine
