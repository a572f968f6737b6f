/*
 * Lets the player change a rooster's looks slot by slot: a tab picks the slot, the list offers its
 * parts and the palette its colours. Taps change the rooster object at once, and its body parts
 * are the state everything shares, with the Save button weighing them against a copy taken at
 * opening. An edit is sent straight away and, when its reply is accepted, leaves the panel open. A
 * new rooster needs enough gems, then a name from a popup, before its request goes out, and its
 * reply closes the panel.
 */
#include "game/roosters/barracks/customize_panel.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <utility>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/currency.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/barracks/set_rooster_name_popup.h"
#include "game/roosters/rooster_system.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;
using engine::ui::Widget;

// The first number is the tab counted from 1, the second its look: 2 for the selected tab, 1 for
// the others. Tab 0 unselected is "CPN_1_1.png".
constexpr const char* kTabFrameFormat = "CPN_%d_%d.png";
constexpr const char* kColorFrame = "CPN_color.png";
constexpr const char* kPartFrame = "CPN_itemBack.png";
constexpr const char* kRandomFrame = "CPN_button2.png";
constexpr const char* kSaveFrame = "CPN_button1.png";
constexpr const char* kCustomizeGemFrame = "CA_Gem.png";

constexpr const char* kRandomKey = "CP_RANDOM";
constexpr const char* kSaveKey = "SAVE";
constexpr const char* kCustomizeNoGemsKey = "DONT_HAVE_ENOUGH_GEM";

constexpr const char* kDiceSound = "NewUI/NU_DiceSFX";
constexpr const char* kSaveSound = "NewUI/NU_SaveRoosterSFX";
constexpr const char* kCustomizeBuyEvent = "buy_rooster";
constexpr const char* kEditEvent = "rooster_edit";

const engine::Vec2 kFirstTabPosition(15.49f, 192.58f);
constexpr float kCustomizeTabStep = 27.44f;
const engine::Size kCustomizeListSize(120, 148);
const engine::Vec2 kCustomizeListPosition(95.65f, 123.65f);
// Height of one row as a share of the list: 148 * 0.36 = 53.28, so a little under three rows show
// at once.
constexpr float kRowShare = 0.36f;
constexpr float kPartMargin = 4;
constexpr float kPartGap = 6;
constexpr int kIconZ = 1;
constexpr float kCustomizeGrowSeconds = 0.2f;
constexpr float kGrowDelayStep = 0.1f;
constexpr float kPaletteY = 28.17f;
constexpr float kPaletteMargin = 10;
const engine::Vec2 kRandomPosition(24, 9.81f);
const engine::Vec2 kSavePosition(133.91f, 9.81f);
constexpr float kCustomizeButtonTextSize = 8;
constexpr float kCostedSaveLabelX = 41.23f;
constexpr float kCostX = 3.18f;
constexpr float kGemX = 21.32f;
constexpr float kCustomizeGemScale = 0.47f;
const engine::Color3B kCustomizeShortColor(240, 70, 79);
// The slot whose icons share one set for races 1 to 3, and the race with its own.
constexpr Slot kSharedIconSlot = 2;
constexpr Race kOwnIconRace = 4;
// No tint: the part's own colours.
constexpr int kPlainColor = -1;

// Analytics kinds of the two saves.
constexpr auto kBuyItemType = EGAItemTypes::roosterPURCHASE;
constexpr auto kBuyItemId = EGAItemId::newRooster;
constexpr auto kEditItemType = EGAItemTypes::roosterCustomize;
constexpr auto kEditItemId = EGAItemId::customizeRooster;

// Slot 2 has one icon set for all races but race 4, numbered with three digits: race 3, part 7
// gives "roosters/body_parts_icons/2/t007.png". Race 4 in that slot, and every other slot, puts
// the race in the name: slot 3, race 1, part 12 gives "3/1-12.png" in the same folder.
std::string partIconPath(Slot slot, Race race, int part) {
    char path[96];
    if (slot == kSharedIconSlot && race != kOwnIconRace) {
        std::snprintf(path, sizeof path, "roosters/body_parts_icons/%d/t%.3d.png", kSharedIconSlot,
                      part);
    } else {
        std::snprintf(path, sizeof path, "roosters/body_parts_icons/%d/%d-%d.png", slot, race,
                      part);
    }
    return path;
}

