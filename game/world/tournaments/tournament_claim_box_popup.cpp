/*
 * Lists the unclaimed rewards and claims the one whose pick button is released. init builds the
 * board and sends the inbox request; its reply refills the rewards, the rows and the pick buttons
 * together. A released button sends the claim, and the claim's reply starts the congratulation and
 * asks for the inbox again. A reward's position in _rewards ties its button to it, so the rewards
 * must keep their order until the next inbox reply replaces them.
 */
#include "game/world/tournaments/tournament_claim_box_popup.h"

#include <string>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/ui/layout.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/sound_manager.h"
#include "game/core/ui/popup_parts.h"
#include "game/world/tournaments/tournament_data.h"

namespace Galdora {

namespace {

using engine::Vec2;
using Json = rapidjson::Value;

const char* const kTournamentClaimBoxTitlePlateFrame = "TOUR_TitleField.png";
const char* const kTournamentClaimBoxTitleFrame = "TOUR_RewardsLabel.png";
const char* const kNoRewardFrame = "TOUR_NoReward.png";
const char* const kTournamentClaimBoxRowFrame = "CLAN_EventsField.png";
const char* const kGoldPlateFrame = "CA_CoinField.png";
const char* const kGemPlateFrame = "CA_GemField.png";
const char* const kPickFrame = "TOUR_ButtonPick.png";
const char* const kCongratsFrame = "TOUR_Congrats.png";
const char* const kCongratsParticles = "particles/claim_reward.plist";
constexpr float kRowScale = 0.8f;
constexpr float kPlateScale = 0.8f;
constexpr float kAmountSize = 12;
constexpr float kAmountShift = 5;
// The four positions below are offsets from the centre of a row.
const Vec2 kTitleAt(180, 0);
const Vec2 kGoldAt(-80, 11);
const Vec2 kGemAt(-80, -8);
const Vec2 kPickAt(-150, 0);
constexpr int kNoRewardZOrder = 1;
constexpr int kCongratsZOrder = 2;
constexpr float kCongratsStartScale = 0.01f;
constexpr float kCongratsParticlesScale = 0.5f;
constexpr float kCongratsGrowSeconds = 0.2f;
constexpr float kCongratsStaySeconds = 1;

// The reward's type picks its title picture: type 3 gives "TOUR_RewardTitle-3.png".
std::string titleFrame(int type) {
    return "TOUR_RewardTitle-" + std::to_string(type) + ".png";
}

// A plate with its amount 5 right of the plate's centre.
void addAmount(engine::Node* row, const char* frame, const Vec2& at, int amount) {
    auto* plate = engine::Sprite::createWithSpriteFrameName(frame);
    if (!plate) {
        return;
    }
    plate->setScale(kPlateScale);
    plate->setPosition(at);
    row->addChild(plate);
    const engine::Size size = plate->getContentSize();
    if (gdLabel* label =
            gdLabel::create(std::to_string(amount), kAmountSize, LabelStyle::FirstPlain)) {
        // The label is a child of the plate and shares its scale of 0.8, so the shift of 5 shows
        // as 4 in the row.
        label->setPosition(Vec2(size.width / 2 + kAmountShift, size.height / 2));
        plate->addChild(label);
    }
}

}  // namespace

TournamentClaimBoxPopup* TournamentClaimBoxPopup::create() {
    return engine::createRef(new TournamentClaimBoxPopup(),
                             [](TournamentClaimBoxPopup* popup) { return popup->init(); });
}

bool TournamentClaimBoxPopup::init() {
    // The board has to stand before getBackground and getList are used. The last argument is the
    // items margin: 0, as the rows bring their own gap.
    if (!initBoard({"TournamentClaimBoxPopup", "CommonAssets", "Clan"},
                   kTournamentClaimBoxTitlePlateFrame, kTournamentClaimBoxTitleFrame, 0)) {
        return false;
    }
    auto* noReward = engine::Sprite::createWithSpriteFrameName(kNoRewardFrame);
    if (!noReward) {
        return false;
    }
    engine::Sprite* background = getBackground();
    const engine::Size size = background->getContentSize();
    noReward->setPosition(Vec2(size.width / 2, size.height / 2));
    // Stays hidden until a reply shows that the inbox is empty.
    noReward->setVisible(false);
    background->addChild(noReward, kNoRewardZOrder);
    _noReward = noReward;
    // Comes last because refreshData uses _noReward at once.
    refreshData();
    return true;
}

// Requests

void TournamentClaimBoxPopup::refreshData() {
    // An image left from an earlier empty inbox must not show while the new reply is awaited.
    _noReward->setVisible(false);
    sendRequest(kInboxRequest, tokenBody(), true);
}

// Takes a position in _rewards, not a reward id. A position outside the current inbox is ignored:
// with two rewards, index 2 sends nothing.
void TournamentClaimBoxPopup::rewardsCallback(size_t index) {
    if (index >= _rewards.size()) {
        return;
    }
    // Holds the position of the latest claim; -1 until the first one.
    _claimingIndex = static_cast<int>(index);
    rapidjson::Document body = tokenBody();
    body.AddMember("rewardId", _rewards[index].id, body.GetAllocator());
    sendRequest(kClaimRequest, body, true);
}

// Replies

void TournamentClaimBoxPopup::sendRequestSuccedded(const std::string& apiName, const Json& reply) {
    if (apiName == kInboxRequest) {
        // The rows, the rewards and the button pointers are emptied together: the buttons belong
        // to the removed rows, so old pointers must not stay in _pickButtons.
        getList()->removeAllItems();
        _rewards.clear();
        _pickButtons.clear();
        // When the payload is missing or not an array, the list stays empty and the no-reward
        // image stays hidden, as refreshData left it.
        const Json* data = tournamentReplyData(reply);
        if (data && data->IsArray()) {
            readInbox(*data);
        }
    } else if (apiName == kClaimRequest) {
        // The congratulation hangs on the background and not in the list, so it plays on while the
        // reload replaces the rows.
        showCongratulation();
        SoundManager::playSound(kClaimSound);
        refreshData();
    }
    // The base class gets the reply too, whichever request it belongs to.
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void TournamentClaimBoxPopup::readInbox(const Json& rewards) {
    // Goes by the length of the array as sent, not by the number of rows built from it.
    _noReward->setVisible(rewards.Empty());
    // One layout for the whole inbox, however many rewards the server sends.
    const engine::ui::ListView::LayoutBatch batch(getList());
    for (const Json& entry : rewards.GetArray()) {
        if (!entry.IsObject()) {
            continue;
        }
        // Stored even when no row follows, so that a position in _rewards does not depend on which
        // rewards are listed. 0 is the fallback for a member that is not there.
        _rewards.push_back({ParserHelper::tryGetValueByKey<long long>(entry, "Id", 0),
                            ParserHelper::tryGetValueByKey<int>(entry, "Gold", 0),
                            ParserHelper::tryGetValueByKey<int>(entry, "Gem", 0),
                            ParserHelper::tryGetValueByKey<int>(entry, "Type", 0)});
        // A reward of a type without a title picture stays unlisted.
        if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                titleFrame(_rewards.back().type))) {
            // The index is that of the reward just stored. If the second of three rewards has no
            // title picture, the two buttons carry the tags 0 and 2 but stand at 0 and 1 in
            // _pickButtons.
            addRow(_rewards.size() - 1);
        }
    }
}

