/*
 * Shows the player's rooster and an opponent face to face before a fight, and starts that fight
 * through the server. An arena screen asks the server for an opponent; the other game types need
 * one already held by RoosterSystem when the screen is made. Showing the opponent starts a chain:
 * skeleton and panel, then the versus sign, then the flash with its particles. The fight button
 * leads through checks and a possible warning to the begin request, whose reply opens the fight
 * scene. Both roosters' records live in RoosterSystem and are fetched from there anew in each
 * step.
 */
#include "game/fight/arena/pvp.h"

#include <array>
#include <stdexcept>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/layout_panel.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_parts.h"
#include "game/fight/arena/update_to_fight_popup.h"
#include "game/roosters/drawing/house_skeleton.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_system.h"

namespace Galdora {

namespace {

using engine::Vec2;

constexpr const char* kPvpSheet = "Pvp";
constexpr const char* kPvpFightFrame = "BUTTONS_Fight.png";
constexpr const char* kFindFrame = "BUTTONS_Blue.png";
constexpr const char* kEnergyFrame = "CA_Energy.png";
constexpr const char* kPvpGoldFrame = "CA_Gold.png";
constexpr const char* kPvpPanelFrame = "PVP_StateHolder.png";
constexpr const char* kNightFrame = "PVP_RoosterNight.jpg";
constexpr const char* kPvpVersusFrame = "PVP_Versus.png";
constexpr const char* kPvpFlashFrame = "PVP_Flash.png";

constexpr const char* kPvpFightKey = "FIGHT";
constexpr const char* kFindKey = "FINDNEW";
constexpr const char* kPvpLevelKey = "lvl";
constexpr const char* kAlertKey = "PVP_ALERT";
constexpr const char* kTutorialKey = "TUT_KNOW_FIRST_OPPONENT";
constexpr const char* kBeginUnreadableKey = "FIGHT_BEGIN_FAILED";

constexpr const char* kFindSound = "NewUI/NU_ChangeOpponentSFX";
constexpr const char* kStartSound = "NewUI/NU_StartWar";
constexpr const char* kMusic = "music/NU_MainMenu.mp3";

const engine::Size kFightPanelSize(100, 100);
constexpr float kPvpSlideSeconds = 0.4f;
constexpr float kPvpIconScale = 0.64f;
constexpr float kButtonFontSize = 14;
constexpr float kPvpCostFontSize = 10;
const Vec2 kFightButtonPosition(50, 64);
const Vec2 kFindButtonPosition(50, 22);
constexpr float kCostIconLeft = 14;
constexpr float kPanelFontSize = 10;
constexpr float kPanelsGap = 4;
// The roosters stand this share of the visible width to either side of the house's middle: at a
// width of 480, the player at -144 and the opponent at +144.
constexpr float kRoosterLeftShare = 0.3f;
constexpr float kRoosterY = 120;
constexpr float kBounceSeconds = 0.4f;
constexpr float kPlayerPanelZ = 5;
constexpr float kVersusRise = 20;
constexpr float kVersusStartScale = 10;
constexpr float kPvpFlashScale = 4;
constexpr const char* kVersusParticlesFile = "particles/vs_particle_texture2.plist";
constexpr float kVersusParticlesScale = 0.5f;
constexpr float kVersusParticlesRateShare = 0.6f;

const engine::Color3B kPvpOrange(250, 120, 8);
const engine::Color3B kBoostGreen(83, 186, 68);
const engine::Color3B kStandGreen(0, 255, 0);
const engine::Color3B kStandRed(255, 0, 0);

// The stats of a panel's two-by-two grid, at shares of the panel's size: HP alone, the other
// three with their boost to their right.
struct StatCell {
    // Also the child name of the label, by which fillPanel finds it again; the boost label adds
    // "_boost" to it.
    const char* name;
    RoosterStat stat;
    Vec2 share;
};
constexpr std::array<StatCell, 4> kStatCells = {{
    {"hp", RoosterStat::HP, Vec2(0.2f, 0.45f)},
    {"charisma", RoosterStat::Charisma, Vec2(0.6f, 0.45f)},
    {"strength", RoosterStat::Strength, Vec2(0.2f, 0.18f)},
    {"agility", RoosterStat::Agility, Vec2(0.6f, 0.18f)},
}};
// Added to the cell's horizontal share: strength at 0.2 has its boost at 0.37, agility at 0.6 has
// it at 0.77.
constexpr float kBoostShare = 0.17f;
const Vec2 kPvpNameShare(0.5f, 0.78f);
const Vec2 kLevelKeyShare(0.4f, 0.78f);
const Vec2 kLevelShare(0.6f, 0.78f);

// In the coordinates of the screen, so callers that place a child of this layer subtract the
// layer's own position.
engine::Vec2 visibleCentre() {
    const auto* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    return director->getVisibleOrigin() + Vec2(size.width / 2, size.height / 2);
}

// The object of a reply's "data" that carries the fight: its member "Data" when it has one,
// else "data" itself. Null when the reply has no "data" object.
const rapidjson::Value* fightData(const rapidjson::Value& reply) {
    if (!reply.IsObject() || !reply.HasMember("data") || !reply["data"].IsObject()) {
        return nullptr;
    }
    const rapidjson::Value& data = reply["data"];
    // A "Data" member that is not an object gives null; there is no falling back to the outer
    // object in that case.
    if (data.HasMember("Data")) {
        return data["Data"].IsObject() ? &data["Data"] : nullptr;
    }
    return &data;
}

// The name is what setLabel later searches for, so it must be unique within the panel. Returns
// null, with nothing added, when the label can't be made.
gdLabel* pvpAddLabel(engine::Node* parent, const std::string& text, const char* name,
                     const Vec2& position) {
    gdLabel* label = gdLabel::create(text, kPanelFontSize, LabelStyle::FirstOutlineShadow);
    if (label) {
        label->setName(name);
        label->setPosition(position);
        parent->addChild(label);
    }
    return label;
}

void setLabel(engine::Node* panel, const std::string& name, const std::string& text) {
    // The cast of a missing child gives null, so a label that could not be created is simply
    // passed over.
    if (auto* label = dynamic_cast<gdLabel*>(panel->getChildByName(name))) {
        label->setString(text);
    }
}

}  // namespace

// Null when the screen refuses to start, for example with the access setting off or without a
// current rooster.
engine::Scene* Pvp::createScene(GameType gameType, const Vec2& roosterPosition, int fightParam) {
    Pvp* screen = create(gameType, roosterPosition, fightParam);
    engine::Scene* scene = screen ? engine::Scene::create() : nullptr;
    if (scene) {
        scene->addChild(screen);
    }
    return scene;
}

Pvp* Pvp::create(GameType gameType, const Vec2& roosterPosition, int fightParam) {
    return engine::createRef(new Pvp(), [&](Pvp* screen) {
        return screen->init(gameType, roosterPosition, fightParam);
    });
}

// A start point outside the view, measured from the house's middle: at a visible width of 480 it
// is -240 - 100 = -340, 100 points past the left edge.
Vec2 Pvp::getRoosterPosition() {
    return Vec2(-engine::Director::getInstance()->getVisibleSize().width / 2 - 100, kRoosterY);
}

// Builds from back to front: house, panels, then the player's rooster. The steps depend on each
// other: the panels must exist before they are filled and opened, and the holder before setRooster
// puts a skeleton in it.
bool Pvp::init(GameType gameType, const Vec2& roosterPosition, int fightParam) {
    if (!GameConfigs::getInstance()->getConfig(kAccessConfig).asBool() || !LayerExtension::init()) {
        return false;
    }
    _gameType = gameType;
    _roosterPosition = roosterPosition;
    _fightParam = fightParam;
    RoosterSystem* roosters = RoosterSystem::getInstance();
    RoosterData* rooster = roosters->getCurrentRoosterData();
    const bool arena = gameType == GameType::Arena;
    // An arena screen may start without an opponent because it fetches one at the end of init; for
    // the other types a missing one ends the screen here.
    if (!rooster || (!arena && !roosters->getOpponentRoosterData())) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    // Comes before the buttons and panels are built, as they look their pictures up by frame name.
    PopupParts::loadSheets({kPvpSheet});

    const bool snow = GameConfigs::getInstance()->getConfig(kSnowConfig).asBool();
    _homeSkeleton = HouseSkeleton::create(snow);
    if (!_homeSkeleton) {
        return false;
    }
    _homeSkeleton->setPosition(visibleCentre() - getPosition());
    addChild(_homeSkeleton);

    if (!createFightPanel() || !createRoosterPanels()) {
        return false;
    }

    _homeSkeleton->setAnimation(0, HouseSkeleton::introAnimation(rooster->getRace()), false);
    // Advances the intro at once by a fixed time, so that the animation does not start from its
    // first moment.
    _homeSkeleton->update(HouseSkeleton::kIntroSkip);

    _roosterHolder = engine::Node::create();
    _roosterHolder->setPosition(backgroundPoint(_roosterPosition));
    // As a child of the house, the holder uses house coordinates, hence backgroundPoint. Order 2
    // puts the roosters above the night layer at 1 and below the flash at 3.
    _homeSkeleton->addChild(_roosterHolder, 2);
    setRooster();
    updateRoosterDetails();

    // The holder moves, not the skeleton, so a skeleton replaced by setRooster during the move
    // still arrives at the right place.
    _roosterHolder->runAction(engine::EaseBounceOut::create(engine::MoveTo::create(
        kBounceSeconds, backgroundPoint(Vec2(-kRoosterLeftShare * visible.width, kRoosterY)))));
    _playerPanel->openThis(true);
    _opponentPanel->openThis(true);

    // In the arena the fight panel stays closed until the search is answered, by onOpponentFound
    // or sendRequestFailed. Otherwise the opponent is known, and everything is shown at once.
    if (arena) {
        fetchFindOpponent();
    } else {
        _fightButton->setVisible(true);
        _fightPanel->openThis(true);
        addNightLayer();
        showOpponent();
    }
    return true;
}

// Creates the panel closed, with the fight button hidden in it; init and the reply handlers decide
// when each appears. False when the panel or one of the buttons can't be made.
bool Pvp::createFightPanel() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    _fightPanel =
        LayoutPanel::create(0, kFightPanelSize, Vec2(visible.width / 2, visible.height / 2),
                            nullptr, nullptr, POPUP_CLOSE_BOTTOM, kPvpSlideSeconds, false, 0);
    _fightButton =
        engine::ui::Button::create(kPvpFightFrame, {}, {}, engine::ui::TextureResType::PLIST);
    if (!_fightPanel || !_fightButton) {
        return false;
    }
    _fightPanel->setName(kFightPanelName);
    addChild(_fightPanel, kPlayerPanelZ);

