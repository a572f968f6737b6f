/*
 * Shows a tournament's knockout bracket for eight roosters, with a countdown to the next change of
 * round. The layout is built once, and each time the scene is entered it requests the details,
 * whose reply fills the members, statistics, chart, step and times. Those maps and _step then
 * steer the drawing of the match nodes, and a tap on a node turns its stored entry into a details
 * popup. A one-second timer recomputes the countdown and requests the data again at round
 * boundaries. A reply therefore has to clear the old nodes, entries and timer before it draws.
 */
#include "game/world/tournaments/tournament_table_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/popup_parts.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_system.h"
#include "game/world/tournaments/tournament_details_popup.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;
using engine::Vec2;

const engine::Color4B kTournamentTableBackdrop(0, 0, 0, 100);
const char* const kBackgroundFrame = "TOUR_Background.png";
const char* const kRoundEndFieldFrame = "TOUR_RoundEndField.png";
const char* const kWinnerFieldFrame = "TOUR_WinnerField.png";
const char* const kRewardsFieldFrame = "TOUR_RewardsField.png";
const char* const kTournamentTableGoldFrame = "CA_Gold.png";
const char* const kTournamentTableGemFrame = "CA_Gem.png";
const char* const kSilverChainFrame = "TOUR_ChainSilver.png";
const char* const kGoldChainFrame = "TOUR_ChainGold.png";
const char* const kNodeFrames[TournamentTableScene::kRounds] = {
    "TOUR_Item.png", "TOUR_ItemSilver.png", "TOUR_ItemGold.png"};
const char* const kRingBackFrame = "SHOP_RingBack.png";
const char* const kRingFrontFrame = "SHOP_RingFront.png";
const char* const kHighlightFrame = "HUD_Profile_Ind_FX.png";
const char* const kLoserMaskFrame = "TOUR_LoserMask.png";
const char* const kFinishedBadgeFrame = "TOUR_FinishedBadge.png";
const char* const kRoundEndKey = "TOUR_ROUND_END";
const char* const kRoundNextKey = "TOUR_ROUND_NEXT";
const char* const kRoundLastKey = "TOUR_ROUND_LAST";
const char* const kFinishedKey = "TOUR_FINISHED";
const char* const kWinnerText = "WINNER";

// The x offsets of the matches from the middle of the screen, per round.
constexpr float kMatchOffsets[TournamentTableScene::kRounds][4] = {
    {-180, -60, 60, 180}, {-120, 120, 0, 0}, {0, 0, 0, 0}};
constexpr float kRoundHeight = 80;
constexpr int kMatchesInFirstRound = 4;
constexpr float kTopInset = 55;
constexpr float kSideInset = 10;
constexpr float kRewardGap = 4;
constexpr float kTitleSize = 10;
constexpr float kTimeSize = 10;
constexpr float kWinnerSize = 14;
constexpr float kWinnerDrop = 25;
constexpr float kRewardSize = 9;
constexpr float kNameSize = 7;
constexpr float kLevelSize = 12;
constexpr float kFinishedSize = 18;
constexpr float kFinishedWidth = 100;
constexpr float kFinishedRotation = 30;
constexpr float kLoserMaskScale = 1.2f;
constexpr float kHighlightTurn = -90;
constexpr float kHighlightTurnSeconds = 0.2f;
const engine::Size kTournamentTableNameBox(80, 20);
const engine::Color4B kOrange(255, 165, 0, 255);
const engine::Color4B kTournamentTableRed(255, 0, 0, 255);

// Where the two roosters' names, levels and rings stand on a match node, from its centre.
struct MatchPlaces {
    Vec2 names[2];
    Vec2 levels[2];
    Vec2 rings[2];
};
// The second rooster's places are the first's with both signs turned, so the pair stands
// diagonally across the node.
const MatchPlaces kMatchPlaces = {
    {Vec2(-20, 15), Vec2(20, -15)}, {Vec2(32, 25), Vec2(-32, -25)}, {Vec2(32, 10), Vec2(-32, -10)}};
