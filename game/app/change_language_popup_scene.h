#pragma once

#include <string>
#include <vector>

#include "engine/ui/list_view.h"
#include "game/account/setting_sub_popup.h"
#include "game/core/data/game_options.h"

namespace Galdora {

class MessageBoxPopup;

// The language chooser of the settings screen: one button per language the options allow, the
// current one greyed out. After a confirmation the game switches to the chosen language: the
// options are loaded again with its string table and the session restarts from the loading
// scene, so every screen is rebuilt in that language.
class ChangeLanguagePopupScene : public SettingSubPopup {
  public:
    static constexpr const char* kButtonFrame = "Language_background.png";
    static constexpr const char* kLanguageKeyFormat = "LANGUAGE_%s";
    static constexpr const char* kConfirmTitleKey = "CHANGE_LANGUAGE";
    static constexpr const char* kConfirmTextKey = "ARE_YOU_SURE";

    static ChangeLanguagePopupScene* create(LayerExtension* parent, const std::string& title);

    using SettingSubPopup::init;
    bool init(LayerExtension* parent, const std::string& title);

    // A language button: on touch end it selects its language and, when that is not the
    // current one, asks for a confirmation.
    void languageButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The close button closes the dialog without change.
    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    engine::ui::ListView* getListView() const { return _listView; }
    MessageBoxPopup* getMessageBox() const { return _messageBox; }
    Language getSelectedLanguage() const { return _selected; }

    const char* getTypeName() const override { return "ChangeLanguagePopupScene"; }

  protected:
    ChangeLanguagePopupScene() = default;

  private:
    engine::ui::Button* makeLanguageButton(Language language);
    void confirmLanguage(engine::Ref* sender);
    void cancelLanguage(engine::Ref* sender);

    engine::ui::ListView* _listView = nullptr;  // a child of the panel
    MessageBoxPopup* _messageBox = nullptr;     // a child while it is open
    std::vector<Language> _languages;
    Language _selected = Language::English;
};

}  // namespace Galdora