    // A missing icon or label leaves the button without its cost display but still usable. The
    // icon stands at x 14 and the number at 14 * 2.5 = 35, both on the button's lower edge.
    const auto addCost = [](engine::ui::Button* button, const char* icon, int cost) {
        auto* sprite = engine::Sprite::createWithSpriteFrameName(icon);
        if (!sprite) {
            return;
        }
        sprite->setScale(kPvpIconScale);
        sprite->setPosition(Vec2(kCostIconLeft, 0));
        button->addChild(sprite);
        if (gdLabel* label =
                gdLabel::create(std::to_string(cost), kPvpCostFontSize, LabelStyle::FirstOutline)) {
            label->setPosition(Vec2(kCostIconLeft * 2.5f, 0));
            button->addChild(label);
        }
    };
    const auto addTitle = [](engine::ui::Button* button, const char* key) {
        if (gdLabel* title = gdLabel::createByKey(key, kButtonFontSize, LabelStyle::FirstOutline)) {
            const engine::Size size = button->getContentSize();
            title->setPosition(Vec2(size.width / 2, size.height * 0.6f));
            button->addChild(title);
        }
    };

    _fightButton->setName(kFightButtonName);
    _fightButton->setPosition(kFightButtonPosition);
    // Stays hidden until there is an opponent. The panel can open before that, when the arena's
    // first search fails.
    _fightButton->setVisible(false);
    addTitle(_fightButton, kPvpFightKey);
    addCost(_fightButton, kEnergyFrame,
            GameOptions::getInstance()->getAPCostForGameType(static_cast<int>(_gameType)));
    _fightButton->addTouchEventListener(PopupParts::onTouchEnded([this] { onFightButton(); }));
    _fightPanel->addChildToLayout(_fightButton);