// In the final the pair stands side by side: the second rooster's places mirror the first's in x
// and keep the same y.
const MatchPlaces kFinalPlaces = {
    {Vec2(-60, -25), Vec2(60, -25)}, {Vec2(-55, -5), Vec2(55, -5)}, {Vec2(-32, -2), Vec2(32, -2)}};

// Each round halves the matches: 4 >> 0 is 4, 4 >> 1 is 2 and 4 >> 2 is 1.
int matchesIn(int round) {
    return kMatchesInFirstRound >> round;
}

// Race 3 gives "SHOP_Race_3.png". Members that are not found are drawn with race 0, so that number
// is looked up too.
std::string raceFrame(int race) {
    return "SHOP_Race_" + std::to_string(race) + ".png";
}

// Callers pass the result of a create call straight in, so a null label is skipped and returned as
// null.
gdLabel* tournamentTableAddLabel(engine::Node* parent, gdLabel* label, const Vec2& at,
                                 const engine::Color4B& colour) {
    if (label && parent) {
        label->setPosition(at);
        label->setTextColor(colour);
        parent->addChild(label);
    }
    return label;
}

// Returns null when the sprite could not be created, which callers check before they scale,
// animate or add children to it.
engine::Sprite* addSprite(engine::Node* parent, const char* frame, const Vec2& at, int z = 0) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite && parent) {
        sprite->setPosition(at);
        parent->addChild(sprite, z);
    }
    return sprite;
}

// The array member of an object, or null.
const Json* arrayMember(const Json& object, const char* key) {
    // FindMember needs a JSON object, so the caller checks IsObject first. The pointer returned
    // points into the reply and lasts no longer than it.
    const auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}

}  // namespace

// Building

TournamentTableScene* TournamentTableScene::create(const TournamentData& tournament) {
    return engine::createRef(new TournamentTableScene(),
                             [&](TournamentTableScene* s) { return s->init(tournament); });
}

// The base layer comes first, then the sprite sheets, because buildLayout creates its sprites by
// frame name. No bracket is drawn here; that waits for the reply to the request sent from onEnter.
bool TournamentTableScene::init(const TournamentData& tournament) {
    if (!LayerExtension::initWithColor(kTournamentTableBackdrop)) {
        return false;
    }
    _tournament = tournament;
    setBlur(true);
    PopupParts::loadSheets({"TournamentScene", "CommonAssets", "ShopScene", "TopBar"});
    return buildLayout();
}

