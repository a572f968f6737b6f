/*
 * Builds the leaderboard popup's frame and switches it between two tabs. The container takes the
 * body's size, and tabs, header, close button and list hang from the body, so moving the container
 * moves them together; the side bar is a separate child of the layer. Both tabs share one list,
 * which showTab resizes and moves. A tap runs from tabCallback through changeTab, which filters
 * it, to showTab, which assumes that init has built the body, list and tabs. Leaving goes through
 * popThis, which acts only once.
 */
#include "game/legacy_clans/clan_leaderboard.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

// Narrows the body picture and also scales the underline, so the two shrink by the same share.
constexpr float kBodyWidthShare = 0.96f;
// In tab widths: below 1 the tabs overlap, which is why showTab has to manage their z-orders.
constexpr float kClanLeaderboardTabSpacing = 0.8f;
constexpr float kTabLeft = 20;
constexpr float kTabDrop = 41;
constexpr float kClanLeaderboardTabLabelSize = 8;
const engine::Vec2 kClanLeaderboardTabLabelOffset(-6, -2);
constexpr float kUnderlineDrop = 54;
constexpr int kUnderlineZOrder = 4;
constexpr float kWingInset = 58;
constexpr float kWingHeight = 26;
constexpr float kClanLeaderboardTitleHeight = 2;
constexpr float kClanLeaderboardTitleSize = 10;
constexpr int kSideBarTag = 0;
constexpr float kSideBarDrop = 10;
constexpr float kSideBarSeconds = 0.4f;
constexpr float kSideBarOffset = 4;
// Above the other tab, whose z-order is 0 or 1, yet below the underline at 4.
constexpr int kCurrentTabZOrder = 3;
// The list's size is the body's less these, and its centre this far below the body's.
const engine::Size kMyLeagueListInset(32, 126);
// With an inset of 126 and this drop, the list's bottom lies 126 / 2 - 53 = 10 above the body's
// bottom and its top 63 + 53 = 116 below the body's top.
constexpr float kMyLeagueListDrop = 53;
const engine::Size kTopRoostersListInset(32, 74);
// Gives the same bottom gap, 74 / 2 - 27 = 10, but the top is only 37 + 27 = 64 below the body's
// top, so this tab's list is 52 taller.
constexpr float kTopRoostersListDrop = 27;
const engine::Color3B kClanLeaderboardGrey(140, 140, 140);

// Colours the background and the label one by one, finding them by the tags addTabs gave them; a
// missing child is skipped.
void tint(engine::Node* tab, const engine::Color3B& colour) {
    for (int tag : {ClanLeaderboard::kTabBackgroundTag, ClanLeaderboard::kTabLabelTag}) {
        if (engine::Node* child = tab->getChildByTag(tag)) {
            child->setColor(colour);
        }
    }
}

}  // namespace

ClanLeaderboard* ClanLeaderboard::create() {
    return engine::createRef(new ClanLeaderboard(),
                             [](ClanLeaderboard* board) { return board->init(); });
}

// The order matters: the body gets its final size before addTabs and addHeader measure it, and
// showTab comes last because it uses the tabs and the list without checking them.
bool ClanLeaderboard::init() {
    if (!LayerExtension::init()) {
        return false;
    }
    setBlur(true);
    PopupParts::loadSheets({"MainMenuPopup", "SharedPopup", "LeaguePanel"});
    _body = engine::Scale9Sprite::createWithSpriteFrameName(kBodyFrame);
    auto* container = engine::Node::create();
    auto* close = PopupParts::createCloseButton(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            closeCallback(sender, type);
        });
    _listView = engine::ui::ListView::create();
    if (!_body || !container || !close || !_listView) {
        return false;
    }
    const engine::Size natural = _body->getContentSize();
    const engine::Size bodySize(natural.width * kBodyWidthShare, natural.height);
    _body->setContentSize(bodySize);
    // Centred in a container of the same size, so body and container coordinates coincide.
    _body->setPosition(engine::Vec2(bodySize.width / 2, bodySize.height / 2));
    container->setContentSize(bodySize);
    container->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    container->addChild(_body);
    addChild(container);
    setContentNode(container);
    if (!addTabs() || !addHeader(container)) {
        return false;
    }
    close->setPosition(engine::Vec2(bodySize.width, bodySize.height));
    _body->addChild(close);

    // With the anchor at the lower left corner, the position showTab sets is that corner and not
    // the list's centre.
    _listView->setAnchorPoint(engine::Vec2::ZERO);
    _listView->setClippingEnabled(true);
    _listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _listView->setScrollBarEnabled(false);
    _listView->setTouchEnabled(true);
    _listView->setBounceEnabled(true);
    _body->addChild(_listView);

    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    auto* sideBarPicture = engine::Sprite::createWithSpriteFrameName(kSideBarFrame);
    if (!sideBarPicture) {
        return false;
    }
    const engine::Size barSize = sideBarPicture->getContentSize();
    // The centre lies half a bar inside the right edge: with a visible width of 480 and a bar 40
    // wide, x is 460 from the visible origin. The bar therefore touches the edge it slides out
    // over.
    _sideBar = LayoutPanel::create(
        kSideBarTag, barSize,
        director->getVisibleOrigin() +
            engine::Vec2(visible.width - barSize.width / 2, visible.height / 2 - kSideBarDrop),
        {}, {}, POPUP_CLOSE_RIGHT, kSideBarSeconds, true, kSideBarOffset);
    if (!_sideBar) {
        return false;
    }
    sideBarPicture->setPosition(engine::Vec2(barSize.width / 2, barSize.height / 2));
    _sideBar->addChildToLayout(sideBarPicture);
    addChild(_sideBar);

    // Called directly because _tab already holds this value, so changeTab would return without
    // laying anything out.
    showTab(CLAN_LEADERBOARD_TOP_ROOSTERS);
    return true;
}