    // Only the arena can swap its opponent, so for the other types _fightPanel holds the fight
    // button alone.
    if (_gameType == GameType::Arena) {
        auto* find =
            engine::ui::Button::create(kFindFrame, {}, {}, engine::ui::TextureResType::PLIST);
        if (!find) {
            return false;
        }
        find->setName(kFindButtonName);
        find->setPosition(kFindButtonPosition);
        addTitle(find, kFindKey);
        addCost(find, kPvpGoldFrame,
                GameConfigs::getInstance()->getConfig(kFindOpponentCostConfig).asInt());
        find->addTouchEventListener(PopupParts::onTouchEnded([this] { findNewOpponent(); }));
        _fightPanel->addChildToLayout(find);
    }
    return true;
}

// Runs the same steps for the player and then for the opponent; the sides differ in the child
// name, the edge they slide to and the mirroring of the frame.
bool Pvp::createRoosterPanels() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (const bool opponent : {false, true}) {
        auto* frame = engine::Sprite::createWithSpriteFrameName(kPvpPanelFrame);
        if (!frame) {
            return false;
        }
        const engine::Size size = frame->getContentSize();
        // Below the resources bar.
        const float top = visible.height - ServiceHooks::get().topBarBackgroundHeight();
        // With a visible height of 320, a bar of 40 and a frame 60 high, top is 280 and the
        // panel's y is 280 - 30 - 4 = 246.
        auto* panel = LayoutPanel::create(
            0, size, Vec2(0, top - size.height / 2 - kPanelsGap), nullptr, nullptr,
            opponent ? POPUP_CLOSE_RIGHT : POPUP_CLOSE_LEFT, kPvpSlideSeconds, false, 0);
        if (!panel) {
            return false;
        }
        panel->setName(opponent ? kOpponentPanelName : kPlayerPanelName);
        frame->setPosition(Vec2(size.width / 2, size.height / 2));
        // One picture serves both sides, flipped horizontally for the player. Only the frame
        // sprite is flipped, so the texts stay readable.
        if (!opponent) {
            frame->setScaleX(-1);
        }
        panel->addChildToLayout(frame);
        addChild(panel, kPlayerPanelZ);
        (opponent ? _opponentPanel : _playerPanel) = panel;
        createPanelLabels(panel);
    }
    return true;
}

