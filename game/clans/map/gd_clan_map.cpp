/*
 * Shows the standing of the two factions on the shared background and counts down to the end of
 * the period. init builds header, map and war log from the win counts GDClanSystem holds at that
 * moment; after that a one-second timer changes just the countdown text until the end time has
 * passed. That tick empties the background, forgets the pointers into it, calls the owner and
 * builds the three parts again from the counts held by then. The percentages and the tinted parts
 * both come from getFactionPercent, so the number and the picture follow one rounding rule.
 */
#include "game/clans/map/gd_clan_map.h"

#include <array>

#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

constexpr const char* kClanMapHeaderFrame = "RCM_mapHeader.png";
constexpr const char* kBlueFactionFrame = "GDCS_blueFaction.png";
constexpr const char* kRedFactionFrame = "GDCS_redFaction.png";
constexpr const char* kMapBackgroundFrame = "RCM_mapBackground.png";
constexpr const char* kWarLogBackFrame = "RCM_transparent.png";
constexpr const char* kEndTimeKey = "GD_END_FACTION_TIME";
constexpr const char* kWarLogKey = "GD_CLAN_MAP_WAR_LOG";
constexpr const char* kTotalKey = "GD_CLAN_MAP_WAR_LOG_TOTAL";
constexpr const char* kRedKey = "GD_CLAN_MAP_WAR_LOG_RED";
constexpr const char* kBlueKey = "GD_CLAN_MAP_WAR_LOG_BLUE";

constexpr float kClanMapHeaderY = 174.41f;
constexpr int kClanMapHeaderZOrder = 2;
// "VS" stands over the line of the two percentages: in our font that line has no room for it
// between them.
const engine::Vec2 kClanMapVersusOffset(0, 20);
constexpr float kFactionX = 39.5f;
constexpr float kFactionStep = 100.51f;
constexpr float kFactionY = 33.35f;
// Four points further out than the art's layout, so that two two-digit percentages stand apart.
const engine::Vec2 kBluePercentPosition(42.71f, 33.73f);
const engine::Vec2 kRedPercentPosition(134.94f, 33.73f);
constexpr float kClanMapPercentSize = 13;
const engine::Color4B kBluePercentColour(80, 105, 125, 255);
const engine::Color4B kRedPercentColour(133, 33, 33, 255);
// Clear of the caption under it: the timer's descenders reached into the caption's line.
constexpr float kTimerY = 15;
constexpr float kClanMapTimerSize = 11;
const engine::Color4B kClanMapTimerColour(131, 60, 40, 255);
constexpr float kEndTimeY = 3;
constexpr float kEndTimeSize = 7;
constexpr float kMapY = 113.69f;
const engine::Vec2 kWarLogBackPosition(72, 47);
constexpr uint8_t kWarLogBackOpacity = 100;
const engine::Vec2 kWarLogPosition(66.33f, 15.81f);
constexpr int kWarLogZOrder = 10;
constexpr float kWarLogTextSize = 8.6f;
const engine::Color4B kWarLogColour(34, 20, 9, 255);
constexpr float kWarLogTitleY = 50;
// Half the width of the war-log table: captions start at -46 and numbers end at 46, measured from
// the war-log node.
constexpr float kWarLogTextX = 46;
// Read by the same index as the rows array in createWarLog, so both need the same number of
// entries in the same order: total, red, blue.
constexpr std::array<float, 3> kWarLogRowsY = {34.85f, 22.85f, 10.85f};
// Below one day the countdown shows hours, minutes and seconds.
constexpr int64_t kShortTimeLimit = 86401;

