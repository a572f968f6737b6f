/*
 * Turns three pattern counts and a longest combo into a panel of rows and a grade letter that
 * falls onto it. init sizes the frame first, because the rows, the grade and the tap label are
 * placed from _frameSize and added to _frame. The grade uses the same total as the first row, and
 * when the letter's scaling ends a callback shakes the popup. A row or label that cannot be made
 * is left out, while a missing frame or a wrong number of results makes init fail.
 */
#include "game/roosters/gym/train_ending_popup.h"

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

constexpr const char* kTrainEndingFrame = "9Slice2.png";
constexpr const char* kTrainEndingRowFrame = "SP_Brown_Background.png";
// Both factors apply to the picture's natural size: one of 300 by 200 would give a frame of 180 by
// 230.
constexpr float kFrameWidthFactor = 0.6f;
constexpr float kFrameHeightFactor = 1.15f;
constexpr float kFirstRowDrop = 30;
constexpr float kTrainEndingRowStep = 25;
constexpr float kRowFontSize = 10;
const engine::Color3B kTrainEndingTextColour(236, 231, 214);
constexpr const char* kCountKey = "TRAIN_PATTERN_COUNT";
constexpr const char* kQualityKey = "TRAIN_PATTERN_QUALITY";
// In the order of the results: the key at index i labels results[i].
constexpr const char* const kResultKeys[] = {"TRAIN_PATTERN_PERFECT", "TRAIN_PATTREN_GOOD",
                                             "TRAIN_PATTERN_BAD"};
constexpr const char* kComboKey = "TRAIN_LONGEST_COMBO";
constexpr const char* kContinueKey = "TAP_TO_CONTINUE";
constexpr float kContinueFontSize = 11;
constexpr float kContinueY = -10;
constexpr float kGradeFontSize = 35;
constexpr float kGradeY = 40;
constexpr float kGradeRotation = -30;
constexpr float kGradeStartScale = 20;
constexpr float kGradeFallSeconds = 0.5f;
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeStrength = 10;
constexpr int kFullOpacity = 255;

const engine::Color3B kTrainEndingGreen(0, 255, 0);
const engine::Color3B kTrainEndingOrange(255, 127, 0);
const engine::Color3B kTrainEndingRed(255, 0, 0);

// The stored option is cast to the engine's alignment; whatever is not RIGHT, centre included,
// counts as left.
bool alignsRight() {
    return static_cast<engine::TextHAlignment>(GameOptions::getInstance()->getTextAlignment()) ==
           engine::TextHAlignment::RIGHT;
}

}  // namespace

TrainEndingPopup* TrainEndingPopup::create(const rapidjson::Value&, const std::vector<int>& results,
                                           int longestCombo) {
    return engine::createRef(new TrainEndingPopup(), [&](TrainEndingPopup* popup) {
        return popup->init(results, longestCombo);
    });
}

int TrainEndingPopup::getTotalPatternCount(const std::vector<int>& results) {
    int total = 0;
    // init insists on three entries, but this public method also takes shorter and longer lists:
    // {7, -1, 2, 5} gives 9, as the negative and the fourth entry add nothing.
    for (size_t i = 0; i < results.size() && i < 3; ++i) {
        total += results[i] > 0 ? results[i] : 0;
    }
    return total;
}

TrainEndingPopup::Grade TrainEndingPopup::getFinalGradeText(float perfect, float total) {
    // Keeps the division below from having a zero divisor: a run without patterns is graded C.
    if (total <= 0) {
        return {"C", kTrainEndingRed};
    }
    // The tests go from the highest bound down and the first match wins. 19 perfect out of 20 is
    // 95 percent and gives A, since A+ takes all of them; 2 out of 3 is about 66.7 and gives B+.
    const float percent = perfect / total * 100;
    if (percent >= 100) {
        return {"A+", kTrainEndingGreen};
    }
    if (percent >= 70) {
        return {"A", kTrainEndingGreen};
    }
    if (percent >= 50) {
        return {"B+", kTrainEndingOrange};
    }
    if (percent >= 30) {
        return {"B", kTrainEndingOrange};
    }
    return {"C", kTrainEndingRed};
}