// Creates the labels that change with empty texts; fillPanel writes them once a rooster is known.
// Positions are shares of the layout's size, so they follow the frame picture.
void Pvp::createPanelLabels(LayoutPanel* panel) {
    engine::Node* layout = panel->getLayout();
    const engine::Size size = layout->getContentSize();
    const auto at = [&size](const Vec2& share) {
        return Vec2(size.width * share.x, size.height * share.y);
    };
    // The name stands above the level line.
    pvpAddLabel(layout, "", "name", at(kPvpNameShare) + Vec2(0, size.height * 0.25f));
    pvpAddLabel(layout, GameHelpers::getLocalString(kPvpLevelKey), "lvl", at(kLevelKeyShare));
    if (gdLabel* level = pvpAddLabel(layout, "", "level", at(kLevelShare))) {
        level->setColor(kPvpOrange);
    }
    for (const StatCell& cell : kStatCells) {
        pvpAddLabel(layout, "", cell.name, at(cell.share));
        // HP has no boost label, and fillPanel leaves it out by the same test.
        if (cell.stat != RoosterStat::HP) {
            if (gdLabel* boost =
                    pvpAddLabel(layout, "", (std::string(cell.name) + "_boost").c_str(),
                                at(cell.share + Vec2(kBoostShare, 0)))) {
                boost->setColor(kBoostGreen);
            }
        }
    }
}

// Does nothing without a rooster, so the panel keeps the texts it had. For a rooster with strength
// 30 and training 5, the grid reads "30" and "+5".
void Pvp::fillPanel(LayoutPanel* panel, const RoosterData* rooster) {
    if (!panel || !rooster) {
        return;
    }
    engine::Node* layout = panel->getLayout();
    setLabel(layout, "name", rooster->getName());
    setLabel(layout, "level", std::to_string(rooster->getLevel()));
    for (const StatCell& cell : kStatCells) {
        setLabel(layout, cell.name, std::to_string(rooster->getRoosterStat(cell.stat)));
        if (cell.stat != RoosterStat::HP) {
            setLabel(layout, std::string(cell.name) + "_boost",
                     "+" + std::to_string(rooster->getRoosterTrainingStat(cell.stat)));
        }
    }
}