void TournamentClaimBoxPopup::addRow(size_t index) {
    const Reward& reward = _rewards[index];
    auto* row = engine::ui::Layout::create();
    auto* field = engine::Sprite::createWithSpriteFrameName(kTournamentClaimBoxRowFrame);
    auto* title = engine::Sprite::createWithSpriteFrameName(titleFrame(reward.type));
    auto* pick = engine::ui::Button::create(kPickFrame, "", "", engine::ui::TextureResType::PLIST);
    // Without one of these parts the row is left out, while its reward stays in _rewards.
    if (!row || !field || !title || !pick) {
        return;
    }
    const engine::Size size = field->getContentSize();
    // The row takes the field's full size although the field is drawn at 0.8, and the difference
    // separates the rows: a field 100 high is drawn 80 high, with 10 free above and below.
    row->setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);
    field->setScale(kRowScale);
    field->setPosition(centre);
    row->addChild(field);
    // Anchored at the right edge, so titles of different widths end at the same place, 180 right
    // of the centre.
    title->setAnchorPoint(Vec2(1, 0.5f));
    title->setPosition(centre + kTitleAt);
    row->addChild(title);
    addAmount(row, kGoldPlateFrame, centre + kGoldAt, reward.gold);
    addAmount(row, kGemPlateFrame, centre + kGemAt, reward.gems);
    pick->setTag(static_cast<int>(index));
    pick->setPosition(centre + kPickAt);
    // Captures the position by value and not the reward, since a reference into _rewards would not
    // survive a reload.
    pick->addTouchEventListener(
        PopupParts::onTouchEnded([this, index] { rewardsCallback(index); }));
    row->addChild(pick);
    getList()->pushBackCustomItem(row);
    _pickButtons.push_back(pick);
}

// Without its picture there is no congratulation at all, particles included; the caller still
// plays the sound and reloads.
void TournamentClaimBoxPopup::showCongratulation() {
    auto* congrats = engine::Sprite::createWithSpriteFrameName(kCongratsFrame);
    if (!congrats) {
        return;
    }
    engine::Sprite* background = getBackground();
    const engine::Size size = background->getContentSize();
    congrats->setName(kCongratsName);
    congrats->setPosition(Vec2(size.width / 2, size.height / 2));
    congrats->setScale(kCongratsStartScale);
    background->addChild(congrats, kCongratsZOrder);
    if (auto* particles = engine::ParticleSystem::create(kCongratsParticles)) {
        particles->setName(kCongratsParticlesName);
        particles->setScale(kCongratsParticlesScale);
        particles->setPosition(congrats->getPosition());
        // The particles remove themselves when they run out, as nothing here keeps a pointer to
        // them.
        particles->setAutoRemoveOnFinish(true);
        // One order below the picture, so the particles play behind it.
        background->addChild(particles, kCongratsZOrder - 1);
    }
    // Grows for 0.2 seconds, stays for 1 and shrinks for 0.2, about 1.4 seconds together. The
    // removal must be the last step, as it takes away the node that runs the sequence.
    congrats->runAction(engine::Sequence::create(
        engine::EaseExponentialInOut::create(engine::ScaleTo::create(kCongratsGrowSeconds, 1)),
        engine::DelayTime::create(kCongratsStaySeconds),
        engine::ScaleTo::create(kCongratsGrowSeconds, 0), engine::RemoveSelf::create()));
}

}  // namespace Galdora