bool ClanLeaderboard::addTabs() {
    const engine::Size bodySize = _body->getContentSize();
    for (int i = 0; i < 2; ++i) {
        auto* tab = engine::ui::Layout::create();
        auto* background = engine::Sprite::createWithSpriteFrameName(kTabFrame);
        gdLabel* label = gdLabel::createByKey(i == 0 ? "TOP_ROOSTERS" : "MY_LEAGUE",
                                              kClanLeaderboardTabLabelSize, LabelStyle::FirstPlain);
        if (!tab || !background || !label) {
            return false;
        }
        const engine::Size size = background->getContentSize();
        const engine::Vec2 centre(size.width / 2, size.height / 2);
        tab->setContentSize(size);
        tab->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        tab->setTouchEnabled(true);
        tab->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                tabCallback(sender, type);
            });
        // For a tab picture 100 wide the centres are at x 70 and 150: the first tab covers 20 to
        // 120, the second 100 to 200, and they overlap by 20.
        tab->setPosition(
            engine::Vec2(size.width * kClanLeaderboardTabSpacing * static_cast<float>(i) +
                             size.width / 2 + kTabLeft,
                         bodySize.height - kTabDrop));
        // The tag is the ClanLeaderboardTab value that tabCallback reads back, so the loop order
        // must match the enum.
        tab->setTag(i);
        background->setPosition(centre);
        tab->addChild(background, 0, kTabBackgroundTag);
        label->setPosition(centre + kClanLeaderboardTabLabelOffset);
        tab->addChild(label, 1, kTabLabelTag);
        _body->addChild(tab);
        _tabs[i] = tab;
    }
    return true;
}

// Nests the header: wings and title plate are children of the shine, and the title is a child of
// the plate, so their positions are in their parent's coordinates. It also places the container,
// since that depends on the wing's height.
bool ClanLeaderboard::addHeader(engine::Node* container) {
    const engine::Size bodySize = _body->getContentSize();
    auto* underline = engine::Sprite::createWithSpriteFrameName(kUnderlineFrame);
    auto* shine = engine::Sprite::createWithSpriteFrameName(kShineFrame);
    auto* wing = engine::Sprite::createWithSpriteFrameName(kWingFrame);
    auto* mirroredWing = engine::Sprite::createWithSpriteFrameName(kWingFrame);
    auto* plate = engine::Sprite::createWithSpriteFrameName(kTitleFrame);
    gdLabel* title =
        gdLabel::createByKey("LEAGUE", kClanLeaderboardTitleSize, LabelStyle::FirstOutline);
    // Checked together before the first addChild, so a missing picture leaves no half-built header
    // on the body.
    if (!underline || !shine || !wing || !mirroredWing || !plate || !title) {
        return false;
    }
    underline->setScaleX(kBodyWidthShare);
    underline->setPosition(engine::Vec2(bodySize.width / 2, bodySize.height - kUnderlineDrop));
    _body->addChild(underline, kUnderlineZOrder);
    const engine::Size shineSize = shine->getContentSize();
    // Half its height above the body's top edge, so the shine stands on that edge.
    shine->setPosition(engine::Vec2(bodySize.width / 2, bodySize.height + shineSize.height / 2));
    _body->addChild(shine);
    wing->setPosition(engine::Vec2(kWingInset, kWingHeight));
    mirroredWing->setFlippedX(true);
    mirroredWing->setPosition(engine::Vec2(shineSize.width - kWingInset, kWingHeight));
    shine->addChild(wing);
    shine->addChild(mirroredWing);
    plate->setPosition(engine::Vec2(shineSize.width / 2, kClanLeaderboardTitleHeight));
    shine->addChild(plate);
    title->setTextColor(engine::Color4B::WHITE);
    const engine::Size plateSize = plate->getContentSize();
    title->setPosition(engine::Vec2(plateSize.width / 2, plateSize.height / 2));
    plate->addChild(title);

    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const float wingHalf = wing->getContentSize().height / 2;
    // Lowers the body by half of what the wings rise above it, which centres body and wings as one
    // block. With a wing 40 high the rise is 20 + 26 = 46, so the container moves down 23.
    container->setPosition(
        director->getVisibleOrigin() +
        engine::Vec2(visible.width / 2, visible.height / 2 - (wingHalf + kWingHeight) / 2));
    return true;
}