void Pvp::updateOpponentDetails() {
    fillPanel(_opponentPanel, RoosterSystem::getInstance()->getOpponentRoosterData());
}

void Pvp::updateRoosterDetails() {
    fillPanel(_playerPanel, RoosterSystem::getInstance()->getCurrentRoosterData());
}

// Turns a point whose x is counted from the house's middle into the house's own coordinates, where
// x starts at the left edge. The y is taken over as it is. It fits children of _homeSkeleton only.
Vec2 Pvp::backgroundPoint(const Vec2& point) const {
    return Vec2(HouseSkeleton::kWidth / 2 + point.x, point.y);
}

// Can be called again: the old skeleton is removed before the new one is made. The pointer may be
// null afterwards, which is why the other methods test _playerSkeleton before using it.
void Pvp::setRooster() {
    if (!_roosterHolder) {
        return;
    }
    if (_playerSkeleton) {
        _playerSkeleton->removeFromParent();
        _playerSkeleton = nullptr;
    }
    _playerSkeleton =
        RoosterSkeleton::create(RoosterSystem::getInstance()->getCurrentRoosterData());
    if (_playerSkeleton) {
        _playerSkeleton->setDirection(RoosterDirection::PlayerSide);
        _roosterHolder->addChild(_playerSkeleton);
    }
}

// Puts the current opponent of RoosterSystem on stage, replacing the previous one. Runs from init
// for a known opponent and from onOpponentFound after each successful search; without an opponent,
// the stage is left as it was.
void Pvp::showOpponent() {
    RoosterData* opponent = RoosterSystem::getInstance()->getOpponentRoosterData();
    if (!opponent || !_homeSkeleton) {
        return;
    }
    if (_opponentSkeleton) {
        // The parent's reference keeps the skeleton alive, so the member is cleared together with
        // the removal and can't dangle if the creation below fails.
        _opponentSkeleton->removeFromParent();
        _opponentSkeleton = nullptr;
    }
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    _opponentSkeleton = RoosterSkeleton::create(opponent);
    if (!_opponentSkeleton) {
        return;
    }
    _opponentSkeleton->setDirection(RoosterDirection::OpponentSide);
    _opponentSkeleton->setPosition(backgroundPoint(Vec2(kRoosterLeftShare * width, kRoosterY)));
    _opponentSkeleton->setAnimation(0, "Idle", true);
    _homeSkeleton->addChild(_opponentSkeleton, 2);
    if (_playerSkeleton) {
        _playerSkeleton->toggleStandAnimation(true, false, kStandGreen, 1, false);
    }
    updateOpponentDetails();
    // Comes last because the flash that ends the versus animation needs _opponentSkeleton.
    setVersus();
}

void Pvp::addNightLayer() {
    // Made once and then kept, so repeated calls from setFlash do not stack layers.
    if (_nightLayer || !_homeSkeleton) {
        return;
    }
    _nightLayer = engine::Sprite::createWithSpriteFrameName(kNightFrame);
    if (_nightLayer) {
        _nightLayer->setPosition(Vec2(HouseSkeleton::kWidth / 2, HouseSkeleton::kHeight / 2));
        _homeSkeleton->addChild(_nightLayer, 1);
    }
}

// The sign is created on first use and then reused, with its drop from scale 10 to 1 played again
// for each new opponent.
void Pvp::setVersus() {
    if (!_versusSprite) {
        _versusSprite = engine::Sprite::createWithSpriteFrameName(kPvpVersusFrame);
        if (!_versusSprite) {
            return;
        }
        _versusSprite->setName(kVersusName);
        _versusSprite->setPosition(visibleCentre() - getPosition() + Vec2(0, kVersusRise));
        addChild(_versusSprite, kPlayerPanelZ + 1);
    }
    // Stops a run still in progress, including its pending setFlash, so that quick successive
    // opponents do not give overlapping animations.
    _versusSprite->stopAllActions();
    _versusSprite->setScale(kVersusStartScale);
    _versusSprite->runAction(engine::Sequence::create(
        engine::EaseBounceOut::create(engine::ScaleTo::create(kBounceSeconds, 1)),
        engine::CallFunc::create([this] { setFlash(); })));
}

