#pragma once

#include "engine/scene/sprite.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// The base of the shop screens that sell from one list (chests, cards): the shop's background
// stretched over the view, a vertical list under the top bar, and the top bar moved onto the
// screen whenever it enters or is refreshed; the screen's timers stop when it leaves. The
// screen's own initialiser calls initBackground, adds what stands between the background and
// the list, then calls initList.
class ShopListScene : public LayerExtension {
  public:
    static constexpr const char* kBackgroundFrame = "SHOP_Background.png";
    static constexpr float kListMargin = 25;

    void refreshPopup() override;
    void onEnter() override;
    void onExit() override;

    engine::ui::ListView* getList() const { return _list; }

  protected:
    ShopListScene() = default;
    // No open or close animation, touches left to the screen's nodes, the shop's sheets loaded
    // and the background added. False when the layer or the background cannot be made.
    bool initBackground();
    // The list added over the view's width less the margins, as high as the view below the top
    // bar; then the page view is tracked. False when the list cannot be made.
    bool initList(const char* pageViewEvent);
    // The row of the list for the next entry when the list is filled perRow entries a row:
    // row while it has room, else a new row as wide as the list and height high, added to the
    // list, with inRow (the entries already in the row) back at 0.
    engine::ui::Layout* rowWithRoom(engine::ui::Layout* row, int& inRow, int perRow, float height);

    engine::Sprite* _background = nullptr;
    engine::ui::ListView* _list = nullptr;

  private:
    // Moves the top bar onto this screen.
    void takeTopBar();
};

}  // namespace Galdora