// Creates the fixed parts and attaches them. Match nodes, chains and the finished badge go under
// _bracket instead, so that one removeAllChildren call clears what a reply has drawn.
bool TournamentTableScene::buildLayout() {
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();

    auto* background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    _titleLabel = gdLabel::createByKey(kRoundEndKey, kTitleSize, LabelStyle::FirstPlain);
    _roundEndField = engine::Sprite::createWithSpriteFrameName(kRoundEndFieldFrame);
    _timeLabel = gdLabel::create("", kTimeSize, LabelStyle::FirstPlain);
    _winnerField = engine::Sprite::createWithSpriteFrameName(kWinnerFieldFrame);
    _winnerLabel = gdLabel::create(kWinnerText, kWinnerSize, LabelStyle::FirstPlain);
    auto* goldField = engine::Sprite::createWithSpriteFrameName(kRewardsFieldFrame);
    auto* gemField = engine::Sprite::createWithSpriteFrameName(kRewardsFieldFrame);
    _goldLabel = gdLabel::create(std::to_string(_tournament.goldReward), kRewardSize,
                                 LabelStyle::FirstPlain);
    _gemLabel =
        gdLabel::create(std::to_string(_tournament.gemReward), kRewardSize, LabelStyle::FirstPlain);
    _bracket = engine::Node::create();
    // Everything is checked before the first addChild, so a failure leaves no half-built layout
    // and later methods can use these members without null checks.
    if (!background || !_titleLabel || !_roundEndField || !_timeLabel || !_winnerField ||
        !_winnerLabel || !goldField || !gemField || !_goldLabel || !_gemLabel || !_bracket) {
        return false;
    }

    const engine::Size backgroundSize = background->getContentSize();
    // The size is a divisor below, hence the test for zero. Width and height are scaled
    // separately, so the picture fills the visible area without keeping its proportions.
    if (backgroundSize.width > 0 && backgroundSize.height > 0) {
        background->setScaleX(visible.width / backgroundSize.width);
        background->setScaleY(visible.height / backgroundSize.height);
    }
    background->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    addChild(background, -1);

    const Vec2 topRight = origin + Vec2(visible.width - kSideInset, visible.height - kTopInset);
    _titleLabel->setAnchorPoint(Vec2(1, 0.5f));
    _titleLabel->setPosition(topRight);
    // Hidden until the first reply, since the real title depends on the round times.
    _titleLabel->setVisible(false);
    addChild(_titleLabel);
    const engine::Size fieldSize = _roundEndField->getContentSize();
    // Lines the field's right edge up with the title's and sets it below: a field of 100 by 20 has
    // its centre 50 left of and 20 under the title's anchor.
    _roundEndField->setPosition(topRight -
                                Vec2(fieldSize.width / 2, kTitleSize + fieldSize.height / 2));
    addChild(_roundEndField);
    tournamentTableAddLabel(_roundEndField, _timeLabel, centreOf(_roundEndField),
                            engine::Color4B::BLACK);

    _winnerField->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    addChild(_winnerField);
    tournamentTableAddLabel(_winnerField, _winnerLabel,
                            centreOf(_winnerField) - Vec2(0, kWinnerDrop), engine::Color4B::WHITE);

    const engine::Size rewardSize = goldField->getContentSize();
    goldField->setPosition(origin +
                           Vec2(kSideInset + rewardSize.width / 2, visible.height - kTopInset));
    gemField->setPosition(goldField->getPosition() - Vec2(0, rewardSize.height + kRewardGap));
    const struct {
        engine::Sprite* field;
        const char* icon;
        gdLabel* amount;
    } rewards[] = {{goldField, kTournamentTableGoldFrame, _goldLabel},
                   {gemField, kTournamentTableGemFrame, _gemLabel}};
    for (const auto& reward : rewards) {
        addChild(reward.field);
        const Vec2 middle = centreOf(reward.field);
        // Half the field's height is used as the x position, so the icon sits in the left end: a
        // field 24 high puts it 12 from the edge.
        addSprite(reward.field, reward.icon, Vec2(rewardSize.height / 2, middle.y));
        tournamentTableAddLabel(reward.field, reward.amount, middle, engine::Color4B::WHITE);
    }

    // With the bracket at the visible origin, node positions are relative to the visible area.
    // Positions taken from children of the scene must have the bracket's position subtracted.
    _bracket->setPosition(origin);
    addChild(_bracket);
    return true;
}

// The chart

bool TournamentTableScene::readChart(const Json& chart, Chart& out) {
    if (!chart.IsArray()) {
        return false;
    }
    Chart rounds;
    for (const Json& round : chart.GetArray()) {
        if (!round.IsArray()) {
            return false;
        }
        std::vector<int64_t>& ids = rounds.emplace_back();
        for (const Json& id : round.GetArray()) {
            if (!id.IsInt64()) {
                return false;
            }
            ids.push_back(id.GetInt64());
        }
    }
    out = std::move(rounds);
    return true;
}