void Pvp::setFlash() {
    if (!_opponentSkeleton || !_homeSkeleton) {
        return;
    }
    // The arena's night falls with the first flash; the other types already have it from init.
    if (_gameType == GameType::Arena) {
        addNightLayer();
    }
    if (auto* flash = engine::Sprite::createWithSpriteFrameName(kPvpFlashFrame)) {
        flash->setScale(kPvpFlashScale);
        flash->setPosition(Vec2(HouseSkeleton::kWidth / 2, HouseSkeleton::kHeight / 2));
        // The flash fades for 0.4 s and then removes itself, so no member has to track it.
        flash->runAction(engine::Sequence::create(engine::FadeOut::create(kBounceSeconds),
                                                  engine::RemoveSelf::create()));
        _homeSkeleton->addChild(flash, 3);
    }
    if (_playerSkeleton) {
        _playerSkeleton->toggleStandAnimation(true, false, kStandGreen, 1, false);
    }
    // From here both roosters are marked: the player's in green, the opponent's in red.
    _opponentSkeleton->toggleStandAnimation(true, false, kStandRed, 1, true);
    addVersusParticles();
}

void Pvp::addVersusParticles() {
    if (!_versusSprite) {
        return;
    }
    // A second flash (the versus shown again) replaces the effect instead of piling it up.
    if (engine::Node* old = getChildByName(kVersusParticlesName)) {
        old->removeFromParent();
    }
    engine::ParticleSystem* particles = engine::ParticleSystem::create(kVersusParticlesFile);
    if (!particles) {
        return;
    }
    particles->setName(kVersusParticlesName);
    particles->setScale(kVersusParticlesScale);
    // Scales the rate read from the effect's file: 50 a second would become 30.
    particles->setEmissionRate(particles->getEmissionRate() * kVersusParticlesRateShare);
    particles->setPosition(_versusSprite->getPosition());
    // One below the versus sign, which stands at 6, so the particles appear behind it.
    addChild(particles, _versusSprite->getLocalZOrder() - 1);
}

void Pvp::setForLastPvpTutorial() {
    ScreenOpeners::get().tutorialPanel(this, kTutorialKey);
}

// Entering again puts the player's skeleton back to its resting state inside the holder. On a
// first entry into the arena there is no opponent yet, so the stand is switched off.
void Pvp::onEnter() {
    LayerExtension::onEnter();
    ScreenOpeners::get().topBar(this, true, false, true);
    if (_playerSkeleton) {
        _playerSkeleton->setPosition(Vec2::ZERO);
        _playerSkeleton->setDirection(RoosterDirection::PlayerSide);
        _playerSkeleton->toggleStandAnimation(_opponentSkeleton != nullptr, false, kStandGreen, 1,
                                              false);
        if (_gameType != GameType::Arena) {
            _playerSkeleton->setAnimation(0, "Idle", true);
        }
    }
    SoundManager::playMusic(kMusic);
}

void Pvp::onExit() {
    // The warning's buttons capture this screen, so a warning still open is taken down before the
    // screen goes.
    if (auto* alert = dynamic_cast<LayerExtension*>(getChildByName(kAlertName))) {
        alert->pop();
    }
    LayerExtension::onExit();
}

// Sends the search without a look at the player's gold. That check belongs to findNewOpponent,
// while init calls this directly for the first opponent.
void Pvp::fetchFindOpponent() {
    const RoosterData* rooster = RoosterSystem::getInstance()->getCurrentRoosterData();
    if (!rooster) {
        return;
    }
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("RoosterID", static_cast<int64_t>(rooster->getId()), allocator);
    // The flag travels as the text "true", not as a JSON boolean.
    body.AddMember("IsRefresh", "true", allocator);
    sendRequest(kFindOpponentApi, body, true);
}

// Compares the gold held locally with the price and takes nothing yet; onOpponentFound does that
// once an opponent has arrived. At a price of 100, a player with 99 gets no request and no sound,
// one with 100 gets both.
void Pvp::findNewOpponent() {
    const int cost = GameConfigs::getInstance()->getConfig(kFindOpponentCostConfig).asInt();
    if (UserSystem::getInstance()->getCurrency(Currency::Gold) < cost) {
        return;
    }
    SoundManager::playSound(kFindSound);
    fetchFindOpponent();
}