// Treats a non-object, a missing member and a JSON null alike, as a null pointer. RapidJSON
// asserts when FindMember is called on anything but an object, so that test comes first. The
// result points into the reply and lives no longer than it does.
const rapidjson::Value* nonNullMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto member = object.FindMember(name);
    return member == object.MemberEnd() || member->value.IsNull() ? nullptr : &member->value;
}

}  // namespace

// ---- building -------------------------------------------------------------------------------

CustomizePanel* CustomizePanel::create(bool newRooster, RoosterData* rooster, CloseCallback onClose,
                                       DoneCallback onDone) {
    return engine::createRef(new CustomizePanel(), [&](CustomizePanel* panel) {
        return panel->init(newRooster, rooster, std::move(onClose), std::move(onDone));
    });
}

bool CustomizePanel::init(bool newRooster, RoosterData* rooster, CloseCallback onClose,
                          DoneCallback onDone) {
    // Has to be some tab other than Legs: changeTab(Legs) below returns at once when its tab is
    // already selected, and the part list and palette would then never be filled.
    _selectedTab = Wings;
    // The gem of the Save price, before the base builds the buttons.
    PopupParts::loadSheets({"CommonAssets"});
    if (!InventoryBase::init(false, newRooster, rooster, std::move(onClose), std::move(onDone))) {
        return false;
    }
    // The bare rooster: the drawing shows no items while it is dressed.
    for (int slot = 0; slot < kRoosterItemSlotCount; ++slot) {
        rooster->unassignItem(static_cast<RoosterItemSlot>(slot));
    }
    // A copy, not a view: the taps change the rooster itself, and updateSaveButton needs the parts
    // as they were at opening to tell whether an edit changed anything.
    _openingParts = rooster->getBodyParts();
    // Both must exist before changeTab, because updateMainBody and updateColorPalette quietly do
    // nothing without their node.
    if (!initPartsList() || !initPalette()) {
        return false;
    }
    changeTab(Legs);
    updateSaveButton();
    return true;
}

bool CustomizePanel::setButtons() {
    _randomButton = addPanelButton(kRandomFrame, kRandomPosition, kRandomKey);
    _saveButton = addPanelButton(kSaveFrame, kSavePosition, kSaveKey);
    if (!_randomButton || !_saveButton) {
        return false;
    }
    _randomButton->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { randomCallback(sender, type); });
    _saveButton->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { saveCallback(sender, type); });
    // Found by the name addPanelButton gives the title. showCost moves this label aside to make
    // room for the price, so it has to be set first.
    _saveLabel = dynamic_cast<gdLabel*>(_saveButton->getChildByName("title"));
    showCost();
    return _saveLabel != nullptr;
}

engine::ui::Button* CustomizePanel::addPanelButton(const char* frame, const engine::Vec2& position,
                                                   const char* titleKey) {
    auto* button = engine::ui::Button::create(frame, {}, {}, TextureResType::PLIST);
    gdLabel* title =
        gdLabel::createByKey(titleKey, kCustomizeButtonTextSize, LabelStyle::FirstOutline);
    if (!button || !title) {
        return nullptr;
    }
    button->setPosition(position);
    const engine::Size size = button->getContentSize();
    title->setName("title");
    title->setColor(engine::Color3B::WHITE);
    title->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    button->addChild(title);
    getBackground()->addChild(button);
    return button;
}

// An edit has one price from the server options. A new rooster's price depends on how many are
// owned already: with two owned, the config read is kCreateCostConfig + 2. Past kMaxCostedRoosters
// no config is read and the price is 0.
int CustomizePanel::getSaveCost() const {
    if (!isNewRooster()) {
        return GameOptions::getInstance()->getServerOptions().editRoosterCost;
    }
    const int owned = RoosterSystem::getInstance()->getUserRoostersDataSize();
    if (owned > kMaxCostedRoosters) {
        return 0;
    }
    return GameConfigs::getInstance()->getConfigQuietly(kCreateCostConfig + owned).asInt();
}