// Must hold before drawBracket runs, because drawMatch indexes the chart without bounds checks.
bool TournamentTableScene::chartCovers(const Chart& chart, int displayedStep) {
    // Round j is read for its pairs (j reached) and for the winners of round j - 1 (decided);
    // either way it needs one id per rooster left in it: 8, 4, 2, then the champion.
    for (int round = 0; round <= std::min(displayedStep, kFinishedStep); ++round) {
        // With step 1, round 0 needs 8 ids and round 1 needs 4. With step -1 the loop does not run
        // and even an empty chart passes, as no pair will be read.
        const size_t needed = static_cast<size_t>(2 * kMatchesInFirstRound) >> round;
        if (static_cast<size_t>(round) >= chart.size() || chart[round].size() < needed) {
            return false;
        }
    }
    return true;
}

// Uses find rather than the index operator, so a lookup adds no empty entries. The pointer leads
// into _statistics and is invalid once the next reply clears the map.
const TournamentDetailsData* TournamentTableScene::getStatistics(int round,
                                                                 int64_t roosterId) const {
    const auto inRound = _statistics.find(round);
    if (inRound == _statistics.end()) {
        return nullptr;
    }
    const auto found = inRound->second.find(roosterId);
    return found == inRound->second.end() ? nullptr : &found->second;
}

// Requests

void TournamentTableScene::refreshData() {
    const RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData();
    if (!rooster) {
        return;
    }
    _bracket->removeAllChildren();
    // _nodes holds plain pointers to the children just removed, so both have to be emptied
    // together.
    _nodes.clear();
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("roosterId", rooster->getId(), body.GetAllocator());
    body.AddMember("tournamentId", _tournament.id, body.GetAllocator());
    sendRequest(kDetailRequest, body, true);
}

void TournamentTableScene::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    // Stops the round timer of the previous reply before its data is cleared. readBracket starts a
    // new one if the new data can be drawn.
    unscheduleAllCallbacks();
    _bracket->removeAllChildren();
    _nodes.clear();
    _entries.clear();
    _members.clear();
    _statistics.clear();
    _waiting = false;
    // showFinished may have hidden the title, and it also starts out hidden.
    _titleLabel->setVisible(true);
    if (const Json* data = tournamentReplyData(reply)) {
        readBracket(*data);
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

// Reads the reply in order: members, chart, step and times, then logs. Any missing or malformed
// part among these ends the method early, which leaves the bracket empty and no timer running,
// though single bad members or log entries are skipped.
void TournamentTableScene::readBracket(const Json& data) {
    if (!data.IsObject()) {
        return;
    }
    const Json* members = arrayMember(data, "Members");
    if (!members) {
        return;
    }
    for (const Json& entry : members->GetArray()) {
        TournamentPlayerData member;
        if (!member.init(entry)) {
            continue;
        }
        _members[member.id] = member;
        for (int round = 0; round <= kFinishedStep; ++round) {
            // Every member gets a record for each round, so the popup has a name and race even
            // where no fight was logged. The record is reset first; if an id comes twice, the
            // later entry wins.
            TournamentDetailsData& statistics = _statistics[round][member.id];
            statistics = TournamentDetailsData();
            statistics.name = member.name;
            statistics.race = member.race;
            statistics.roosterId = member.id;
        }
    }
    const auto chart = data.FindMember("Chart");
    if (chart == data.MemberEnd() || !readChart(chart->value, _chart)) {
        _chart.clear();
        return;
    }
    const Json* logs = arrayMember(data, "Logs");
    const auto step = data.FindMember("Step");
    const Json* times = arrayMember(data, "Times");
    // The step is limited to 0 through kFinishedStep, and the reply must carry at least as many
    // times as _times holds; further ones are ignored.
    if (!logs || step == data.MemberEnd() || !step->value.IsInt() || step->value.GetInt() < 0 ||
        step->value.GetInt() > kFinishedStep || !times || times->Size() < _times.size()) {
        return;
    }
    // All times are checked before any is stored, so _times is never a mix of old and new values.
    for (unsigned i = 0; i < _times.size(); ++i) {
        if (!(*times)[i].IsInt64()) {
            return;
        }
    }
    for (unsigned i = 0; i < _times.size(); ++i) {
        _times[i] = (*times)[i].GetInt64();
    }
    _step = step->value.GetInt();
    // Has to run after _step and _times are set and before the chart is checked: it decides
    // _waiting and can itself move _step to kFinishedStep.
    updateTimes(0);
    if (_waiting) {
        // During a pause the step is shown one lower. A received step of 1 becomes 0, so round 0
        // has its pairs but no winners yet, and round 1 is empty. Timer ticks recompute _waiting
        // but do not repeat this, so the lowered step holds until the next reply.
        --_step;
    }
    // A chart that does not reach the step would be read past its end: the bracket stays empty.
    if (!chartCovers(_chart, _step)) {
        return;
    }

    int round = 0;
    for (const Json& fights : logs->GetArray()) {
        if (fights.IsArray()) {
            for (const Json& entry : fights.GetArray()) {
                TournamentLog log;
                if (entry.IsObject() && log.init(entry)) {
                    // A log counts for its first rooster alone; the second rooster's record is not
                    // touched by it.
                    _statistics[round][log.firstRoosterId].addLog(log);
                }
            }
        }
        // Advances even when the element is not an array, so later logs stay with their own round.
        ++round;
    }

    drawBracket();
    _goldLabel->setString(std::to_string(_tournament.goldReward));
    _gemLabel->setString(std::to_string(_tournament.gemReward));
    // Comes after drawBracket so that the badge is added to _bracket later than the nodes.
    if (_step == kFinishedStep) {
        showFinished();
    }
    schedule([this](float seconds) { updateTimes(seconds); }, 1, kRoundTimerKey);
}

// Drawing

void TournamentTableScene::drawBracket() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Resets the caption, because drawing a decided final replaces it with the champion's name.
    _winnerLabel->setString(kWinnerText);
    for (int round = 0; round < kRounds; ++round) {
        // Round 1 lands on the middle of the screen, with round 0 a step below and the final a
        // step above: a visible height of 320 gives 80, 160 and 240.
        const float y = std::trunc(round * kRoundHeight + visible.height * 0.5f - kRoundHeight);
        for (int match = 0; match < matchesIn(round); ++match) {
            drawMatch(round, match, std::trunc(visible.width / 2) + kMatchOffsets[round][match], y);
        }
    }
}