// Positions inside the map background. The index is also the number in the frame name and the tag
// of the part, so the order matters: x rises roughly with the index, and tinting the first parts
// blue therefore fills the map from the left. More entries than kMapPartCount don't compile, while
// fewer would leave default-constructed positions at the end.
const std::array<engine::Vec2, GDClanMap::kMapPartCount> kMapParts = {{
    {60.18f, 113.77f},  {57.06f, 76.58f},   {95.93f, 80.24f},   {100.70f, 109.35f},
    {94.50f, 52.66f},   {84.85f, 147.09f},  {116.67f, 121.28f}, {143.62f, 77.62f},
    {130.64f, 49.59f},  {154.67f, 117.75f}, {158.80f, 40.65f},  {191.11f, 69.17f},
    {188.00f, 107.73f}, {192.56f, 122.53f}, {203.52f, 49.16f},  {231.67f, 90.83f},
    {223.14f, 127.61f}, {242.62f, 53.85f},  {258.62f, 90.48f},  {252.97f, 122.24f},
    {272.49f, 57.44f},  {271.75f, 33.68f},  {288.67f, 97.52f},  {297.27f, 66.18f},
    {309.37f, 36.54f},  {311.84f, 74.42f},  {314.33f, 110.25f}, {320.56f, 94.35f},
    {341.91f, 72.16f},  {339.82f, 48.68f},  {350.15f, 95.71f},
}};

// Places and colours a label under parent. A null label passes straight through, so a caller can
// nest the creation in the call and test the result once before it sets an anchor or a name.
gdLabel* clanMapAddLabel(engine::Node* parent, gdLabel* label, const engine::Vec2& position,
                         const engine::Color4B& colour) {
    if (label) {
        label->setPosition(position);
        label->setTextColor(colour);
        parent->addChild(label);
    }
    return label;
}

}  // namespace

GDClanMap* GDClanMap::create(std::function<void()> onPeriodEnd) {
    return engine::createRef(new GDClanMap(), [&](GDClanMap* map) {
        return map->init(std::move(onPeriodEnd));
    });
}

// With 1 blue and 2 red wins, blue gets 100 * 1 / 3 = 33 and red 100 - 33 = 67. Red takes the
// remainder so that the two add up to 100; rounding both down would show 33 and 66.
std::pair<int, int> GDClanMap::getFactionPercent(int blueWins, int redWins) {
    if (blueWins <= 0 && redWins <= 0) {
        return {0, 0};
    }
    // In integers: in floating point 29 / 100 * 100 falls just below 29.
    const int64_t total = static_cast<int64_t>(blueWins) + redWins;
    // The multiplication by 100 runs in 64 bits, because in int it would overflow from about 21.5
    // million wins.
    const int blue = total > 0 ? static_cast<int>(100 * static_cast<int64_t>(blueWins) / total) : 0;
    return {blue, 100 - blue};
}

// Integer division rounds down: 50 percent gives 31 * 50 / 100 = 15 parts, and 2 or 3 percent
// still give 0. The upper limit matters at 99, where the formula alone would stop at 3069 / 100 =
// 30 and leave one part red.
int GDClanMap::getBluePartCount(int bluePercent) {
    if (bluePercent < 2) {
        return 0;
    }
    if (bluePercent >= 99) {
        return kMapPartCount;
    }
    return kMapPartCount * bluePercent / 100;
}

std::pair<std::string, engine::Vec2> GDClanMap::getMapPartDetail(int i) {
    // operator[] of the array checks no bounds, so an index such as -1 or 31 has to be turned away
    // before the lookup.
    if (i < 0 || i >= kMapPartCount) {
        return {"", engine::Vec2(0, 0)};
    }
    return {GameHelpers::formatLocalized(kPartFrameFormat, i), kMapParts[i]};
}

bool GDClanMap::init(std::function<void()> onPeriodEnd) {
    if (!GDClanMapBase::init()) {
        return false;
    }
    _onPeriodEnd = std::move(onPeriodEnd);
    createHeader();
    createMap();
    createWarLog();
    // The build steps return nothing, so success is read from the pointers they set. A missing
    // header picture shows up here as a null _timerLabel; a missing faction picture or map part
    // doesn't fail the init.
    return _timerLabel && _mapBackground && _warLogNode;
}