void CustomizePanel::showCost() {
    // The price is stored once, and saveCallback compares the gem balance with this same value, so
    // the price shown and the price tested agree.
    _saveCost = getSaveCost();
    // With nothing to pay, neither price nor gem is added and the title stays centred on the
    // button.
    if (_saveCost < 1) {
        return;
    }
    const float middle = _saveButton->getContentSize().height / 2;
    _saveLabel->setPositionX(kCostedSaveLabelX);
    _costLabel = gdLabel::create(std::to_string(_saveCost), kCustomizeButtonTextSize,
                                 LabelStyle::FirstOutline);
    auto* gem = engine::Sprite::createWithSpriteFrameName(kCustomizeGemFrame);
    if (_costLabel) {
        _costLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        _costLabel->setPosition(engine::Vec2(kCostX, middle));
        _costLabel->setColor(UserSystem::getInstance()->getCurrency(Currency::Gem) < _saveCost
                                 ? kCustomizeShortColor
                                 : engine::Color3B::WHITE);
        _saveButton->addChild(_costLabel);
    }
    if (gem) {
        gem->setPosition(engine::Vec2(kGemX, middle));
        gem->setScale(kCustomizeGemScale);
        _saveButton->addChild(gem);
    }
}

bool CustomizePanel::setTabIcons() {
    for (int tab = 0; tab < kTabCount; ++tab) {
        // Tabs run downwards from the first: tab 2 sits at y 192.58 - 2 * 27.44 = 137.70.
        const engine::Vec2 position = kFirstTabPosition - engine::Vec2(0, kCustomizeTabStep * tab);
        const int look = tab == _selectedTab ? 2 : 1;
        if (!addTabButton(GameHelpers::formatLocalized(kTabFrameFormat, tab + 1, look), tab,
                          position)) {
            return false;
        }
    }
    return true;
}

bool CustomizePanel::initPartsList() {
    _partsList = engine::ui::ListView::create();
    if (!_partsList) {
        return false;
    }
    _partsList->setContentSize(kCustomizeListSize);
    _partsList->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _partsList->setPosition(kCustomizeListPosition);
    _partsList->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _partsList->setClippingEnabled(true);
    _partsList->setScrollBarEnabled(false);
    _partsList->setBounceEnabled(true);
    getBackground()->addChild(_partsList);
    return true;
}

bool CustomizePanel::initPalette() {
    _palette = engine::Node::create();
    if (!_palette) {
        return false;
    }
    // The margin is split evenly between the two ends. With a background 170 wide and 8 colours,
    // for example, the step is (170 - 10) / 8 = 20, the first button is centred at 20 / 2 + 5 = 15
    // and the last at 155.
    const float step = (getBackgroundSize().width - kPaletteMargin) / kColorCount;
    _palette->setPosition(engine::Vec2(step / 2 + kPaletteMargin / 2, kPaletteY));
    for (int tag = 0; tag < kColorCount; ++tag) {
        auto* button = engine::ui::Button::create(kColorFrame, {}, {}, TextureResType::PLIST);
        if (!button) {
            return false;
        }
        // The tag carries the choice to colorCallback: tag 0 stands for no tint, and tag n for
        // colour n - 1 of the slot.
        button->setTag(tag);
        button->setZoomScale(0);
        button->setPosition(engine::Vec2(step * tag, 0));
        button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) {
                colorCallback(static_cast<engine::Node*>(sender)->getTag());
            }
        });
        _palette->addChild(button);
        _colorButtons[static_cast<size_t>(tag)] = button;
    }
    getBackground()->addChild(_palette);
    return true;
}

// ---- tabs, palette and parts ----------------------------------------------------------------

Slot CustomizePanel::currentSlot() const {
    // The index stays in range because _selectedTab starts at a named tab and changeTab refuses
    // anything outside 0 to kTabCount - 1.
    return kTabSlots[static_cast<size_t>(_selectedTab)];
}

void CustomizePanel::updateTabs() {
    for (engine::ui::Button* button : getTabButtons()) {
        const int tab = button->getTag();
        button->loadTextureNormal(
            GameHelpers::formatLocalized(kTabFrameFormat, tab + 1, tab == _selectedTab ? 2 : 1),
            TextureResType::PLIST);
    }
}

void CustomizePanel::tabCallback(engine::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    if (auto* button = dynamic_cast<engine::Node*>(sender)) {
        changeTab(button->getTag());
    }
}

void CustomizePanel::changeTab(int tab) {
    // Tapping the open tab again changes nothing, so the list keeps its scroll position and its
    // buttons do not grow in anew.
    if (tab == _selectedTab || tab < 0 || tab >= kTabCount) {
        return;
    }
    // Set before the three updates, since each of them reads the selected tab, directly or through
    // currentSlot.
    _selectedTab = tab;
    updateColorPalette();
    updateTabs();
    updateMainBody();
}

