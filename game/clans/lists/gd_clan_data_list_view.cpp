/*
 * Turns a reply's records into tappable rows in two steps: initVector parses the JSON into
 * _records, then createListView rebuilds the list from them. init runs both steps once, with the
 * derived class's header made in between; setDataToListView repeats them and leaves the header as
 * it is. A tap goes through clanCallbackFunc to the owner's callback with the clan id.
 */
#include "game/clans/lists/gd_clan_data_list_view.h"

#include <rapidjson/document.h>

#include "game/clans/gd_clan_system.h"
#include "game/clans/lists/gd_clan_data_layout.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

namespace {

constexpr float kListWidth = 360;
constexpr float kColumnSize = 8.25f;
const engine::Color4B kColumnColour(94, 52, 36, 255);
constexpr std::array<float, 4> kColumnsX = {100.01f, 200, 250.67f, 319.41f};

}  // namespace

bool GDClanDataListView::init(const rapidjson::Value& json, ClanTap onClanTap, float listHeight) {
    _onClanTap = std::move(onClanTap);
    // The order matters: the base init makes _background and _list, which the header and the rows
    // are added to. createHeader is virtual and reaches the derived class because the object is
    // already constructed.
    if (!GDClanListViewBase::init(engine::Size(kListWidth, listHeight), true) ||
        !initVector(json) || !createHeader()) {
        return false;
    }
    createListView();
    return true;
}

bool GDClanDataListView::initVector(const rapidjson::Value& json) {
    if (!json.IsObject()) {
        return false;
    }
    const auto records = json.FindMember("records");
    if (records == json.MemberEnd() || !records->value.IsArray()) {
        return false;
    }
    // Cleared after both shape checks, so a malformed reply keeps the old records; an empty array
    // is valid and gives an empty list.
    _records.clear();
    for (const rapidjson::Value& row : records->value.GetArray()) {
        GDClanInfo clan;
        if (clan.init(row)) {
            _records.push_back(clan);
        }
    }
    return true;
}

void GDClanDataListView::createListView() {
    _list->removeAllItems();
    const int64_t ownClanId = GDClanSystem::getInstance()->getClanId();
    size_t ownRow = 0;
    for (size_t n = 0; n < _records.size(); ++n) {
        // The rank is the record's place in the reply, so if the second row cannot be made the
        // third still shows 3.
        GDClanDataLayout* row = GDClanDataLayout::create(static_cast<int>(n) + 1, _records[n]);
        if (!row) {
            continue;
        }
        // The tag is an int and can cut a 64-bit id short; the tap reads getClanId instead.
        row->setTag(static_cast<int>(_records[n].id));
        row->setTouchEnabled(true);
        row->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                clanCallbackFunc(sender, type);
            });
        if (_records[n].id == ownClanId) {
            // The index in the list, not n, because skipped rows make the two differ. It stays 0,
            // the top, when the own clan is not listed.
            ownRow = _list->getItems().size();
        }
        _list->pushBackCustomItem(row);
    }
    if (!_list->getItems().empty()) {
        _list->jumpToItem(ownRow, engine::Vec2::ANCHOR_TOP_LEFT, engine::Vec2::ANCHOR_TOP_LEFT);
    }
}

bool GDClanDataListView::setDataToListView(const rapidjson::Value& json) {
    if (!initVector(json)) {
        return false;
    }
    createListView();
    return true;
}

void GDClanDataListView::clanCallbackFunc(engine::Ref* sender,
                                          engine::ui::Widget::TouchEventType type) {
    auto* row = dynamic_cast<GDClanDataLayout*>(sender);
    if (type == engine::ui::Widget::TouchEventType::ENDED && row && _onClanTap) {
        _onClanTap(row->getClanId());
    }
}

bool GDClanDataListView::addHeader(const char* titleKey,
                                   const std::array<const char*, 4>& columnKeys, float columnsY) {
    if (!addTitleHeader(titleKey)) {
        return false;
    }
    // Keys and x positions are paired by index, so both arrays must keep the same order.
    for (size_t i = 0; i < columnKeys.size(); ++i) {
        gdLabel* column = gdLabel::createByKey(columnKeys[i], kColumnSize, LabelStyle::FirstPlain);
        if (!column) {
            return false;
        }
        column->setTextColor(kColumnColour);
        column->setPosition(engine::Vec2(kColumnsX[i], columnsY));
        _background->addChild(column);
    }
    return true;
}

}  // namespace Galdora
