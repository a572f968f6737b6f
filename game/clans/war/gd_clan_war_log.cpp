/*
 * Turns the war log reply into a scrolling list and opens a detail popup for a tapped war. The
 * reply is parsed into _entries first, and the rows are then built from that vector. Each row and
 * its search button carry the entry's index as their tag, and the tap handler uses it to find the
 * war again. The order and content of _entries must therefore stay unchanged while rows exist.
 */
#include "game/clans/war/gd_clan_war_log.h"

#include <rapidjson/document.h>

#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "game/clans/create/gd_clan_badge.h"
#include "game/clans/gd_clan_system.h"
#include "game/clans/war/gd_clan_war_info_panel.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

namespace {

const engine::Size kClanWarLogListSize(360, 140);
constexpr const char* kSearchFrame = "GDCS_search_warLog.png";
constexpr float kClanWarLogBadgeScale = 0.3f;
constexpr float kClanWarLogRowInset = 5;
constexpr float kSecondBadgeShare = 0.92f;
constexpr float kSearchScale = 0.6f;

}  // namespace

GDClanWarLog* GDClanWarLog::create(const rapidjson::Value& json, LayerExtension* host) {
    return engine::createRef(new GDClanWarLog(),
                             [&](GDClanWarLog* log) { return log->init(json, host); });
}

// The host is stored before parsing because an empty reply asks it for the empty-list box. The
// chain stops at the first failure: the base list comes first, then the entries, then the rows
// that read them. For an empty reply the fill step loops over nothing and the header is still
// added.
bool GDClanWarLog::init(const rapidjson::Value& json, LayerExtension* host) {
    _entries.clear();
    _host = host;
    GameHelpers::addLocalizedSpriteFrames("CommonAssets");
    return GDClanListViewBase::init(kClanWarLogListSize, true) && setWarLogDetails(json) &&
           fillList() && createHeader();
}

// Appends to _entries without clearing them; init does that beforehand. An empty array succeeds
// only if the host can show its box.
bool GDClanWarLog::setWarLogDetails(const rapidjson::Value& json) {
    if (!json.IsArray()) {
        return false;
    }
    const GDClanSystem::Holder* own =
        GDClanSystem::getInstance()->getClanDetail(GDClanDataFlag::ownClan);
    // Stands for no own clan. A clan whose id is missing from the reply reads as 0, so -1 does not
    // match it by accident.
    const int64_t ownClanId = own ? own->getData()->id : -1;
    if (json.Empty()) {
        return setEmptyListView(0);
    }
    for (const rapidjson::Value& war : json.GetArray()) {
        GDClanWarLogInfoNode entry;
        // A malformed war is skipped without failing the log, so indices follow _entries and not
        // the reply: if the second of three wars is dropped, the third gets index 1.
        if (entry.init(war, ownClanId)) {
            _entries.push_back(entry);
        }
    }
    return true;
}

bool GDClanWarLog::fillList() {
    if (!_list) {
        return false;
    }
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (!addChildToList(static_cast<int>(i))) {
            return false;
        }
    }
    return true;
}

bool GDClanWarLog::createHeader() {
    return addTitleHeader("WAR_INFO") != nullptr;
}

bool GDClanWarLog::setEmptyListView(int count) {
    return count == 0 && _host && _host->setEmptyLayoutToListView(_list, false);
}