void CustomizePanel::updateColorPalette() {
    if (!_palette) {
        return;
    }
    // The body and the wings have no colour choice.
    const bool shown = _selectedTab != Body && _selectedTab != Wings;
    _palette->setVisible(shown);
    const RoosterBodyPartsData* data = RoosterSystem::getInstance()->getBodyPartsData();
    const RoosterSlotData* slots =
        data ? data->getRoosterSlotData(getRooster()->getRace()) : nullptr;
    // The colour buttons may keep the tints of an earlier tab here. With the palette hidden that
    // does not show, and the next tab with colours sets them again.
    if (!shown || !slots) {
        return;
    }
    const std::vector<engine::Color4F>& colors = slots->getColors(currentSlot());
    // Starts at 1 because button 0 is the untinted choice, which is neither coloured nor hidden.
    // With three colours, buttons 1 to 3 show and the rest are hidden.
    for (size_t tag = 1; tag < _colorButtons.size(); ++tag) {
        engine::ui::Button* button = _colorButtons[tag];
        // A slot with fewer colours shows only the colours it has.
        button->setVisible(tag - 1 < colors.size());
        if (tag - 1 < colors.size()) {
            const engine::Color4F& color = colors[tag - 1];
            // The channels go from 0..1 floats to bytes, and the cast drops the fraction: 0.5 *
            // 255 = 127.5 becomes 127.
            button->setColor(engine::Color3B(static_cast<uint8_t>(color.r * 255),
                                             static_cast<uint8_t>(color.g * 255),
                                             static_cast<uint8_t>(color.b * 255)));
        }
    }
}

// Rebuilds the list from nothing for the current slot and race. Only the number of part ids is
// used: buttons are tagged 1 to count, and that tag is both the part passed to partCallback and
// the number in the icon path. Without data for the race the list is left empty.
void CustomizePanel::updateMainBody() {
    if (!_partsList) {
        return;
    }
    _partsList->removeAllItems();
    const RoosterBodyPartsData* data = RoosterSystem::getInstance()->getBodyPartsData();
    const Race race = getRooster()->getRace();
    const RoosterSlotData* slots = data ? data->getRoosterSlotData(race) : nullptr;
    const int count = slots ? static_cast<int>(slots->getPartIds(currentSlot()).size()) : 0;
    const engine::Size rowSize(kCustomizeListSize.width, kCustomizeListSize.height * kRowShare);
    engine::ui::Layout* row = nullptr;
    for (int part = 1; part <= count; ++part) {
        // Two parts to a row: odd parts take column 0 and open a new row, even parts take column 1
        // of the row just opened. With five parts there are three rows, the last holding one
        // button.
        const int column = (part - 1) % 2;
        if (column == 0) {
            row = engine::ui::Layout::create();
            if (!row) {
                return;
            }
            row->setContentSize(rowSize);
            _partsList->pushBackCustomItem(row);
        }
        auto* button = engine::ui::Button::create(kPartFrame, {}, {}, TextureResType::PLIST);
        if (!button) {
            return;
        }
        const float width = button->getContentSize().width;
        button->setTag(part);
        // For a button 50 wide, the columns are centred at 25 + 4 = 29 and 29 + 50 + 6 = 85.
        button->setPosition(engine::Vec2(width / 2 + kPartMargin + column * (width + kPartGap),
                                         rowSize.height / 2));
        button->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) {
                partCallback(static_cast<engine::Node*>(sender)->getTag());
            }
        });
        // If no sprite can be made for the path, the button is still added and can be tapped, only
        // without a picture.
        if (auto* icon = engine::Sprite::create(partIconPath(currentSlot(), race, part))) {
            const engine::Size size = button->getContentSize();
            icon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            button->addChild(icon, kIconZ);
        }
        // Buttons start at scale 0 and grow one after another: part 1 at once, part 4 after 0.3 s,
        // each taking 0.2 s.
        button->setScale(0);
        button->runAction(engine::Sequence::create(
            {engine::DelayTime::create(static_cast<float>(part - 1) * kGrowDelayStep),
             engine::EaseExponentialOut::create(
                 engine::ScaleTo::create(kCustomizeGrowSeconds, 1))}));
        row->addChild(button);
    }
    _partsList->jumpToTop();
}

void CustomizePanel::colorCallback(int tag) {
    // Turns a palette tag into a colour index: tag 0 becomes -1, the part's own colours, and tag 3
    // becomes index 2, matching the tint updateColorPalette gave that button.
    getRooster()->setSlotColorIndex(currentSlot(), tag - 1 < 0 ? kPlainColor : tag - 1);
    updateSaveButton();
}