void GDClanMap::createHeader() {
    const GDClanSystem* clans = GDClanSystem::getInstance();
    auto* header = engine::Sprite::createWithSpriteFrameName(kClanMapHeaderFrame);
    if (!header) {
        return;
    }
    const engine::Size backSize = _background->getContentSize();
    header->setPosition(engine::Vec2(backSize.width / 2, kClanMapHeaderY));
    _background->addChild(header, kClanMapHeaderZOrder);
    const engine::Size size = header->getContentSize();
    clanMapAddLabel(header, gdLabel::createByKey("VS", 12, LabelStyle::FirstOutline),
                    engine::Vec2(size.width / 2, size.height / 2) + kClanMapVersusOffset,
                    engine::Color4B::WHITE);
    const char* factions[] = {kBlueFactionFrame, kRedFactionFrame};
    // Blue stands at x 39.5 and red one step further, at 39.5 + 100.51 = 140.01.
    for (int k = 0; k < 2; ++k) {
        if (auto* faction = engine::Sprite::createWithSpriteFrameName(factions[k])) {
            faction->setPosition(engine::Vec2(kFactionX + kFactionStep * k, kFactionY));
            header->addChild(faction);
        }
    }
    const auto [blue, red] =
        getFactionPercent(clans->getBlueFactionWin(), clans->getRedFactionWin());
    // The blue number is anchored at its left edge and the red one at its right edge, so longer
    // numbers grow towards the middle of the header and not over its borders.
    if (gdLabel* label =
            clanMapAddLabel(header,
                            gdLabel::create(std::to_string(blue) + " %", kClanMapPercentSize,
                                            LabelStyle::FirstPlain),
                            kBluePercentPosition, kBluePercentColour)) {
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        label->setName("bluePercent");
    }
    if (gdLabel* label =
            clanMapAddLabel(header,
                            gdLabel::create(std::to_string(red) + " %", kClanMapPercentSize,
                                            LabelStyle::FirstPlain),
                            kRedPercentPosition, kRedPercentColour)) {
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        label->setName("redPercent");
    }
    // Starts empty, and oneSecondUpdate fills in the text.
    _timerLabel =
        clanMapAddLabel(header, gdLabel::create("", kClanMapTimerSize, LabelStyle::FirstPlain),
                        engine::Vec2(size.width / 2, kTimerY), kClanMapTimerColour);
    clanMapAddLabel(header, gdLabel::createByKey(kEndTimeKey, kEndTimeSize, LabelStyle::FirstPlain),
                    engine::Vec2(size.width / 2, kEndTimeY), engine::Color4B::BLACK);
}

void GDClanMap::createMap() {
    _mapBackground = engine::Sprite::createWithSpriteFrameName(kMapBackgroundFrame);
    if (!_mapBackground) {
        return;
    }
    _mapBackground->setPosition(
        engine::Vec2(_background->getContentSize().width / 2, kMapY));
    _background->addChild(_mapBackground);
    createMapParts();
}

// Needs _mapBackground, which it uses without a check; createMap calls it only once the sprite
// exists.
void GDClanMap::createMapParts() {
    const GDClanSystem* clans = GDClanSystem::getInstance();
    const int blueWins = clans->getBlueFactionWin();
    const int redWins = clans->getRedFactionWin();
    // Kept apart from the percentage, because 0 percent blue has two meanings: without wins the
    // parts stay untinted, while with red wins alone all of them turn red.
    const bool anyWins = blueWins > 0 || redWins > 0;
    const int blueParts = anyWins ? getBluePartCount(getFactionPercent(blueWins, redWins).first) : 0;
    for (int i = 0; i < kMapPartCount; ++i) {
        const auto [frame, position] = getMapPartDetail(i);
        auto* part = engine::Sprite::createWithSpriteFrameName(frame);
        if (!part) {
            // A missing picture costs just its own part: the tint depends on i and not on how many
            // parts were added.
            continue;
        }
        part->setPosition(position);
        part->setTag(i);
        if (anyWins) {
            part->setColor(i < blueParts ? kBluePart : kRedPart);
        }
        _mapBackground->addChild(part);
    }
}