void Pvp::onFightButton() {
    RoosterSystem* roosters = RoosterSystem::getInstance();
    const RoosterData* rooster = roosters->getCurrentRoosterData();
    const RoosterData* opponent = roosters->getOpponentRoosterData();
    // The skeleton is tested as well as the record, so a fight can't start against an opponent
    // that is not on the screen.
    if (!_opponentSkeleton || !rooster || !opponent) {
        return;
    }
    // When the opponent's items do not pass the check, the update popup takes the place of the
    // fight.
    if (!roosters->isValidItems(opponent)) {
        pushPopup(UpdateToFightPopup::create());
        return;
    }
    if (!_playerSkeleton) {
        setRooster();
    }
    // The warning comes at most once per screen: after a refusal, the next press of the fight
    // button goes straight to the request, even against another opponent.
    if (rooster->compareRooster(*opponent) && !_alertShown) {
        _alertShown = true;
        MessageBoxPopup* box = MessageBoxPopup::create(
            "", GameHelpers::getLocalString(kAlertKey),
            [this](engine::Ref*) {
                // The box is looked up by name at the time of the press instead of being captured,
                // so one that is already gone is just skipped.
                if (auto* alert = dynamic_cast<LayerExtension*>(getChildByName(kAlertName))) {
                    alert->popThis();
                }
                initiateFight();
            },
            [this](engine::Ref*) {
                if (auto* alert = dynamic_cast<LayerExtension*>(getChildByName(kAlertName))) {
                    alert->popThis();
                }
            },
            ButtonType::Positive, ButtonType::Negative, nullptr, LabelStyle::FirstOutlineShadow);
        if (box) {
            box->setName(kAlertName);
            pushPopup(box);
        }
        return;
    }
    initiateFight();
}

// Reached directly from the fight button or from the warning's positive button. The records are
// read and tested again because time may have passed while the warning was open.
void Pvp::initiateFight() {
    RoosterSystem* roosters = RoosterSystem::getInstance();
    const RoosterData* rooster = roosters->getCurrentRoosterData();
    const RoosterData* opponent = roosters->getOpponentRoosterData();
    if (!rooster || !opponent) {
        return;
    }
    SoundManager::playSound(kStartSound);
    rapidjson::Document body(rapidjson::kObjectType);
    auto& allocator = body.GetAllocator();
    body.AddMember("AggressiveRoosterId", static_cast<int64_t>(rooster->getId()), allocator);
    body.AddMember("OpponentRoosterId", static_cast<int64_t>(opponent->getId()), allocator);
    body.AddMember("FightType", static_cast<int>(_gameType), allocator);
    const bool revenge = _gameType == GameType::Revenge;
    // StringRef stores the pointer without copying the text, which works because both literals
    // outlive the request body.
    body.AddMember("isRevenge", rapidjson::StringRef(revenge ? "true" : "false"), allocator);
    // The meaning of _fightParam depends on the game type: the earlier fight's id for a revenge,
    // the tournament's id for a tournament. For other types it is not sent.
    if (revenge) {
        body.AddMember("fightId", _fightParam, allocator);
    }
    const bool tournament = _gameType == GameType::Tournament;
    if (tournament) {
        body.AddMember("TournamentId", _fightParam, allocator);
    }
    rapidjson::Value items(rapidjson::kArrayType);
    for (int slot = 0; slot < kRoosterItemSlotCount; ++slot) {
        const int itemId = rooster->getAssignedItemId(static_cast<RoosterItemSlot>(slot));
        // An id of 0 marks an empty slot and is left out. With items 7, 0 and 9 in three slots,
        // the array holds two entries, each with a count of 1.
        if (itemId != 0) {
            rapidjson::Value item(rapidjson::kObjectType);
            item.AddMember("Count", 1, allocator);
            item.AddMember("ItemId", itemId, allocator);
            // RapidJSON moves the value into the array and leaves item null, so each round builds
            // a new one.
            items.PushBack(item, allocator);
        }
    }
    body.AddMember("Items", items, allocator);
    sendRequest(tournament ? kBeginTournamentApi : kBeginApi, body, true);
}