// Builds one row and appends it to the list. False means a bad index or a part that could not be
// made, and it ends the fill.
bool GDClanWarLog::addChildToList(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _entries.size()) {
        return false;
    }
    const GDClanWarLogInfoNode& entry = _entries[static_cast<size_t>(index)];
    const GDClanWarLogInfoBase first = entry.getFirstClan();
    // Without an id for the first clan there is no row, but true lets the remaining wars be added.
    // Tags may then have gaps, such as 0 and 2, so a row's tag is not its position in the list.
    if (first.clanId == 0) {
        return true;
    }
    const GDClanWarLogInfoBase second = entry.getSecondClan();
    auto* row = engine::ui::Layout::create();
    auto* back = engine::Sprite::createWithSpriteFrameName(kRowFrame);
    GDClanBadge* firstBadge = GDClanBadge::create(first.clanFlag, first.getClanType());
    GDClanBadge* secondBadge = GDClanBadge::create(second.clanFlag, second.getClanType());
    auto* search =
        engine::ui::Button::create(kSearchFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!row || !back || !firstBadge || !secondBadge || !search) {
        return false;
    }
    const engine::Size size = back->getContentSize();
    const float middle = size.height / 2;
    row->setContentSize(size);
    row->setTag(index);
    row->setTouchEnabled(true);
    // The listener holds a plain pointer to this log, so the row must not outlive it.
    row->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        onShowHistoryButtonClick(sender, type);
    });
    back->setColor(entry.getResultColor());
    back->setPosition(engine::Vec2(size.width / 2 + 3, middle));
    row->addChild(back);

    for (GDClanBadge* badge : {firstBadge, secondBadge}) {
        badge->setScale(kClanWarLogBadgeScale);
        badge->setTouchEnabled(false);
    }
    firstBadge->setAnchorPoint(engine::Vec2(0, 0.5f));
    firstBadge->setPosition(engine::Vec2(kClanWarLogRowInset, middle));
    row->addChild(firstBadge);
    // Right edge of the second badge, leaving the row's end to the search button. A row 300 wide
    // gives 276 - 5 = 271.
    const float secondX = kSecondBadgeShare * size.width - kClanWarLogRowInset;
    secondBadge->setAnchorPoint(engine::Vec2(1, 0.5f));
    secondBadge->setPosition(engine::Vec2(secondX, middle));
    row->addChild(secondBadge);
    // The content size does not include the scale, so it is applied by hand. A badge 100 wide
    // takes up 30, and the first name starts at 5 + 30 + 5 = 40. The same width serves for the
    // second badge.
    const float badgeWidth = kClanWarLogBadgeScale * firstBadge->getContentSize().width;

    gdLabel* firstName = gdLabel::create(first.clanName, 11, engine::Size(0, size.height),
                                         engine::TextHAlignment::LEFT,
                                         engine::TextVAlignment::CENTER, LabelStyle::FirstOutline);
    gdLabel* secondName = gdLabel::create(second.clanName, 11, engine::Size(0, size.height),
                                          engine::TextHAlignment::RIGHT,
                                          engine::TextVAlignment::CENTER, LabelStyle::FirstOutline);
    gdLabel* result = gdLabel::create(entry.getGameResultText(), 12, LabelStyle::FirstOutline);
    if (!firstName || !secondName || !result) {
        return false;
    }
    firstName->setAnchorPoint(engine::Vec2(0, 0.5f));
    firstName->setPosition(
        engine::Vec2(kClanWarLogRowInset + badgeWidth + kClanWarLogRowInset, middle));
    row->addChild(firstName);
    secondName->setAnchorPoint(engine::Vec2(1, 0.5f));
    secondName->setPosition(engine::Vec2(secondX - badgeWidth - kClanWarLogRowInset, middle));
    row->addChild(secondName);
    result->setPosition(engine::Vec2(size.width / 2, middle));
    row->addChild(result);

    // The same tag as the row's, so one handler serves both.
    search->setTag(index);
    search->setScale(kSearchScale);
    search->setPosition(engine::Vec2(
        size.width - kSearchScale * search->getContentSize().width + kClanWarLogRowInset, middle));
    search->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            onShowHistoryButtonClick(sender, type);
        });
    row->addChild(search);
    // The row joins the list only once it is complete; the early returns above leave no half-built
    // row in it.
    _list->pushBackCustomItem(row);
    return true;
}

// Acts only on the end of a touch, so the earlier events of the same tap open nothing.
void GDClanWarLog::onShowHistoryButtonClick(engine::Ref* sender,
                                            engine::ui::Widget::TouchEventType type) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (type != engine::ui::Widget::TouchEventType::ENDED || !node || !_host) {
        return;
    }
    const int index = node->getTag();
    // Guards the vector against a tag that is not an entry's index.
    if (index < 0 || static_cast<size_t>(index) >= _entries.size()) {
        return;
    }
    if (GDClanWarInfoPanel* panel =
            GDClanWarInfoPanel::create(_entries[static_cast<size_t>(index)])) {
        _host->pushPopup(panel);
    }
}

}  // namespace Galdora
