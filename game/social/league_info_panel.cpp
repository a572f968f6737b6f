/*
 * Builds a card with a picture, a reward text and the names of six leagues, and hands control back
 * to the leaderboards panel that opened it. Back removes the card and brings the panel's left tabs
 * back; close asks the panel to remove the card and then close itself. Both buttons act when the
 * touch ends, and the back button shares keyBack with the back key. The parts hang on one
 * background sprite, so their fixed positions are in its coordinates. Without a panel, either
 * button just removes the card.
 */
#include "game/social/league_info_panel.h"

#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_parts.h"
#include "game/social/league_panel.h"

namespace Galdora {

namespace {

constexpr const char* kLeagueInfoBackgroundFrame = "9Slice2.png";
constexpr const char* kLeagueInfoCloseFrame = "CloseBigIcon.png";
constexpr const char* kLeagueInfoBackFrame = "BackBigIcon.png";
constexpr const char* kPictureFrame = "LI_Back.png";
const engine::Vec2 kLeagueInfoClosePosition(325.39f, 198.4f);
const engine::Vec2 kLeagueInfoBackPosition(10.46f, 198.72f);
constexpr float kLeagueInfoButtonScale = 0.88f;
constexpr int kButtonZ = 6;
constexpr float kPictureY = 113.7f;
const engine::Color4B kRewardColour(108, 58, 24, 255);
const engine::Color4B kGroupColour(200, 184, 161, 255);
constexpr float kGroupY = 33.16f;
// Indexed by league - 1, so it needs an entry for each pass of the loop in initLeagueInfo.
constexpr float kGroupX[6] = {40, 91.17f, 141.33f, 191.55f, 244.27f, 297.19f};

// Touch listeners hear more than the release of a button; acting on the end alone gives one
// reaction per tap.
bool ended(engine::ui::Widget::TouchEventType type) {
    return type == engine::ui::Widget::TouchEventType::ENDED;
}

}  // namespace

LeagueInfoPanel* LeagueInfoPanel::createLeagueInfo(LeaguePanel* panel) {
    return engine::createRef(new LeagueInfoPanel(),
                             [&](LeagueInfoPanel* card) { return card->initLeagueInfo(panel); });
}

bool LeagueInfoPanel::initLeagueInfo(LeaguePanel* panel) {
    if (!LayerExtension::init()) {
        return false;
    }
    _panel = panel;
    setPosEnable(true, 10, 2);
    // The frames below are found by name, so their sheets must be loaded first.
    PopupParts::loadSheets({"SharedPopup", "LeagueInfoPanel", "TutorialPanel", "CommonAssets"});
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName(kLeagueInfoBackgroundFrame);
    auto* picture = engine::Sprite::createWithSpriteFrameName(kPictureFrame);
    _closeButton = engine::ui::Button::create(kLeagueInfoCloseFrame, "", "",
                                              engine::ui::TextureResType::PLIST);
    _backButton =
        engine::ui::Button::create(kLeagueInfoBackFrame, "", "", engine::ui::TextureResType::PLIST);
    gdLabel* reward = gdLabel::createByKey("LI_LEAGUE_REWARD_TEXT", 10, engine::Size(150, 60),
                                           engine::TextHAlignment::CENTER,
                                           engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    gdLabel* about = gdLabel::createByKey("LEAGUE_INFO_PANEL_1", 8, LabelStyle::FirstPlain);
    // One test covers the parts made so far, before the first of them is dereferenced or placed.
    if (!background || !picture || !_closeButton || !_backButton || !reward || !about) {
        return false;
    }
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // Centred on the visible screen in the card's own coordinates. This fits because the panel
    // puts the card's origin on the screen's origin.
    background->setPosition(director->getVisibleOrigin() +
                            engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background);
    setContentNode(background);
    const engine::Size size = background->getContentSize();

    for (auto [button, position] : {std::pair{_closeButton, kLeagueInfoClosePosition},
                                    std::pair{_backButton, kLeagueInfoBackPosition}}) {
        button->setPosition(position);
        button->setScale(kLeagueInfoButtonScale);
        background->addChild(button, kButtonZ);
    }
    _closeButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            closeCallback(sender, type);
        });
    _backButton->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            backButtonCallback(sender, type);
        });
    picture->setPosition(engine::Vec2(size.width / 2, kPictureY));
    background->addChild(picture);
    reward->setTextColor(kRewardColour);
    reward->setPosition(engine::Vec2(227.34f, 164));
    background->addChild(reward);
    about->setTextColor(engine::Color4B::WHITE);
    about->setPosition(engine::Vec2(225.51f, 134.65f));
    background->addChild(about);
    for (int league = 1; league <= 6; ++league) {
        // The number goes into the key first and the key is then looked up: league 3 gives
        // "LEAGUE_GROUP_NAME_3", placed at kGroupX[2], which is 141.33.
        gdLabel* name = gdLabel::create(
            GameHelpers::getLocalString(
                GameHelpers::formatLocalized("LEAGUE_GROUP_NAME_%d", league).c_str()),
            8.6f, LabelStyle::FirstPlain);
        if (!name) {
            return false;
        }
        name->setTextColor(kGroupColour);
        name->setPosition(engine::Vec2(kGroupX[league - 1], kGroupY));
        background->addChild(name);
    }
    return true;
}

void LeagueInfoPanel::closeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (!ended(type)) {
        return;
    }
    if (_panel) {
        // The panel removes this card during the call, so nothing here may use the card
        // afterwards.
        _panel->closeFromLeagueInfo();
    } else {
        removeFromParent();
    }
}

void LeagueInfoPanel::backButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (ended(type)) {
        keyBack();
    }
}

void LeagueInfoPanel::keyBack() {
    // The panel hid these tabs when it opened the card. They are shown before the removal, because
    // removeFromParent may free this card together with its _panel field.
    if (_panel) {
        _panel->setLeftTabsVisible(true);
    }
    removeFromParent();
}

}  // namespace Galdora
