/*
 * Sets two sides of a bracket pairing against each other in three rows and colours the row that
 * decides between them. create runs init, which keeps copies of both sides, builds the frame, the
 * names and the race rings, and leaves the rows to buildRows. The row order is shared: rowValues
 * fixes it, leader takes it as the order of importance, and buildRows uses it for the titles and
 * heights. The popup closes by its button, and on a successful reply.
 */
#include "game/world/tournaments/tournament_details_popup.h"

#include <string>

#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "game/core/data/game_options.h"
#include "game/core/ui/popup_parts.h"
#include "game/world/tournaments/tournament_table_scene.h"

namespace Galdora {

namespace {

using engine::Vec2;

const engine::Color4B kBackdrop(0, 0, 0, 100);
const char* const kFrame = "9SliceMainCadr.png";
const char* const kFirstDividerFrame = "Header_UnderLine.png";
const char* const kDividerFrame = "SHARED_LineBreak.png";
const char* const kFightFrame = "BUTTONS_Fight.png";
const char* const kVersusText = "VS";
const char* const kLastConditionKey = "TOUR_LAST_COND";
const char* const kFightKey = "FIGHT";

const engine::Size kFrameSize(290, 230);
const engine::Size kNameBox(80, 15);
constexpr float kContentDrop = 30;
constexpr float kFrameLift = 10;
constexpr float kCloseInset = 15;
constexpr float kVersusSize = 18;
constexpr float kTextSize = 12;
constexpr float kLastConditionSize = 9;
constexpr float kLastConditionWidth = 260;
constexpr float kFightTitleSize = 18;
constexpr float kFirstDividerScaleX = 0.8f;
constexpr float kDividerLift = 12;
constexpr float kValueOffset = 90;
const Vec2 kVersusAt(0, 95);
// In these pairs index 0 is the left side, the first rooster, and index 1 the right side, the
// second.
const Vec2 kRingAt[2] = {Vec2(-100, 95), Vec2(100, 95)};
// The names are anchored at their outer ends and 80 wide, so the left one spans -80 to 0 and the
// right one 0 to 80. The different heights keep them on separate lines.
const Vec2 kNameAt[2] = {Vec2(-80, 86), Vec2(80, 104)};
// Row 0 is the top row.
constexpr float kRowY[TournamentDetailsPopup::kRows] = {60, 30, 0};
const Vec2 kLastConditionAt(0, -30);
const Vec2 kFightAt(0, -75);
const engine::Color4B kGreen(0, 255, 0, 255);
const engine::Color4B kRed(255, 0, 0, 255);

// The three compared values of a side, in row order.
std::array<int64_t, TournamentDetailsPopup::kRows> rowValues(const TournamentDetailsData& side) {
    // Changing this order changes who leads, and the row titles must change with it, since they
    // are looked up by row number.
    return {side.wins, side.getWinPercentage(), side.hpTotal};
}

// A side qualifies while its rooster id is still 0, the value it has before a log with an id is
// added, and its fights are within the limit. One qualifying side is enough to show the fight
// button, provided the caller allows fighting.
bool mayBeFought(const TournamentDetailsData& side) {
    return side.roosterId == 0 && side.fights <= TournamentDetailsPopup::kMaxFightsToOffer;
}

}  // namespace

// The first row that differs decides, and later rows are not looked at. With 2 wins in 4 fights
// against 2 in 3, row 0 ties at 2, row 1 has 50 against 66, and the result is row 1, side 1,
// whatever the health totals are.
TournamentDetailsPopup::Lead TournamentDetailsPopup::leader(const TournamentDetailsData& first,
                                                            const TournamentDetailsData& second) {
    const auto a = rowValues(first);
    const auto b = rowValues(second);
    for (int row = 0; row < kRows; ++row) {
        if (a[row] != b[row]) {
            return {row, a[row] > b[row] ? 0 : 1};
        }
    }
    // Reached when the three pairs are equal; the result is then a default Lead.
    return {};
}

TournamentDetailsPopup* TournamentDetailsPopup::create(TournamentTableScene* bracket,
                                                       const TournamentDetailsData& first,
                                                       const TournamentDetailsData& second,
                                                       bool mayFight) {
    return engine::createRef(new TournamentDetailsPopup(), [&](TournamentDetailsPopup* popup) {
        return popup->init(bracket, first, second, mayFight);
    });
}

bool TournamentDetailsPopup::init(TournamentTableScene* bracket, const TournamentDetailsData& first,
                                  const TournamentDetailsData& second, bool mayFight) {
    // The bracket is required: without it nothing is built.
    if (!bracket || !LayerExtension::initWithColor(kBackdrop)) {
        return false;
    }
    _bracket = bracket;
    // Copied, so the popup does not depend on how long the caller keeps its data.
    _first = first;
    _second = second;
    // Must come before the parts below, which are created from frame names.
    PopupParts::loadSheets({"CommonAssets", "TournamentScene", "SharedPopup", "Pvp", "Buttons"});

    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    auto* content = engine::Node::create();
    auto* frame = engine::Scale9Sprite::createWithSpriteFrameName(kFrame);
    auto* close = PopupParts::createCloseButton(PopupParts::onTouchEnded([this] { popThis(); }));
    gdLabel* versus = gdLabel::create(kVersusText, kVersusSize, LabelStyle::FirstPlain);
    _fightButton =
        engine::ui::Button::create(kFightFrame, "", "", engine::ui::TextureResType::PLIST);
    if (!content || !frame || !close || !versus || !_fightButton) {
        return false;
    }
    // The content is as large as the visible area, so the centre computed below is also its own
    // middle. buildRows reads this size to find the same centre, so it has to be set before that
    // call.
    content->setContentSize(visible);
    content->setAnchorPoint(Vec2(0.5f, 0.5f));
    content->setPosition(director->getVisibleOrigin() +
                         Vec2(visible.width / 2, visible.height / 2 - kContentDrop));
    addChild(content);
    setContentNode(content);
    setCloseOnOutsideTouch(true);
    const Vec2 centre(visible.width / 2, visible.height / 2);

    frame->setContentSize(kFrameSize);
    frame->setPosition(centre + Vec2(0, kFrameLift));
    content->addChild(frame);
    // Placed in the frame's coordinates, 15 in from its top right corner: (275, 215).
    close->setPosition(Vec2(kFrameSize.width - kCloseInset, kFrameSize.height - kCloseInset));
    frame->addChild(close);

    versus->setTextColor(kRed);
    versus->setPosition(centre + kVersusAt);
    content->addChild(versus);

    const TournamentDetailsData* sides[2] = {&_first, &_second};
    const engine::TextHAlignment alignments[2] = {engine::TextHAlignment::LEFT,
                                                  engine::TextHAlignment::RIGHT};
    for (int side = 0; side < 2; ++side) {
        TournamentTableScene::addRaceRing(content, centre + kRingAt[side], side == 0,
                                          sides[side]->race, false);
        gdLabel* name = gdLabel::create(sides[side]->name, kTextSize, kNameBox, alignments[side],
                                        engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
        // A missing name fails the whole popup, whereas the note on the last condition further
        // down may be absent.
        if (!name) {
            return false;
        }
        // The left name grows to the right and the right name to the left, matching their text
        // alignment.
        name->setAnchorPoint(Vec2(side == 0 ? 0.0f : 1.0f, 0.5f));
        name->setPosition(centre + kNameAt[side]);
        name->setTextColor(engine::Color4B::WHITE);
        content->addChild(name);
    }
    // Fails when a value label cannot be made. It runs after _first and _second are set, because
    // it reads both.
    if (!buildRows(content)) {
        return false;
    }

    // 260 wide in a frame of 290, which leaves 15 on either side.
    if (gdLabel* last = gdLabel::createByKey(
            kLastConditionKey, kLastConditionSize, engine::Size(kLastConditionWidth, 0),
            engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
            LabelStyle::FirstPlain)) {
        last->setPosition(centre + kLastConditionAt);
        content->addChild(last);
    }

    _fightButton->setPosition(centre + kFightAt);
    PopupParts::addCentredLabel(
        _fightButton, GameOptions::getInstance()->getLocalizedString(kFightKey), kFightTitleSize);
    // What a fight from here would start is not settled: releasing the button does nothing.
    _fightButton->setVisible(mayFight && (mayBeFought(_first) || mayBeFought(_second)));
    // Added even when hidden, so the button belongs to the content in both cases.
    content->addChild(_fightButton);
    return true;
}

bool TournamentDetailsPopup::buildRows(engine::Node* content) {
    const Vec2 centre(content->getContentSize().width / 2, content->getContentSize().height / 2);
    // Indexed by side and then row, the reverse of _values, which is filled below by row and then
    // side.
    const auto values = std::array{rowValues(_first), rowValues(_second)};
    // Worked out once for the table, so no more than one row is coloured.
    const Lead lead = leader(_first, _second);
    for (int row = 0; row < kRows; ++row) {
        const Vec2 middle = centre + Vec2(0, kRowY[row]);
        auto* divider = engine::Sprite::createWithSpriteFrameName(row == 0 ? kFirstDividerFrame
                                                                           : kDividerFrame);
        // Dividers and titles are optional: a missing one is skipped and the row still shows its
        // values.
        if (divider) {
            if (row == 0) {
                divider->setScaleX(kFirstDividerScaleX);
            }
            divider->setPosition(middle + Vec2(0, kDividerLift));
            content->addChild(divider);
        }
        // The key is the prefix followed by the row number, so the third row's key ends in 2.
        if (gdLabel* title = gdLabel::createByKey(kRowTitlePrefix + std::to_string(row), kTextSize,
                                                  LabelStyle::FirstPlain)) {
            title->setPosition(middle);
            content->addChild(title);
        }
        for (int side = 0; side < 2; ++side) {
            gdLabel* value = gdLabel::create(std::to_string(values[side][row]), kTextSize,
                                             LabelStyle::FirstPlain);
            // The values are what the popup is for, so a missing one makes init fail, and create
            // with it.
            if (!value) {
                return false;
            }
            engine::Color4B colour = engine::Color4B::WHITE;
            // With a lead of row 1, side 1, the second row shows its left value red and its right
            // value green, and the other rows stay white.
            if (lead.row == row) {
                colour = lead.side == side ? kGreen : kRed;
            }
            value->setTextColor(colour);
            value->setPosition(middle + Vec2(side == 0 ? -kValueOffset : kValueOffset, 0));
            content->addChild(value);
            _values[row][side] = value;
        }
    }
    return true;
}

// The request's name is not looked at, so a successful reply to whichever request this popup sent
// closes it.
void TournamentDetailsPopup::sendRequestSuccedded(const std::string& apiName,
                                                  const rapidjson::Value& reply) {
    LayerExtension::sendRequestSuccedded(apiName, reply);
    // Comes last, since leaving the parent can release the popup and its members must not be used
    // afterwards.
    removeFromParent();
}

}  // namespace Galdora
