/*
 * Sets up what the scrolling lists share: init builds the framed background, puts an empty
 * vertical list on it and, if asked, a line at the list's upper edge. Derived classes call init
 * first, since both _background and _list are null or unusable before it, and then add their
 * header and rows.
 */
#include "game/clans/lists/gd_clan_list_view_base.h"

#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

namespace {

const engine::Vec2 kClanListViewBaseListPosition(204.36f, 20.24f);
constexpr float kClanListViewBaseItemsMargin = 2;
constexpr const char* kClanListViewBaseLineFrame = "GDCS_warInfoLine.png";
constexpr float kLineX = 163.35f;
// Measured from the bottom of the background, near the list's own y of 20.24: a list 140 high ends
// at 160.24 and its line lies at 160.
constexpr float kLineAboveList = 20;
constexpr float kLineScale = 1.25f;
constexpr const char* kClanListViewBaseHeaderFrame = "GDCS_blueHeader.png";
const engine::Vec2 kClanListViewBaseHeaderPosition(194.17f, 190.92f);
constexpr float kClanListViewBaseTitleSize = 14;

}  // namespace

bool GDClanListViewBase::init(const engine::Size& listSize, bool withLine) {
    if (!GDClanMapBase::init()) {
        return false;
    }
    _withLine = withLine;
    // Loaded before the line, which is made by frame name.
    GameHelpers::addLocalizedSpriteFrames("GDClan");
    if (!createListView(listSize)) {
        return false;
    }
    if (withLine) {
        auto* line = engine::Sprite::createWithSpriteFrameName(kClanListViewBaseLineFrame);
        if (!line) {
            return false;
        }
        line->setPosition(engine::Vec2(kLineX, listSize.height + kLineAboveList));
        line->setScale(kLineScale);
        _background->addChild(line);
    }
    return true;
}

bool GDClanListViewBase::createListView(const engine::Size& size) {
    _list = engine::ui::ListView::create();
    if (!_list) {
        return false;
    }
    // Anchored at the middle of its bottom edge, so a taller list grows upwards and its width
    // spreads evenly: 360 wide around x 204.36 runs from 24.36 to 384.36.
    _list->setAnchorPoint(engine::Vec2(0.5f, 0));
    _list->setContentSize(size);
    _list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _list->setScrollBarEnabled(false);
    _list->setTouchEnabled(true);
    _list->setBounceEnabled(true);
    _list->setItemsMargin(kClanListViewBaseItemsMargin);
    _list->setPosition(kClanListViewBaseListPosition);
    _background->addChild(_list);
    return true;
}

engine::Sprite* GDClanListViewBase::addTitleHeader(const char* titleKey) {
    auto* header = engine::Sprite::createWithSpriteFrameName(kClanListViewBaseHeaderFrame);
    gdLabel* title =
        gdLabel::createByKey(titleKey, kClanListViewBaseTitleSize, LabelStyle::FirstOutlineShadow);
    // Both parts are checked before either is added, so a failure leaves the background unchanged.
    if (!header || !title) {
        return nullptr;
    }
    header->setPosition(kClanListViewBaseHeaderPosition);
    _background->addChild(header);
    const engine::Size size = header->getContentSize();
    title->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    header->addChild(title);
    return header;
}

}  // namespace Galdora
