/*
 * Builds a scrolling list of language buttons inside the settings sub-popup and carries a touch
 * through to a restart of the session. Each button holds its language as its tag, which the touch
 * callback turns back into _selected. A touch on another language opens one message box, tracked
 * by _messageBox until it closes. Confirming writes the choice into the options, reloads them and
 * logs the player out; cancelling closes only the box.
 */
#include "game/app/change_language_popup_scene.h"

#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_box_popup.h"

namespace Galdora {

namespace {
constexpr float kChangeLanguagePopupLabelSize = 12;
constexpr float kLabelLift = 2;
// The list is this much shorter than the panel: a panel 240 high gives a list 200 high.
constexpr float kListHeightMargin = 40;
const engine::Color3B kCurrentLanguageTint(140, 140, 140);
}  // namespace

ChangeLanguagePopupScene* ChangeLanguagePopupScene::create(LayerExtension* parent,
                                                           const std::string& title) {
    return engine::createRef(new ChangeLanguagePopupScene(),
                             [&](ChangeLanguagePopupScene* p) { return p->init(parent, title); });
}

bool ChangeLanguagePopupScene::init(LayerExtension* parent, const std::string& title) {
    if (!SettingSubPopup::init(parent, title, false)) {
        return false;
    }
    setAnimations(true, true);
    const GameOptions* options = GameOptions::getInstance();
    _selected = options->getCurrentLanguage();
    _languages = options->getAllowedLanguages();

    _listView = engine::ui::ListView::create();
    if (!_listView) {
        return false;
    }
    _listView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _listView->setClippingEnabled(false);
    _listView->setScrollBarEnabled(false);
    _listView->setBounceEnabled(true);
    _listView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _panel->addChild(_listView);

    bool first = true;
    for (const Language language : _languages) {
        engine::ui::Button* button = makeLanguageButton(language);
        if (!button) {
            return false;
        }
        // The first button gives the list its width, since all are made from the same frame. With
        // no allowed language the list gets no size or place here and stays empty.
        if (first) {
            const engine::Size panelSize = _panel->getContentSize();
            _listView->setContentSize(
                engine::Size(button->getContentSize().width, panelSize.height - kListHeightMargin));
            _listView->setPosition(_panelHalf);
            first = false;
        }
        if (language == options->getCurrentLanguage()) {
            button->setEnabled(false);
            button->setColor(kCurrentLanguageTint);
        }
        _listView->pushBackCustomItem(button);
    }
    return true;
}

// Returns null when the button cannot be made, which makes init fail. Without a label the button
// still comes back and works, only without text.
engine::ui::Button* ChangeLanguagePopupScene::makeLanguageButton(Language language) {
    auto* button =
        engine::ui::Button::create(kButtonFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!button) {
        return nullptr;
    }
    // The tag is the only link from the button to its language: languageButtonCallback casts it
    // back, so the number must stay the enum's value.
    button->setTag(static_cast<int>(language));
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            languageButtonCallback(sender, type);
        });
    const std::string key =
        GameHelpers::formatLocalized(kLanguageKeyFormat, GameOptions::getLanguageCode(language));
    if (auto* label = gdLabel::createByKey(key, kChangeLanguagePopupLabelSize,
                                           LabelStyle::FirstOutlineShadow)) {
        const engine::Size size = button->getContentSize();
        label->setTextColor(engine::Color4B::WHITE);
        label->setShadow(true);
        label->setPosition(size.width / 2, size.height / 2 + kLabelLift);
        button->addChild(label);
    }
    return button;
}

void ChangeLanguagePopupScene::languageButtonCallback(engine::Ref* sender,
                                                      engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    auto* button = static_cast<engine::ui::Button*>(sender);
    // _selected changes before the question is answered, so after a cancel it still names the
    // refused language. The options change only in confirmLanguage.
    _selected = static_cast<Language>(button->getTag());
    if (_selected == GameOptions::getInstance()->getCurrentLanguage() || _messageBox) {
        return;
    }
    // The callback that clears _messageBox is what lets a later touch ask again; without it the
    // guard above would refuse every further choice.
    _messageBox = MessageBoxPopup::create(
        GameHelpers::getLocalString(kConfirmTitleKey), GameHelpers::getLocalString(kConfirmTextKey),
        MessageBoxPopup::selector(this, &ChangeLanguagePopupScene::confirmLanguage),
        MessageBoxPopup::selector(this, &ChangeLanguagePopupScene::cancelLanguage),
        ButtonType::Positive, ButtonType::Negative, [this] { _messageBox = nullptr; },
        LabelStyle::FirstOutlineShadow);
    pushPopup(_messageBox);
}

// The order matters: the choice is stored first, the options are then purged and loaded again for
// the new language, and the logout comes last so that the next session starts with them.
void ChangeLanguagePopupScene::confirmLanguage(engine::Ref*) {
    GameOptions::getInstance()->setCurrentLanguage(_selected);
    GameOptions::purgeGameOptions();
    GameOptions::loadInfo();
    UserSystem::getInstance()->logout();
}

void ChangeLanguagePopupScene::cancelLanguage(engine::Ref*) {
    if (_messageBox) {
        _messageBox->popThis();
    }
}

void ChangeLanguagePopupScene::buttonTouchCallback(engine::Ref* sender,
                                                   engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED && sender == _closeButton) {
        closePopup();
    }
}

}  // namespace Galdora
