/*
 * Builds and runs one row of slots in the training popup, where a tap on plus or minus moves the
 * count of chosen slots by one. The row keeps a single number, the chosen count, and the marks,
 * the boost text and the panel's totals are brought in line with it after a tap. Marks below the
 * count wear the kind's colour and the rest the free picture, so the count doubles as the index of
 * the next mark to fill. The limit on slots is shared between rows, which is why the row asks the
 * panel for the overall sum before it grows.
 */
#include "game/roosters/gym/training_panel_entity.h"

#include <algorithm>
#include <string>

#include "game/core/data/game_helpers.h"
#include "game/core/data/outside_number.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/gym/training_panel.h"

namespace Galdora {

namespace {

using engine::ui::TextureResType;
using engine::ui::Widget;

constexpr const char* kHolderFrame = "TR_Container1.png";
constexpr const char* kMarksFrame = "TR_Container2.png";
constexpr const char* kTrainingPanelEntityPlusFrame = "TR_PluseButt.png";
constexpr const char* kMinusFrame = "TR_Mines.png";
constexpr const char* kFreeMarkFrame = "TR_EmptyButt.png";

const engine::Vec2 kLogoPosition(14, 14);
const engine::Vec2 kLabelPosition(30, 21);
const engine::Vec2 kValuePosition(30, 8);
const engine::Vec2 kMarksPosition(150, 14);
const engine::Vec2 kMinusPosition(-10, 0);
const engine::Vec2 kPlusPosition(10, 0);
// The first mark's x on the strip.
constexpr float kMarksX = 40;
// With the first mark at x 40, slot 3 lies at 40 + 3 * 15.29 = 85.87 and the last possible one,
// slot 11, at 208.19.
constexpr float kMarkStep = 15.29f;
// As many marks as the strip holds; the server's slot count is capped to it.
constexpr int kMaxSlotCount = 12;
constexpr float kLogoScale = 0.8f;
constexpr float kLabelFontSize = 8;
constexpr float kValueFontSize = 9;
const engine::Color3B kTrainingPanelEntityValueColor(255, 226, 2);

}  // namespace

const char* TrainingPanelEntity::logoFrame(TrainingPanelEntityType type) {
    switch (type) {
        case Defence:
            return "TR_Defensive.png";
        case Chance:
            return "TR_Chance.png";
        default:
            return "TR_Offensive.png";
    }
}

const char* TrainingPanelEntity::labelKey(TrainingPanelEntityType type) {
    switch (type) {
        case Defence:
            return "DEFENSIVE_BOOST";
        case Chance:
            return "CHANCE_BOOST";
        default:
            return "OFFENSIVE_BOOST";
    }
}

const char* TrainingPanelEntity::chosenMarkFrame(TrainingPanelEntityType type) {
    switch (type) {
        case Defence:
            return "TR_LilBlue.png";
        case Chance:
            return "TR_LilGreen.png";
        default:
            return "TR_LilRed.png";
    }
}

TrainingPanelEntity* TrainingPanelEntity::create(TrainingPanel* panel, TrainingPanelEntityType type,
                                                 int slotCount, int boostPerSlot, int selectedSlots,
                                                 int slotLimit) {
    return engine::createRef(new TrainingPanelEntity(), [&](TrainingPanelEntity* row) {
        return row->init(panel, type, slotCount, boostPerSlot, selectedSlots, slotLimit);
    });
}

bool TrainingPanelEntity::init(TrainingPanel* panel, TrainingPanelEntityType type, int slotCount,
                               int boostPerSlot, int selectedSlots, int slotLimit) {
    if (!engine::Node::init()) {
        return false;
    }
    _panel = panel;
    _type = type;
    // The slot count is settled before the selection because the selection is capped by it: 15
    // slots with 14 chosen become 12 and 12, and a negative value of either becomes 0. Indexing
    // into the marks relies on _selected staying between 0 and _slotCount.
    _slotCount = std::clamp(slotCount, 0, kMaxSlotCount);
    _boostPerSlot = boostPerSlot;
    _selected = selectedSlots < 0 ? 0 : (selectedSlots > _slotCount ? _slotCount : selectedSlots);
    _slotLimit = slotLimit;

    auto* holder = engine::Sprite::createWithSpriteFrameName(kHolderFrame);
    auto* logo = engine::Sprite::createWithSpriteFrameName(logoFrame(type));
    auto* marks = engine::Sprite::createWithSpriteFrameName(kMarksFrame);
    if (!holder || !logo || !marks) {
        return false;
    }
    addChild(holder);
    const engine::Size holderSize = holder->getContentSize();
    setContentSize(holderSize);
    holder->setPosition(engine::Vec2::ZERO);
    holder->setAnchorPoint(engine::Vec2::ZERO);
    logo->setScale(kLogoScale);
    logo->setPosition(kLogoPosition);
    holder->addChild(logo);
    marks->setPosition(kMarksPosition);
    holder->addChild(marks);

    // A row without slots gets no buttons, so getPlusButton and getMinusButton return null on such
    // a row even though create succeeded.
    if (_slotCount > 0) {
        _plus = engine::ui::Button::create(kTrainingPanelEntityPlusFrame, "", "",
                                           TextureResType::PLIST);
        _minus = engine::ui::Button::create(kMinusFrame, "", "", TextureResType::PLIST);
        if (!_plus || !_minus) {
            return false;
        }
        // One handler serves both buttons and tells them apart by tag, so the two tags must stay
        // different. Touch events other than the end of a touch change nothing.
        const auto touched = [this](engine::Ref* sender, Widget::TouchEventType event) {
            auto* button = dynamic_cast<engine::Node*>(sender);
            if (event == Widget::TouchEventType::ENDED && button) {
                changeSelectedSlots(button->getTag() == kPlusTag);
            }
        };
        _plus->setTag(kPlusTag);
        _minus->setTag(kMinusTag);
        _plus->addTouchEventListener(touched);
        _minus->addTouchEventListener(touched);
        // Beside the strip of marks, minus on its left and plus on its right.
        const engine::Size strip = marks->getContentSize();
        _minus->setPosition(kMarksPosition + engine::Vec2(-strip.width / 2, 0) + kMinusPosition);
        _plus->setPosition(kMarksPosition + engine::Vec2(strip.width / 2, 0) + kPlusPosition);
        holder->addChild(_plus);
        holder->addChild(_minus);
    }

    gdLabel* label =
        gdLabel::createByKey(labelKey(type), kLabelFontSize, LabelStyle::FirstOutlineShadow);
    _valueLabel = gdLabel::create("0", kValueFontSize, LabelStyle::FirstOutlineShadow);
    if (!label || !_valueLabel) {
        return false;
    }
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    label->setPosition(kLabelPosition);
    holder->addChild(label);
    _valueLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    _valueLabel->setPosition(kValuePosition);
    _valueLabel->setColor(kTrainingPanelEntityValueColor);
    holder->addChild(_valueLabel);

    const float markY = marks->getContentSize().height / 2;
    // Marks are stored in slot order, so _marks[i] is slot i. With 5 slots and 2 chosen, marks 0
    // and 1 get the kind's colour and marks 2 to 4 the free picture.
    for (int slot = 0; slot < _slotCount; ++slot) {
        auto* mark = engine::Sprite::createWithSpriteFrameName(
            slot < _selected ? chosenMarkFrame(type) : kFreeMarkFrame);
        if (!mark) {
            return false;
        }
        mark->setPosition(engine::Vec2(kMarksX + kMarkStep * static_cast<float>(slot), markY));
        marks->addChild(mark);
        _marks.push_back(mark);
    }
    updateValueLabel();
    // This runs before create has returned the row to its caller, so updateUI has to work while
    // the panel is still being put together.
    if (_panel) {
        _panel->updateUI();
    }
    return true;
}

void TrainingPanelEntity::changeSelectedSlots(bool increase) {
    if (increase) {
        const int total = _panel ? _panel->getTotalSelectedSlots() : _selected;
        // With a limit of 5 and rows holding 2, 2 and 1, plus is refused in each of them, even
        // where a row has free slots left. Without a panel the row's own count is held against the
        // limit.
        if (total < _slotLimit && _selected < _slotCount) {
            // _selected is the index of the first free mark, so the mark is coloured before the
            // count rises. Removing works the other way round: the count drops first and then
            // points at the last chosen mark. From 2 chosen, plus colours mark 2 and gives 3, and
            // minus frees mark 2 again.
            _marks[static_cast<size_t>(_selected)]->setSpriteFrame(chosenMarkFrame(_type));
            ++_selected;
        }
    } else if (_selected >= 1) {
        --_selected;
        _marks[static_cast<size_t>(_selected)]->setSpriteFrame(kFreeMarkFrame);
    }
    updateValueLabel();
    if (_panel) {
        _panel->updateUI();
    }
}

void TrainingPanelEntity::updateValueLabel() {
    // The text is the boost of the whole row, not of one slot: 3 chosen slots at 4 each show 12.
    _valueLabel->setString(std::to_string(OutsideNumber::multiply(_boostPerSlot, _selected)));
}

}  // namespace Galdora
