#pragma once

#include "engine/ui/list_view.h"
#include "game/clans/map/gd_clan_map_base.h"

namespace Galdora {

// The base of the clan screen's scrolling lists (clans, members, war log): the faction map's
// framed background with a vertical list on it and an optional line above the list.
class GDClanListViewBase : public GDClanMapBase {
  public:
    engine::ui::ListView* getList() const { return _list; }

    const char* getTypeName() const override { return "GDClanListViewBase"; }

  protected:
    GDClanListViewBase() = default;
    bool init(const engine::Size& listSize, bool withLine);
    bool createListView(const engine::Size& size);
    // The blue header over the list with the title of the key; null when a part is missing.
    engine::Sprite* addTitleHeader(const char* titleKey);

    engine::ui::ListView* _list = nullptr;  // child of the background
    bool _withLine = false;
};

}  // namespace Galdora