void CustomizePanel::partCallback(int part) {
    getRooster()->setSlotAttachment(currentSlot(), part);
    updateSaveButton();
}

void CustomizePanel::randomCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    SoundManager::playSound(kDiceSound);
    getRooster()->randomizeBodyParts();
    // The draw is weighed like any tap: in an edit, Save lights up only if some slot now differs
    // from the opening parts.
    updateSaveButton();
}

// ---- saving ---------------------------------------------------------------------------------

void CustomizePanel::updateSaveButton() {
    if (!_saveButton) {
        return;
    }
    // A new rooster can be saved as it stands. An edit needs at least one slot whose part or
    // colour differs from the opening copy, so putting everything back disables the button again.
    // A slot absent from that copy does not count as a change.
    bool enabled = isNewRooster();
    if (!enabled) {
        for (const auto& [slot, part] : getRooster()->getBodyParts()) {
            const auto opening = _openingParts.find(slot);
            enabled = enabled || (opening != _openingParts.end() && opening->second != part);
        }
    }
    _saveButton->setEnabled(enabled);
    _saveButton->setBright(enabled);
}

void CustomizePanel::saveCallback(engine::Ref* sender, Widget::TouchEventType type) {
    // The enabled test matters because the shortfall popup's callback below calls this method
    // directly, without going through the button's own touch handling.
    if (type != Widget::TouchEventType::ENDED || !_saveButton || !_saveButton->isEnabled()) {
        return;
    }
    SoundManager::playSound(kSaveSound);
    RoosterData* rooster = getRooster();
    if (!isNewRooster()) {
        rapidjson::Document body(rapidjson::kObjectType);
        auto& allocator = body.GetAllocator();
        // The parts travel as a string holding JSON, not as a nested array. Passing the allocator
        // makes RapidJSON copy the text, which is needed because the temporary string is gone
        // after this statement.
        body.AddMember("bodyPartJson",
                       rapidjson::Value(bodyPartJson(rooster->getBodyParts()).c_str(), allocator),
                       allocator);
        body.AddMember("roosterId", rapidjson::Value(static_cast<int64_t>(rooster->getId())),
                       allocator);
        sendRequest(kEditApi, body, false);
        // Keeps a second tap from sending the same edit while the first is under way. The reply
        // handlers call updateSaveButton to set the button right again: on failure the changes
        // still differ, so it is enabled.
        _saveButton->setEnabled(false);
        _saveButton->setBright(false);
        return;
    }
    if (UserSystem::getInstance()->getCurrency(Currency::Gem) >= _saveCost) {
        // One name popup at a time: the held pointer blocks a second, and refreshPopup or the
        // reply to the create request clears it.
        if (!_namePopup) {
            _namePopup = SetRoosterNamePopup::create(this);
            pushPopup(_namePopup.get());
        }
        return;
    }
    ScreenOpeners& openers = ScreenOpeners::get();
    if (!openers.pleaseBuyPopup.isSet()) {
        CoreHooks::get().showError(GameHelpers::getLocalString(kCustomizeNoGemsKey));
        return;
    }
    // The callback holds a counted reference, so the panel still exists if a purchase finishes
    // after it has left the screen. The 1 passed below is the popup type for a gem shortfall.
    engine::RefPtr<CustomizePanel> self(this);
    openers.pleaseBuyPopup(
        this, 1,
        [self](engine::Ref* again) { self->saveCallback(again, Widget::TouchEventType::ENDED); },
        sender ? sender : _saveButton);
}

// Writes one object per slot from 1 to 7 and leaves out other keys. Slot 2 with the pair (5, -1)
// becomes {"pn":2,"cat":5,"col":-1}, and no parts at all gives "[]". Both the create and the edit
// request use it.
std::string CustomizePanel::bodyPartJson(const RoosterData::BodyParts& bodyParts) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const auto& [slot, part] : bodyParts) {
        if (slot < 1 || slot > 7) {
            continue;
        }
        writer.StartObject();
        writer.Key("pn");
        writer.Int(slot);
        writer.Key("cat");
        writer.Int(part.first);
        writer.Key("col");
        writer.Int(part.second);
        writer.EndObject();
    }
    writer.EndArray();
    return buffer.GetString();
}

