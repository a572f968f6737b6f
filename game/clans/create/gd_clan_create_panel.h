#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "game/clans/create/gd_clan_badge.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_panel.h"

namespace Galdora {

// Founds a clan or edits the player's own clan: name and signature boxes, the flag page, the
// region box of the edition (cities or countries), the joining permission and the minimum
// level; a confirmed form goes out as "gdclan_create" or "gdclan_edit". Founding costs gold.
// Nothing reaches the clan system before the server's reply; a failure keeps the popup open
// with the typed values.
class GDClanCreatePanel : public PopupPanel, public engine::ui::EditBoxDelegate {
  public:
    static constexpr const char* kCreateApi = "gdclan_create";
    static constexpr const char* kEditApi = "gdclan_edit";
    // Server configuration numbers.
    static constexpr int kAccessLevelsConfig = 125;
    static constexpr int kCreateCostConfig = 129;
    static constexpr int kMaxNameConfig = 131;
    static constexpr int kMaxSignatureConfig = 132;
    // Tags of the buttons and boxes.
    enum Tag : int {
        changeFlagTag = 1,
        regionTag = 2,
        nameBoxTag = 1,
        signatureBoxTag = 2,
        permissionUpTag = 1,
        permissionDownTag = 2,
        minLevelUpTag = 3,
        minLevelDownTag = 4,
    };
    enum PageStatus : int { settingsPage = 0, flagPage = 1 };
    static inline const engine::Color4B kPriceGrey{80, 80, 80, 255};
    static inline const engine::Color4B kPriceRed{255, 66, 66, 255};

    // Editing the clan of the holder, or founding one without a holder; null when the holder's
    // record is gone or a part cannot be made.
    static GDClanCreatePanel* create(GDClanSystem::Holder* holder, std::function<void()> onDone);

    // The regions of the edition in the order offered.
    static std::vector<int> getRegions();
    // The localized name of a region of the edition.
    static std::string getRegionName(int region);

    void changeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void changeFieldValCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void createClanCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void flagCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void cityCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void cancelCreateClanCallback(engine::Ref* sender);
    void confirmedCreateClanCallback(engine::Ref* sender);
    void sendCreateClanData();
    bool initFlagPageLayout(const engine::Size& pageSize, GDClanType type);
    bool initCityPageSprite();
    void updateLabels();
    void changePanelStatus(int status);
    // Hides the region box, or goes back from the flag page, or closes.
    void popThis() override;

    void editBoxTextChanged(engine::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox*) override {}
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    bool isEditing() const { return _isEditing; }
    int getPageStatus() const { return _pageStatus; }
    const GDClanDetailBase& getForm() const { return _form; }
    engine::ui::EditBox* getNameBox() const { return _nameBox; }
    engine::ui::EditBox* getSignatureBox() const { return _signatureBox; }
    gdLabel* getSignatureLabel() const { return _signatureLabel; }
    engine::ui::Button* getConfirmButton() const { return _confirmButton; }
    gdLabel* getPriceLabel() const { return _priceLabel; }
    engine::Sprite* getRegionBox() const { return _regionBox; }
    engine::ui::ListView* getRegionList() const { return _regionList; }
    engine::ui::ListView* getPages() const { return _pages; }
    engine::ui::ListView* getFlagList() const { return _flagList; }
    GDClanBadge* getBadge() const { return _badge; }
    const std::array<gdLabel*, 3>& getValueLabels() const { return _valueLabels; }
    MessageBoxPopup* getConfirmPopup() const { return _confirmPopup.get(); }
    // The field of a row (0 permission, 1 minimum level, 2 region) that holds its arrows.
    engine::Node* getRowField(int row) const { return _rowFields.at(row); }
    engine::ui::Button* getChangeFlagButton() const { return _changeFlagButton; }

    const char* getTypeName() const override { return "GDClanCreatePanel"; }

  private:
    GDClanCreatePanel() = default;
    bool init(GDClanSystem::Holder* holder, std::function<void()> onDone);
    bool buildSettingsPage(const GDClanDetail* clan);
    bool addTextBoxes(engine::Node* back);
    bool addRows(engine::Node* back);
    bool addConfirmButton(engine::Node* back);
    engine::ui::EditBox* makeTextBox(engine::Sprite* field, int fontSize, int maxLength, int tag);
    engine::ui::Button* makeArrow(engine::Node* field, bool right, int tag);
    void setRegionBoxShown(bool shown);
    void scrollToPage(int page);
    bool isLongEnough(const engine::ui::EditBox* box) const;
    // The founding button by the gold and the two texts.
    void updateConfirmButton();
    int lowestMinLevel() const;

    engine::ui::ListView* _pages = nullptr;
    std::function<void()> _onDone;
    engine::ui::Layout* _settingsPage = nullptr;
    engine::ui::Layout* _flagPage = nullptr;
    engine::Sprite* _regionBox = nullptr;  // child of the settings page
    engine::ui::ListView* _regionList = nullptr;
    engine::ui::ListView* _flagList = nullptr;
    engine::ui::EditBox* _nameBox = nullptr;
    engine::ui::EditBox* _signatureBox = nullptr;
    engine::ui::Button* _confirmButton = nullptr;
    GDClanBadge* _badge = nullptr;
    GDClanDetailBase _form;
    // Permission, minimum level, region.
    std::array<gdLabel*, 3> _valueLabels{};
    // The field of each row, holding its arrows.
    std::array<engine::Node*, 3> _rowFields{};
    engine::ui::Button* _changeFlagButton = nullptr;
    bool _isEditing = false;
    gdLabel* _signatureLabel = nullptr;
    gdLabel* _priceLabel = nullptr;
    engine::RefPtr<MessageBoxPopup> _confirmPopup;
    int _pageStatus = settingsPage;
};

}  // namespace Galdora