// Draws one match in one of three states: not yet paired (empty rings), paired (names, levels and
// races) or decided (the loser masked as well). The step alone selects the state.
void TournamentTableScene::drawMatch(int round, int match, float x, float y) {
    const bool paired = round <= _step;
    const bool decided = round < _step;
    MatchEntry entry{round, -1, -1};
    int64_t winner = -1;
    if (paired) {
        // Neighbouring ids form a pair and the winner stands at the match's index in the next
        // round: match 2 of round 0 takes ids 4 and 5, and its winner is id 2 of round 1.
        entry.first = _chart[round][2 * match];
        entry.second = _chart[round][2 * match + 1];
    }
    if (decided) {
        winner = _chart[round + 1][match];
    }

    if (round == 1) {
        // The chains hang under the two feeding matches: a node at offset -120 gets them at -180
        // and -60, the columns of matches 0 and 1 in round 0. Their z of -1 keeps them behind the
        // nodes.
        addSprite(_bracket, kSilverChainFrame, Vec2(x - 60, y - 30), -1);
        addSprite(_bracket, kSilverChainFrame, Vec2(x + 60, y - 30), -1);
    } else if (round == 2) {
        addSprite(_bracket, kGoldChainFrame, Vec2(x - 25, y - 50), -1);
        addSprite(_bracket, kGoldChainFrame, Vec2(x + 25, y - 50), -1);
    }

    auto* node =
        engine::ui::Button::create(kNodeFrames[round], "", "", engine::ui::TextureResType::PLIST);
    if (!node) {
        return;
    }
    // The entry is stored after the null check, so _entries and _nodes keep the same indexes. With
    // all nodes created, round 0 has 0 to 3, round 1 has 4 and 5, and the final has 6.
    const int index = static_cast<int>(_entries.size());
    _entries.push_back(entry);
    node->setTag(index);
    node->setPosition(Vec2(x, y));
    node->addTouchEventListener(PopupParts::onTouchEnded([this, index] { nodeCallback(index); }));
    _bracket->addChild(node);
    _nodes.push_back(node);

    const bool isFinal = round == kRounds - 1;
    const MatchPlaces& places = isFinal ? kFinalPlaces : kMatchPlaces;
    const Vec2 centre = centreOf(node);
    const RoosterData* current = RoosterSystem::getInstance()->getCurrentRoosterData();
    const int64_t ids[2] = {entry.first, entry.second};
    engine::Sprite* rings[2] = {nullptr, nullptr};
    for (int side = 0; side < 2; ++side) {
        const auto member = _members.find(ids[side]);
        // An id without a member record is still drawn, with an empty name, level 0 and race 0.
        const TournamentPlayerData* player = member == _members.end() ? nullptr : &member->second;
        if (paired) {
            tournamentTableAddLabel(
                node,
                gdLabel::create(player ? player->name : "", kNameSize, kTournamentTableNameBox,
                                engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
                                LabelStyle::FirstPlain),
                centre + places.names[side], engine::Color4B::WHITE);
            tournamentTableAddLabel(node,
                                    gdLabel::create(std::to_string(player ? player->level : 0),
                                                    kLevelSize, LabelStyle::FirstPlain),
                                    centre + places.levels[side], kOrange);
        }
        // The player's own rooster glows in the current round alone, not in rounds already
        // decided.
        const bool highlighted =
            paired && round == _step && current && current->getId() == ids[side];
        rings[side] = addRaceRing(node, centre + places.rings[side], side == 1,
                                  paired ? (player ? player->race : 0) : -1, highlighted);
    }
    if (!paired || !decided) {
        return;
    }
    engine::Sprite* loserRing = entry.second != winner ? rings[1] : rings[0];
    if (loserRing) {
        // The mask is a child of the node, not of the ring, so it does not inherit the ring's
        // mirroring; z 1 lifts it above both rings.
        if (engine::Sprite* mask = addSprite(node, kLoserMaskFrame, loserRing->getPosition(), 1)) {
            mask->setScale(kLoserMaskScale);
        }
    }
    if (isFinal) {
        const int64_t winnerId = entry.first == winner ? entry.first : entry.second;
        const auto member = _members.find(winnerId);
        const TournamentPlayerData* player = member == _members.end() ? nullptr : &member->second;
        _winnerLabel->setString(player ? player->name : "");
        // The winner field belongs to the scene, so its position is converted to the bracket's
        // space. As a child of the bracket, the ring is removed with the nodes on the next reply.
        addRaceRing(_bracket, _winnerField->getPosition() - _bracket->getPosition(), false,
                    player ? player->race : 0, false);
    }
}