void Pvp::sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) {
    // Points into the reply, so it may be used only while the reply exists; the handlers below
    // finish with it before they return.
    const rapidjson::Value* data = fightData(reply);
    if (apiName == kFindOpponentApi) {
        LayerExtension::sendRequestSuccedded(apiName, reply);
        // A search reply without usable data changes nothing on the screen, whereas a begin reply
        // without it shows an error.
        if (data) {
            onOpponentFound(*data);
        }
        return;
    }
    if (apiName == kBeginApi || apiName == kBeginTournamentApi) {
        LayerExtension::sendRequestSuccedded(apiName, reply);
        if (data) {
            onFightBegun(*data);
        } else {
            CoreHooks::get().showError(GameHelpers::getLocalString(kBeginUnreadableKey));
        }
        return;
    }
    LayerExtension::sendRequestSuccedded(apiName, reply);
}

void Pvp::onOpponentFound(const rapidjson::Value& data) {
    // The record is read first, so a reply that can't be read costs no gold and leaves the
    // opponent on show in place.
    if (!RoosterSystem::getInstance()->initOpponentRoostersData(data)) {
        return;
    }
    // Every opponent found is charged here, the arena's automatic first one included.
    UserSystem::getInstance()->decreaseCurrency(
        GameConfigs::getInstance()->getConfig(kFindOpponentCostConfig).asInt(), Currency::Gold);
    _fightButton->setVisible(true);
    _fightPanel->openThis(true);
    showOpponent();
}

// Opens the fight only when the id and both roosters are known. Each failure ends in the same
// error message and leaves this screen open.
void Pvp::onFightBegun(const rapidjson::Value& data) {
    RoosterSystem* roosters = RoosterSystem::getInstance();
    RoosterData* rooster = roosters->getCurrentRoosterData();
    const std::optional<long long> fightId =
        ParserHelper::tryGetValueByKey<long long>(data, "fightId");
    if (!rooster || !fightId) {
        CoreHooks::get().showError(GameHelpers::getLocalString(kBeginUnreadableKey));
        return;
    }
    engine::KeyValueStore::getInstance()->setBoolForKey(kReplayKey, false);
    // The fight's records when the reply gives them, else the ones this screen shows.
    const bool playerRead = ParserHelper::memberValid(data, "rooster")
                                ? roosters->initPlayerRoostersData(data["rooster"])
                                : roosters->initPlayerRoostersData(rooster);
    // A reply without "opponentRooster" counts as read, as RoosterSystem still holds the opponent
    // shown here. One that is present but unreadable stops the start.
    const bool opponentRead = !ParserHelper::memberValid(data, "opponentRooster") ||
                              roosters->initOpponentRoostersData(data["opponentRooster"]);
    if (!playerRead || !opponentRead) {
        CoreHooks::get().showError(GameHelpers::getLocalString(kBeginUnreadableKey));
        return;
    }
    ScreenOpeners::get().fightScene(_gameType, *fightId);
}

void Pvp::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                            const rapidjson::Value& reply) {
    // True for a first search that failed: the panel opens without the fight button, so that the
    // player can reach the find button and try again. After a later failure the panel is already
    // open and the old opponent stays available.
    if (apiName == kFindOpponentApi && _fightPanel->getPopupStatus() == POPUP_STATUS_CLOSED) {
        _fightButton->setVisible(false);
        _fightPanel->openThis(true);
    }
    LayerExtension::sendRequestFailed(apiName, cause, reply);
}

// Routes the ordinary way of closing through the leaving animation; pop is called only at its end.
void Pvp::popThis() {
    backFromPvp();
}

void Pvp::backFromPvp() {
    // A second request to leave during the animation is ignored; otherwise the moves would start
    // again and pop would run twice.
    if (_leaving) {
        return;
    }
    _leaving = true;
    _fightPanel->closeThis(true);
    _playerPanel->closeThis(true);
    _opponentPanel->closeThis(true);
    _homeSkeleton->runAction(engine::FadeOut::create(kBounceSeconds));
    if (_versusSprite) {
        _versusSprite->runAction(engine::ScaleTo::create(kBounceSeconds, 0));
    }
    // The rooster returns to where it came from, and its 0.4 s move times the exit: panels, house
    // and versus sign take equally long, so pop comes when they are done.
    _roosterHolder->runAction(
        engine::Sequence::create(engine::EaseBounceOut::create(engine::MoveTo::create(
                                     kBounceSeconds, backgroundPoint(_roosterPosition))),
                                 engine::CallFunc::create([this] { pop(); })));
}

}  // namespace Galdora
