#pragma once

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "game/clans/lists/gd_clan_data_list_view.h"

namespace Galdora {

// The clan search of the clan screen: a search box over the found clans. The search button
// takes taps once the text is longer than minSearchLength UTF-16 units; the owner sends
// "gdclan_search" and refills the list with setDataToListView.
class GDClanSearchNode : public GDClanDataListView, public engine::ui::EditBoxDelegate {
  public:
    static constexpr float kListHeight = 120;
    static constexpr int kMaxSearchLength = 20;
    using Search = std::function<void(const std::string& text)>;

    // Null for data without a "records" array.
    static GDClanSearchNode* create(const rapidjson::Value& json, ClanTap onClanTap,
                                    Search onSearch);

    bool createSearchBox();
    void searchCallbackFunc(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox*) override {}

    engine::ui::Button* getSearchButton() const { return _searchButton; }
    engine::ui::EditBox* getSearchBox() const { return _searchBox; }

    const char* getTypeName() const override { return "GDClanSearchNode"; }

  protected:
    bool createHeader() override;

  private:
    GDClanSearchNode() = default;
    bool init(const rapidjson::Value& json, ClanTap onClanTap, Search onSearch);
    bool isSearchable() const;

    engine::ui::Button* _searchButton = nullptr;  // child of the search box's back
    engine::ui::EditBox* _searchBox = nullptr;    // child of the search box's back
    const int _minSearchLength = 3;
    Search _onSearch;
};

}  // namespace Galdora
