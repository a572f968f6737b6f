#pragma once

#include <string>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/list_view.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_panel.h"
#include "game/legacy_clans/clan_details.h"
#include "game/legacy_clans/i_clan_home.h"
#include "game/legacy_clans/i_clan_info_panel.h"

namespace Galdora {

// The older clans' form for founding a clan (for gold) or changing its settings: name and
// signature, the flag of 45, joining permission, minimum level, race and city. Editing cannot
// change the name, the flag or the city.
class ClanCreatePanel : public PopupPanel, public engine::ui::EditBoxDelegate {
  public:
    static constexpr const char* kCreateApi = "clan_create";
    static constexpr const char* kEditApi = "clan_edit";
    static constexpr int kFlagCount = 45;
    static constexpr int kMaxLevel = 100;
    static constexpr int kMaxRace = 4;
    static constexpr int kNameBoxTag = 1;
    static constexpr int kSignatureBoxTag = 2;
    static constexpr int kCostConfig = 129;
    static constexpr float kPageSeconds = 0.2f;

    // home and infoPanel may be none; a record makes it the clan's edit form. Null when a
    // picture is missing.
    static ClanCreatePanel* create(IClanHome* home, const ClanDetails* details,
                                   IClanInfoPanel* infoPanel);

    // The arrows by tag: 1 and 2 permission, 3 and 4 minimum level, 5 and 6 race.
    void changeFieldValCallback(int tag);
    // The flag button (tag 1) shows the flag page; the city arrow (tag 2) opens or shuts the list.
    void changeCallback(int tag);
    void flagCallback(int icon);
    void cityCallback(int city);
    void createClanCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void cancelCreateClanCallback(engine::Ref* sender);
    void confirmedCreateClanCallback(engine::Ref* sender);
    void updateLabels();
    void sendCreateClanData(bool edit);
    // On the flag page it goes back to the form; on the form it closes.
    void popThis() override;

    void editBoxEditingDidBegin(engine::ui::EditBox*) override {}
    void editBoxEditingDidEnd(engine::ui::EditBox*) override {}
    void editBoxReturn(engine::ui::EditBox*) override {}
    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;

    bool isEditMode() const { return _editMode; }
    int getIcon() const { return _icon; }
    int getPermission() const { return _permission; }
    int getMinLevel() const { return _minLevel; }
    int getRace() const { return _race; }
    int getCity() const { return _city; }
    bool isFlagPageShown() const { return _flagPageShown; }
    engine::ui::EditBox* getNameBox() const { return _nameBox; }
    engine::ui::EditBox* getSignatureBox() const { return _signatureBox; }
    engine::ui::Button* getConfirmButton() const { return _confirmButton; }
    gdLabel* getCostLabel() const { return _costLabel; }

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "ClanCreatePanel"; }

  private:
    ClanCreatePanel() = default;
    ~ClanCreatePanel() override;
    bool init(IClanHome* home, const ClanDetails* details, IClanInfoPanel* infoPanel);
    bool buildForm(engine::Node* page, const ClanDetails* details);
    bool buildFlagPage(engine::Node* page);
    bool buildCityList(engine::Node* page);
    // Enables the founding button when the gold, the name and the signature allow it.
    void judgeButton();
    bool longEnough(const engine::ui::EditBox* box) const;
    void closeBox();
    int unlockLevel() const;
    int cityCount() const;

    IClanHome* _home = nullptr;            // the screen below; may be none
    IClanInfoPanel* _infoPanel = nullptr;  // the panel refreshed after an edit; may be none
    bool _editMode = false;
    int _icon = 1;
    int _permission = 2;
    int _minLevel = 0;
    int _race = 0;
    int _city = 0;
    int64_t _newClanId = -1;
    engine::RefPtr<MessageBoxPopup> _box;
    bool _flagPageShown = false;
    int _cost = 0;
    engine::ui::ListView* _pages = nullptr;        // child of the frame
    engine::Sprite* _flag = nullptr;               // on the form
    engine::ui::EditBox* _nameBox = nullptr;       // on the form
    engine::ui::EditBox* _signatureBox = nullptr;  // on the form
    gdLabel* _signatureLabel = nullptr;
    gdLabel* _permissionLabel = nullptr;
    gdLabel* _levelLabel = nullptr;
    gdLabel* _raceLabel = nullptr;
    gdLabel* _cityLabel = nullptr;
    engine::ui::ListView* _cityList = nullptr;  // on the form, hidden until its arrow
    engine::ui::Button* _confirmButton = nullptr;
    gdLabel* _costLabel = nullptr;
};

}  // namespace Galdora
