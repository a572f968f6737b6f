/*
 * Registers one case that lays out a set of UI kit widgets on the session's screen. The sprite
 * frames are loaded first, then the widgets are created and placed in a chain that ends at the
 * first failure, and the two drawers come last. The case returns the screen itself, since the
 * widgets are its children.
 */
#include "engine/ui/layout.h"
#include "gallery/gallery.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/ui/custom_list_view.h"
#include "game/core/ui/full_upgrade_badge.h"
#include "game/core/ui/icon_label_pair.h"
#include "game/core/ui/layout_panel.h"
#include "game/core/ui/table_button.h"

namespace {

using gallery::GallerySession;
using namespace Galdora;

const char* const kClosedDrawer = "closed_drawer";

// Takes the result of a create call unchecked: null gives false, so calls can be joined with &&
// and one missing widget fails the whole case.
template <class T>
bool coreUiKitPlace(engine::Node* screen, T* node, float x, float y) {
    if (!node) {
        return false;
    }
    node->setPosition(x, y);
    screen->addChild(node);
    return true;
}

// The UI kit's widgets as screens use them: prices with and without an old price, a bounded
// name, the upgrade badge, a table button, an empty list with its box, and two drawers, one
// open and one closed off the left edge.
engine::Node* uiKit(GallerySession& s) {
    // Loaded before any widget is created, because the widgets below name their pictures by sprite
    // frame.
    GameHelpers::addLocalizedSpriteFrames("CommonAssets");
    GameHelpers::addLocalizedSpriteFrames("Buttons");
    LayerExtension* screen = s.screen();
    auto* list = CustomListView::create();
    // Checked here and not left to the helper, since the size is set on the list before it is
    // placed.
    if (!list) {
        return nullptr;
    }
    list->setContentSize(engine::Size(200, 100));
    // Evaluated left to right and cut short: if the badge is null, the button is never created and
    // the list never placed. The empty layout is set only once the list is on the screen.
    const bool built =
        coreUiKitPlace(screen, IconLabelPair::create("coin.png", 1250, 12, 0), 40, 240) &&
        coreUiKitPlace(screen, IconLabelPair::create("gem.png", 12000, 15000, 12, 0), 40, 210) &&
        coreUiKitPlace(screen,
                       IconLabelPair::create(
                           "", GameOptions::getInstance()->getLocalizedString("QUEST"), 12, 120),
                       40, 180) &&
        coreUiKitPlace(screen, FullUpgradeBadge::create(), 220, 240) &&
        coreUiKitPlace(screen, TableButton::create("BUTTON_N2.png", nullptr), 320, 230) &&
        coreUiKitPlace(screen, list, 20, 20) && screen->setEmptyLayoutToListView(list, true);
    if (!built) {
        return nullptr;
    }
    auto* open = LayoutPanel::create(1, engine::Size(200, 60), engine::Vec2(260, 40), {}, {},
                                     POPUP_CLOSE_RIGHT, 0.4f, true, 4);
    auto* closed = LayoutPanel::create(2, engine::Size(200, 60), engine::Vec2(0, 120), {}, {},
                                       POPUP_CLOSE_LEFT, 0.4f, false, 4);
    if (!open || !closed) {
        return nullptr;
    }
    open->setLayoutBackgroundColor(engine::Color3B(60, 90, 140));
    closed->setLayoutBackgroundColor(engine::Color3B(140, 90, 60));
    // The registration below passes the same name, which lets the gallery tell this drawer, meant
    // to lie off the edge, from the other widgets.
    closed->setName(kClosedDrawer);
    screen->addChild(open);
    screen->addChild(closed);
    return screen;
}

const bool coreUiKitRegistered = gallery::registerCases({
    {"core/ui_kit_widgets", uiKit, {kClosedDrawer}},
});

}  // namespace
