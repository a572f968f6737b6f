/*
 * Builds the frame that the tournament popups have in common and starts the body of their
 * requests. A derived popup calls initBoard first in its own init and goes on only when it
 * succeeds, because getBackground and getList have nothing usable before that. initBoard loads the
 * sheets, creates the parts, checks them together and then places them around the background's
 * centre. tokenBody returns a JSON object that the caller may extend before sending.
 */
#include "game/world/tournaments/tournament_board_popup.h"

#include "engine/runtime/director.h"
#include "engine/ui/button.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

using engine::Vec2;

const char* const kTournamentBoardBackgroundFrame = "TOUR_Background.png";
const char* const kForegroundFrame = "TOUR_Foreground.png";
const char* const kBackFrame = "CA_BackButton.png";
constexpr float kTitleLift = 115;
const Vec2 kBackAt(-180, 115);
constexpr float kListShortening = 50;
constexpr float kListDrop = 14;

}  // namespace

bool TournamentBoardPopup::initBoard(std::initializer_list<const char*> sheets,
                                     const char* titlePlateFrame, const char* titleFrame,
                                     float itemsMargin) {
    if (!LayerExtension::init()) {
        return false;
    }
    // The sheets come first, since the parts below are looked up by their frame names.
    PopupParts::loadSheets(sheets);
    _background = engine::Sprite::createWithSpriteFrameName(kTournamentBoardBackgroundFrame);
    auto* foreground = engine::Sprite::createWithSpriteFrameName(kForegroundFrame);
    auto* plate = engine::Sprite::createWithSpriteFrameName(titlePlateFrame);
    auto* title = engine::Sprite::createWithSpriteFrameName(titleFrame);
    auto* back = engine::ui::Button::create(kBackFrame, "", "", engine::ui::TextureResType::PLIST);
    _list = engine::ui::ListView::create();
    // Checked before anything is attached, so a missing part ends the build with none of these
    // parts added to the popup.
    if (!_background || !foreground || !plate || !title || !back || !_list) {
        return false;
    }
    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _background->setPosition(director->getVisibleOrigin() +
                             Vec2(visible.width / 2, visible.height / 2));
    addChild(_background);
    setContentNode(_background);

    const engine::Size size = _background->getContentSize();
    // Children of the background are placed in its own coordinates, so its middle is half its
    // size, not the screen position set above.
    const Vec2 centre(size.width / 2, size.height / 2);
    foreground->setPosition(centre);
    _background->addChild(foreground);
    plate->setPosition(centre + Vec2(0, kTitleLift));
    // Order 1 keeps the title plate, and the back button below, over the foreground and the list,
    // which stay at the default order.
    _background->addChild(plate, 1);
    const engine::Size plateSize = plate->getContentSize();
    title->setPosition(Vec2(plateSize.width / 2, plateSize.height / 2));
    plate->addChild(title);
    back->setPosition(centre + kBackAt);
    back->addTouchEventListener(PopupParts::onTouchEnded([this] { popThis(); }));
    _background->addChild(back, 1);

    const engine::Size foregroundSize = foreground->getContentSize();
    _list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    // The list is shorter than the foreground and sits below its centre, which leaves more room at
    // the top, under the title. With a foreground 300 high the list is 250 high and spans 11 to
    // 261, so 39 stay free above it and 11 below.
    _list->setContentSize(
        engine::Size(foregroundSize.width, foregroundSize.height - kListShortening));
    _list->setGravity(engine::ui::ListView::Gravity::CENTER_HORIZONTAL);
    _list->setBounceEnabled(true);
    _list->setScrollBarEnabled(true);
    _list->setClippingEnabled(true);
    _list->setItemsMargin(itemsMargin);
    _list->setAnchorPoint(Vec2(0.5f, 0.5f));
    _list->setPosition(centre - Vec2(0, kListDrop));
    _background->addChild(_list);
    return true;
}

rapidjson::Document TournamentBoardPopup::tokenBody() {
    rapidjson::Document body(rapidjson::kObjectType);
    // Passing the allocator copies the token text into the document, so the body stays valid if
    // the session's token changes later.
    body.AddMember(
        "token",
        rapidjson::Value(UserSystem::getInstance()->accessToken.c_str(), body.GetAllocator()),
        body.GetAllocator());
    return body;
}

}  // namespace Galdora
