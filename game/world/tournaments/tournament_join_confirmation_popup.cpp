/*
 * Asks the player to confirm a tournament registration. create builds a framed question with a
 * close button and a gem button showing the price. The gem button leads to confirm, which hands
 * the stored tournament id to the list screen and then closes the popup, while the close button
 * just closes it.
 */
#include "game/world/tournaments/tournament_join_confirmation_popup.h"

#include <string>

#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_parts.h"
#include "game/world/tournaments/tournament_scene.h"

namespace Galdora {

namespace {

const engine::Color4B kTournamentJoinConfirmationBackdrop(0, 0, 0, 100);
const char* const kTournamentJoinConfirmationFrame = "9Slice2.png";
const char* const kGemButtonFrame = "BUTTON_Gem.png";
const char* const kQuestionKey = "ARE_YOU_SURE";
const engine::Size kTournamentJoinConfirmationFrameSize(200, 100);
constexpr float kQuestionSize = 14;
constexpr float kQuestionLift = 10;
constexpr float kTournamentJoinConfirmationCloseInset = 15;
constexpr float kGemButtonDrop = 25;

}  // namespace

TournamentJoinConfirmationPopup* TournamentJoinConfirmationPopup::create(TournamentScene* list,
                                                                         int tournamentId,
                                                                         int price) {
    return engine::createRef(new TournamentJoinConfirmationPopup(),
                             [&](TournamentJoinConfirmationPopup* popup) {
                                 return popup->init(list, tournamentId, price);
                             });
}

bool TournamentJoinConfirmationPopup::init(TournamentScene* list, int tournamentId, int price) {
    // The list is tested first, so a null one ends init before the base layer is set up. confirm
    // uses this plain pointer later, so the list screen has to outlive the popup.
    if (!list || !LayerExtension::initWithColor(kTournamentJoinConfirmationBackdrop)) {
        return false;
    }
    _list = list;
    _tournamentId = tournamentId;
    PopupParts::loadSheets({"Buttons"});

    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName(kTournamentJoinConfirmationFrame);
    gdLabel* question = gdLabel::createByKey(kQuestionKey, kQuestionSize, LabelStyle::FirstPlain);
    auto* close = PopupParts::createCloseButton(PopupParts::onTouchEnded([this] { popThis(); }));
    _gemButton = engine::ui::Button::create(kGemButtonFrame, "", "",
                                            engine::ui::TextureResType::PLIST);
    // All parts are checked before any is placed, so a missing one makes init fail with nothing
    // added to the layer. The price label is tried last because it needs a valid button to sit on.
    if (!frame || !question || !close || !_gemButton ||
        !PopupParts::addCentredLabel(_gemButton, std::to_string(price),
                                     PopupParts::kButtonTitleSize)) {
        return false;
    }
    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    frame->setContentSize(kTournamentJoinConfirmationFrameSize);
    frame->setPosition(director->getVisibleOrigin() +
                       engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(frame);
    setContentNode(frame);

    // Children use the frame's own coordinates. The 200 by 100 frame has its centre at (100, 50),
    // which puts the question at (100, 60), the gem button at (100, 25) and the close button at
    // (185, 85).
    const engine::Vec2 centre(kTournamentJoinConfirmationFrameSize.width / 2,
                              kTournamentJoinConfirmationFrameSize.height / 2);
    question->setPosition(centre + engine::Vec2(0, kQuestionLift));
    frame->addChild(question);
    close->setPosition(engine::Vec2(
        kTournamentJoinConfirmationFrameSize.width - kTournamentJoinConfirmationCloseInset,
        kTournamentJoinConfirmationFrameSize.height - kTournamentJoinConfirmationCloseInset));
    frame->addChild(close);
    _gemButton->setPosition(centre - engine::Vec2(0, kGemButtonDrop));
    _gemButton->addTouchEventListener(PopupParts::onTouchEnded([this] { confirm(); }));
    frame->addChild(_gemButton);
    return true;
}

void TournamentJoinConfirmationPopup::confirm() {
    _list->registerTournamentConfirmed(_tournamentId);
    // Popping comes last, after the members have been read.
    popThis();
}

}  // namespace Galdora