void ClanLeaderboard::tabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* tab = dynamic_cast<engine::Node*>(sender);
    if (tab && type == engine::ui::Widget::TouchEventType::ENDED) {
        changeTab(static_cast<ClanLeaderboardTab>(tab->getTag()));
    }
}

void ClanLeaderboard::changeTab(ClanLeaderboardTab tab) {
    // The range check is needed because tabCallback casts a node's tag to the enum without looking
    // at it.
    if (!_ready || tab == _tab ||
        (tab != CLAN_LEADERBOARD_TOP_ROOSTERS && tab != CLAN_LEADERBOARD_MY_LEAGUE)) {
        return;
    }
    showTab(tab);
}

void ClanLeaderboard::showTab(ClanLeaderboardTab tab) {
    // Restores the resting order, second tab over first. That already suits My League; for Top
    // Roosters the first tab is raised below.
    for (int i = 0; i < 2; ++i) {
        _tabs[i]->setLocalZOrder(i);
    }
    const engine::Size body = _body->getContentSize();
    const bool myLeague = tab == CLAN_LEADERBOARD_MY_LEAGUE;
    const engine::Size inset = myLeague ? kMyLeagueListInset : kTopRoostersListInset;
    const float drop = myLeague ? kMyLeagueListDrop : kTopRoostersListDrop;
    const engine::Size listSize(body.width - inset.width, body.height - inset.height);
    _listView->setContentSize(listSize);
    _listView->setPosition(engine::Vec2((body.width - listSize.width) / 2,
                                        (body.height - listSize.height) / 2 - drop));
    if (!myLeague) {
        _tabs[0]->setLocalZOrder(kCurrentTabZOrder);
    }
    tint(_tabs[0], myLeague ? kClanLeaderboardGrey : engine::Color3B::WHITE);
    tint(_tabs[1], myLeague ? engine::Color3B::WHITE : kClanLeaderboardGrey);
    // Optional child: nothing happens when the body has none with this tag. It is hidden on either
    // tab and not shown again here.
    if (engine::Node* hidden = _body->getChildByTag(kHiddenOnTabChangeTag)) {
        hidden->setVisible(false);
    }
    _tab = tab;
}

void ClanLeaderboard::closeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        popThis();
    }
}

void ClanLeaderboard::closeFlagLayout() {
    _sideBar->closeThis(false);
}

// Names the base class on purpose: the override would return at once here, because popThis has
// already cleared _canPop.
void ClanLeaderboard::layerExtensionPopThis() {
    LayerExtension::popThis();
}

void ClanLeaderboard::popThis() {
    if (!_canPop) {
        return;
    }
    // Cleared before either way out, so a second tap on the close button cannot start another pop.
    _canPop = false;
    if (_sideBar->getPopupStatus() == POPUP_STATUS_OPEN) {
        // The sequence fixes the order: the side bar is told to close before the base class pops
        // the layer.
        runAction(engine::Sequence::create(
            engine::CallFunc::create([this] { closeFlagLayout(); }),
            engine::CallFunc::create([this] { layerExtensionPopThis(); })));
        return;
    }
    LayerExtension::popThis();
}

}  // namespace Galdora