bool TrainEndingPopup::init(const std::vector<int>& results, int longestCombo) {
    // The size is tested first, so that the indexing of results further down stays in range.
    if (results.size() != 3 || !LayerExtension::initWithColor(engine::Color4B(0, 0, 0, 120))) {
        return false;
    }
    setOpenAnimation(true);
    setCloseAnimation(false);
    PopupParts::loadSheets({"Clan", "CommonAssets", "SharedPopup", "Buttons"});
    // A fight played fast does not hurry the popup.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1);
    scheduleUpdate();
    setBlur(true);

    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _content = engine::Sprite::create();
    _frame = engine::Scale9Sprite::createWithSpriteFrameName(kTrainEndingFrame);
    if (!_content || !_frame) {
        return false;
    }
    // Created without a picture, the sprite gets the visible size here, so that the frame can be
    // centred at half of it.
    _content->setContentSize(visible);
    _content->setPosition(director->getVisibleOrigin() +
                          engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(_content);
    setContentNode(_content);
    const engine::Size natural = _frame->getContentSize();
    _frameSize =
        engine::Size(natural.width * kFrameWidthFactor, natural.height * kFrameHeightFactor);
    _frame->setContentSize(_frameSize);
    // No visible origin is added this time: _content already carries it, and the frame's position
    // is relative to _content.
    _frame->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    _content->addChild(_frame);

    const int total = getTotalPatternCount(results);
    // Positions count from the frame's bottom, so rows go down by lowering y. Below the top edge
    // the count stands at 30, the heading at 55, the three results at 80, 105 and 130, and the
    // combo at 155.
    engine::Vec2 point(_frameSize.width / 2, _frameSize.height - kFirstRowDrop);
    createInfoRecord(kCountKey, total, point, kFullOpacity);
    point.y -= kTrainEndingRowStep;
    // A heading that cannot be made leaves its line empty, because the point moves on regardless.
    if (gdLabel* heading = gdLabel::createByKey(
            kQualityKey, kRowFontSize * GameOptions::getInstance()->getLabelSizeFactor(),
            LabelStyle::FirstOutlineShadow)) {
        heading->setColor(kTrainEndingTextColour);
        heading->setPosition(point);
        _frame->addChild(heading);
    }
    for (int i = 0; i < 3; ++i) {
        // The opacities come out as 204, 153 and 102. None equals kFullOpacity, so
        // createInfoRecord draws all three rows in its narrower form.
        point.y -= kTrainEndingRowStep;
        // 80, 60 and 40 percent, in whole numbers: 0.2 * 3 in doubles would cut the last to 101.
        const int opacity = kFullOpacity * (4 - i) / 5;
        createInfoRecord(kResultKeys[i], results[static_cast<size_t>(i)], point, opacity);
    }
    point.y -= kTrainEndingRowStep;
    createInfoRecord(kComboKey, longestCombo, point, kFullOpacity);

    const Grade grade =
        getFinalGradeText(static_cast<float>(results[0]), static_cast<float>(total));
    // Stored before the letter is made, so getGradeColour answers even when the label could not be
    // created.
    _gradeColour = grade.colour;
    if (gdLabel* letter =
            gdLabel::create(grade.text, kGradeFontSize, LabelStyle::FirstOutlineShadow)) {
        letter->setPosition(engine::Vec2(_frameSize.width / 2, kGradeY));
        letter->setRotation(kGradeRotation);
        letter->setColor(grade.colour);
        letter->setScale(kGradeStartScale);
        _frame->addChild(letter);
        // The letter shrinks from 20 times its size to its normal one in half a second, which
        // looks like a fall, and the sequence calls back only after that. The action runs on the
        // letter, which lives inside the popup that the callback captures.
        letter->runAction(
            engine::Sequence::create(engine::ScaleTo::create(kGradeFallSeconds, 1.0f),
                                     engine::CallFunc::create([this] { onGradeFallingEnd(); })));
    }
    if (gdLabel* next =
            gdLabel::createByKey(kContinueKey, kContinueFontSize, LabelStyle::FirstOutlineShadow)) {
        next->setName(kContinueName);
        next->setPosition(engine::Vec2(_frameSize.width / 2, kContinueY));
        _frame->addChild(next);
    }
    return true;
}

// Needs _frame, which init creates before the first row. The opacity has to lie between 0 and 255,
// as the cast to a byte would wrap a larger one.
engine::Sprite* TrainEndingPopup::createInfoRecord(const std::string& key, int value,
                                                   const engine::Vec2& position, int opacity) {
    auto* row = engine::Sprite::createWithSpriteFrameName(kTrainEndingRowFrame);
    if (!row) {
        return nullptr;
    }
    row->setPosition(position);
    row->setOpacity(static_cast<uint8_t>(opacity));
    _frame->addChild(row);
    const engine::Size size = row->getContentSize();
    const bool full = opacity == kFullOpacity;
    // The key keeps to the reading side of the row and the value to the other; rows below full
    // opacity are drawn narrower.
    const bool right = alignsRight();
    // As high as the row but as wide as their text: each stands at its edge whatever the text
    // renderer does with a right-to-left text's alignment inside a wider box.
    const engine::Size box(0, size.height);
    // On a row 200 wide that reads from the left, the key starts at 10 and the value ends at 190;
    // below full opacity these become 50 and 150. Right alignment swaps the two sides.
    const float keyEdge = right ? (full ? 0.95f : 0.75f) : (full ? 0.05f : 0.25f);
    const float valueEdge = right ? (full ? 0.05f : 0.25f) : (full ? 0.95f : 0.75f);
    gdLabel* keyLabel =
        gdLabel::createByKey(key, kRowFontSize, box,
                             right ? engine::TextHAlignment::RIGHT : engine::TextHAlignment::LEFT,
                             engine::TextVAlignment::CENTER, LabelStyle::FirstOutlineShadow);
    gdLabel* valueLabel =
        gdLabel::create(std::to_string(value), kRowFontSize, box,
                        right ? engine::TextHAlignment::LEFT : engine::TextHAlignment::RIGHT,
                        engine::TextVAlignment::CENTER, LabelStyle::FirstOutlineShadow);
    if (keyLabel) {
        keyLabel->setColor(kTrainEndingTextColour);
        // The anchor sits on the label's outer edge, so a longer text grows towards the middle of
        // the row and not out of it.
        keyLabel->setAnchorPoint(right ? engine::Vec2::ANCHOR_MIDDLE_RIGHT
                                       : engine::Vec2::ANCHOR_MIDDLE_LEFT);
        keyLabel->setPosition(engine::Vec2(size.width * keyEdge, size.height / 2));
        row->addChild(keyLabel);
    }
    if (valueLabel) {
        valueLabel->setColor(kTrainEndingTextColour);
        valueLabel->setAnchorPoint(right ? engine::Vec2::ANCHOR_MIDDLE_LEFT
                                         : engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        valueLabel->setPosition(engine::Vec2(size.width * valueEdge, size.height / 2));
        row->addChild(valueLabel);
    }
    return row;
}

void TrainEndingPopup::onGradeFallingEnd() {
    // Run on the popup and not on the letter, so the frame and its rows shake together with the
    // grade.
    runAction(engine::Shake::create(kShakeSeconds, kShakeStrength));
}

bool TrainEndingPopup::onTouchBegan(engine::Touch*, engine::Event*) {
    // Takes the whole scene off the director's stack, not just this layer, and does not wait for
    // the grade to land.
    engine::Director::getInstance()->popScene();
    return true;
}

}  // namespace Galdora