// Sends the create request, the step after the name popup opened by saveCallback. Its keys are
// capitalised, unlike the "bodyPartJson" of an edit, so the two bodies are not interchangeable.
void CustomizePanel::setRoosterName(const std::string& name) {
    _roosterName = name;
    RoosterData* rooster = getRooster();
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("Name", rapidjson::Value(name.c_str(), allocator), allocator);
    body.AddMember("Race", rapidjson::Value(static_cast<int>(rooster->getRace())), allocator);
    body.AddMember("BodyPartJson",
                   rapidjson::Value(bodyPartJson(rooster->getBodyParts()).c_str(), allocator),
                   allocator);
    sendRequestWithoutBlackBack(kAddApi, body);
}

// ---- closing and replies --------------------------------------------------------------------

void CustomizePanel::popThis() {
    closeThis();
}

void CustomizePanel::refreshPopup() {
    LayerExtension::refreshPopup();
    // Forgetting the popup lets the next Save tap open a new one; while the pointer is set,
    // saveCallback opens none.
    _namePopup = nullptr;
}

void CustomizePanel::sendRequestSuccedded(const std::string& apiName,
                                          const rapidjson::Value& reply) {
    if (apiName == kAddApi) {
        // The new rooster and the wallet are taken over before the base handles the reply and
        // before closing. The panel closes even when the reply carried no usable data.
        onRoosterAdded(reply);
        LayerExtension::sendRequestSuccedded(apiName, reply);
        if (_namePopup) {
            _namePopup->removeFromParent();
            _namePopup = nullptr;
        }
        closeThis();
        return;
    }
    if (apiName == kEditApi) {
        // The result is kept until the base has handled the reply, and only then does a rejected
        // edit close the panel.
        const bool stays = onRoosterEdited(reply);
        LayerExtension::sendRequestSuccedded(apiName, reply);
        if (!stays) {
            closeThis();
        }
        return;
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void CustomizePanel::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                       const rapidjson::Value& reply) {
    // Only an edit disables Save when it is sent, so only a failed edit has to bring it back.
    if (apiName == kEditApi) {
        updateSaveButton();
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

void CustomizePanel::onRoosterAdded(const rapidjson::Value& reply) {
    const rapidjson::Value* data = nonNullMember(reply, "data");
    if (!data) {
        return;
    }
    RoosterSystem* roosters = RoosterSystem::getInstance();
    // Counted before the new rooster is added, so the purchase event is tracked only for a player
    // who already owned one; the first rooster is left out.
    if (roosters->getUserRoostersDataSize() >= 1) {
        AnalyticsWrapper::trackEvent(kCustomizeBuyEvent);
    }
    if (const rapidjson::Value* rooster = nonNullMember(*data, "rooster")) {
        // Here the count includes the new rooster: 1 means it is the player's first, and it
        // becomes the default. An id that is missing or not an integer leaves the default as it
        // was.
        if (roosters->addUserRoostersData(*rooster) && roosters->getUserRoostersDataSize() == 1) {
            const auto id = rooster->FindMember("id");
            if (id != rooster->MemberEnd() && id->value.IsInt64()) {
                roosters->setDefaultRoosterId(id->value.GetInt64());
            }
        }
    }
    // Runs even when the reply has no rooster, so the balance still follows the server's data.
    UserSystem::getInstance()->updateWallet(*data, kBuyItemType, kBuyItemId, true);
}

bool CustomizePanel::onRoosterEdited(const rapidjson::Value& reply) {
    RoosterData* edited = getRooster();
    const rapidjson::Value* data = nonNullMember(reply, "data");
    const rapidjson::Value* rooster = data ? nonNullMember(*data, "rooster") : nullptr;
    // The player's own record is looked up by race, and it is updated besides the rooster shown in
    // the panel. Without a rooster in the reply or an owned record, false is returned and the
    // caller closes the panel.
    RoosterData* owned =
        edited ? RoosterSystem::getInstance()->getRoosterDataByRace(edited->getRace()) : nullptr;
    if (!rooster || !owned) {
        return false;
    }
    // A record that cannot be read whole, or of another rooster, changes neither rooster.
    if (!owned->updateWithJson(*rooster)) {
        return false;
    }
    // Comes after the owned record has accepted the reply, so both end up holding the same server
    // data or neither is touched.
    edited->initWithJson(*rooster);
    // Later changes are weighed against what the server now keeps.
    _openingParts = edited->getBodyParts();
    AnalyticsWrapper::trackEvent(kEditEvent);
    UserSystem::getInstance()->updateWallet(*data, kEditItemType, kEditItemId, true);
    // The opening copy now equals the current parts, so this leaves Save disabled until the next
    // change.
    updateSaveButton();
    return true;
}

}  // namespace Galdora