void GDClanMap::createWarLog() {
    if (_warLogNode) {
        _warLogNode->removeFromParent();
        _warLogNode = nullptr;
    }
    if (auto* back = engine::Sprite::createWithSpriteFrameName(kWarLogBackFrame)) {
        back->setPosition(kWarLogBackPosition);
        back->setOpacity(kWarLogBackOpacity);
        _background->addChild(back);
    }
    _warLogNode = engine::Node::create();
    _warLogNode->setPosition(kWarLogPosition);
    _background->addChild(_warLogNode, kWarLogZOrder);
    clanMapAddLabel(_warLogNode,
                    gdLabel::createByKey(kWarLogKey, kWarLogTextSize, LabelStyle::FirstPlain),
                    engine::Vec2(0, kWarLogTitleY), kWarLogColour);

    const GDClanSystem* clans = GDClanSystem::getInstance();
    // Widened to 64 bits before the sum, so that the total of two large int counts can't overflow.
    const int64_t red = clans->getRedFactionWin();
    const int64_t blue = clans->getBlueFactionWin();
    const std::pair<const char*, int64_t> rows[] = {
        {kTotalKey, red + blue}, {kRedKey, red}, {kBlueKey, blue}};
    for (size_t i = 0; i < kWarLogRowsY.size(); ++i) {
        const float y = kWarLogRowsY[i];
        if (gdLabel* key = clanMapAddLabel(
                _warLogNode,
                gdLabel::createByKey(rows[i].first, kWarLogTextSize, LabelStyle::FirstPlain),
                engine::Vec2(-kWarLogTextX, y), kWarLogColour)) {
            key->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        }
        if (gdLabel* number =
                clanMapAddLabel(_warLogNode,
                                gdLabel::create(std::to_string(rows[i].second), kWarLogTextSize,
                                                LabelStyle::FirstPlain),
                                engine::Vec2(kWarLogTextX, y), kWarLogColour)) {
            number->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
            // The number carries its row's text key as its node name, which tells the three apart
            // under the war-log node.
            number->setName(rows[i].first);
        }
    }
}

void GDClanMap::onEnter() {
    GDClanMapBase::onEnter();
    // Started here and not in init, since onExit drops it: a map that comes back to the stage gets
    // its countdown again. The callback holds a bare this, so it must not outlive the map's time
    // on the stage.
    schedule([this](float dt) { oneSecondUpdate(dt); }, 1.0f, kTimerKey);
}

void GDClanMap::onExit() {
    unscheduleAllCallbacks();
    GDClanMapBase::onExit();
}

void GDClanMap::oneSecondUpdate(float) {
    if (!_timerLabel) {
        return;
    }
    GDClanSystem* clans = GDClanSystem::getInstance();
    const int64_t left = clans->getFactionTime() - UserSystem::getInstance()->getNowTime();
    // Zero still counts as running: with an end time of 1000, the label is updated at 1000 and the
    // period ends at the first tick from 1001 on.
    if (left >= 0) {
        _periodEnded = false;
        _timerLabel->setString(left < kShortTimeLimit ? GameHelpers::GetTimeFormattedShort(left)
                                                      : GameHelpers::getFutureDaysString(left));
        return;
    }
    // The first second past the end, even when a tick was missed: rebuild once and refetch.
    if (_periodEnded) {
        return;
    }
    _periodEnded = true;
    // The header, the map and the war log all hang under the background, so the three pointers are
    // cleared together with it. createWarLog would otherwise call removeFromParent on the old
    // node.
    _background->removeAllChildren();
    _timerLabel = nullptr;
    _mapBackground = nullptr;
    _warLogNode = nullptr;
    clans->setFactionTime(clans->getFactionTime() - 1);
    // Runs between clearing and rebuilding: during the call the getters for label, map and war log
    // return null, and counts the callback changes at once are already used by the rebuild below.
    if (_onPeriodEnd) {
        _onPeriodEnd();
    }
    createHeader();
    createMap();
    createWarLog();
}

}  // namespace Galdora