// Stacks back, race picture, glow and front in that order, with the front added last so that it
// covers the others. A negative race leaves the ring empty. Returns the back sprite, which carries
// the rest, or null.
engine::Sprite* TournamentTableScene::addRaceRing(engine::Node* parent, const Vec2& at,
                                                  bool mirrored, int race, bool highlighted) {
    engine::Sprite* back = addSprite(parent, kRingBackFrame, at);
    if (!back) {
        return nullptr;
    }
    if (mirrored) {
        // Flips the back and, with it, the children added below.
        back->setScaleX(-back->getScaleX());
    }
    const Vec2 middle = centreOf(back);
    if (race >= 0) {
        addSprite(back, raceFrame(race).c_str(), middle);
        if (highlighted) {
            if (engine::Sprite* glow = addSprite(back, kHighlightFrame, middle)) {
                // A quarter turn each 0.2 seconds makes a full turn in 0.8 seconds, repeated until
                // the sprite is removed.
                glow->runAction(engine::RepeatForever::create(
                    engine::RotateBy::create(kHighlightTurnSeconds, kHighlightTurn)));
            }
        }
    }
    addSprite(back, kRingFrontFrame, middle);
    return back;
}

// Replaces the countdown with a badge in the same place. The badge is added to the bracket, while
// the hidden parts belong to the scene.
void TournamentTableScene::showFinished() {
    _timeLabel->setVisible(false);
    _roundEndField->setVisible(false);
    _titleLabel->setVisible(false);
    engine::Sprite* badge = addSprite(_bracket, kFinishedBadgeFrame,
                                      _roundEndField->getPosition() - _bracket->getPosition());
    if (!badge) {
        return;
    }
    if (gdLabel* label =
            gdLabel::createByKey(kFinishedKey, kFinishedSize, engine::Size(kFinishedWidth, 0),
                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER,
                                 LabelStyle::FirstPlain)) {
        label->setRotation(kFinishedRotation);
        tournamentTableAddLabel(badge, label, centreOf(badge), kTournamentTableRed);
    }
}

