#pragma once

namespace Galdora {

// What the older clan screens opened from the clan information panel need of it: reloading
// the clan it shows.
class IClanInfoPanel {
  public:
    virtual void refreshData() = 0;

  protected:
    ~IClanInfoPanel() = default;
};

}  // namespace Galdora