// The round timer

void TournamentTableScene::updateTimes(float) {
    // Cleared first, so that each path which does not set it means no pause.
    _waiting = false;
    if (_step > 2) {
        return;
    }
    const int64_t now = UserSystem::getInstance()->getNowTime();
    const auto show = [this](const char* key, int64_t seconds) {
        _titleLabel->setStringByKey(key);
        _timeLabel->setString(GameHelpers::GetTimeFormattedShort(seconds));
    };
    const auto [t0, t1, t2] = _times;
    // Tested ahead of the general "now < t2" branch below, which would otherwise request the data
    // again throughout the pause.
    if (now > t1 && now < t2 && _step <= 1) {
        show(kRoundNextKey, t2 - now);
        _waiting = true;
    } else if (now < t0) {
        show(kRoundNextKey, t0 - now);
        _waiting = true;
    } else if (t0 < now && now < t1) {
        show(kRoundEndKey, t1 - now);
    } else if (now < t2) {
        // With rising times and a step below 2, this is reached exactly at t0 or t1, since the
        // tests above are strict: at times 100, 200 and 300, the moments 100 and 200. The round
        // has changed, so the timer stops and new data is requested.
        if (_step < 2) {
            unscheduleAllCallbacks();
            refreshData();
            return;
        }
        show(kRoundLastKey, t2 - now);
        // One second before the last round ends the tournament is marked finished and the final
        // data requested; the reply then sets _step anew.
        if (t2 - now == 1) {
            _step = kFinishedStep;
            unscheduleAllCallbacks();
            refreshData();
        }
    } else if (_step == 2) {
        _step = kFinishedStep;
    }
}

// Touch

void TournamentTableScene::nodeCallback(int entryIndex) {
    if (entryIndex < 0 || static_cast<size_t>(entryIndex) >= _entries.size()) {
        return;
    }
    const MatchEntry& entry = _entries[static_cast<size_t>(entryIndex)];
    if (entry.round > _step) {
        return;
    }
    // Copies the record out, so the popup's input does not point into a map that a later reply
    // clears. An unknown id gives an empty record.
    const auto statisticsOf = [this, &entry](int64_t id) {
        const TournamentDetailsData* found = getStatistics(entry.round, id);
        return found ? *found : TournamentDetailsData();
    };
    auto* popup =
        TournamentDetailsPopup::create(this, statisticsOf(entry.first), statisticsOf(entry.second),
                                       entry.round == _step && !_waiting);
    if (popup) {
        pushPopup(popup);
        popup->setLocalZOrder(kMatchPopupZOrder);
    }
}

// Lifecycle

void TournamentTableScene::onEnter() {
    LayerExtension::onEnter();
    ScreenOpeners::get().topBar(this, true, false, true);
    refreshData();
}

}  // namespace Galdora
