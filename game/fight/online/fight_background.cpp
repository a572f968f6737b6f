/*
 * Builds the animated scenery behind a fight from numbered skeleton files. create settles the
 * number through resolveNumber, then addLayers loads the skeletons, starts their loops and
 * attaches them to the parent. addLayers is static and takes the number as it is, so code that
 * calls it directly has to resolve the number first.
 */
#include "game/fight/online/fight_background.h"

#include <algorithm>
#include <string>

#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"

namespace Galdora {

namespace {

constexpr const char* kMainSkeleton = "common/Backgrounds/%d/skeleton.json";
constexpr const char* kMainAtlas = "common/Backgrounds/%d/skeleton.atlas";
constexpr const char* kFarSkeleton = "common/Backgrounds/%d/back/skeleton.json";
constexpr const char* kFarAtlas = "common/Backgrounds/%d/back/skeleton.atlas";
constexpr const char* kMainLoop = "Main Loop";
constexpr int kExtraTrack = 10;

// Number 3 with kMainSkeleton gives "common/Backgrounds/3/skeleton.json".
std::string fightBackgroundNumbered(const char* format, int number) {
    return GameHelpers::formatLocalized(format, number);
}

// The queued or set track-10 and track-0 animations each background adds to its main loop.
void addBackgroundAnimations(engine::SkeletonAnimation* background, int number) {
    // Runs after addLayers has put the main loop on track 0. An add there queues behind that loop,
    // while the sets for 6 and 7 take its place; track 10 plays alongside it. A number without a
    // case keeps just the main loop.
    switch (number) {
        case 1:
            background->addAnimation(kExtraTrack, "animation", true);
            break;
        case 2:
            background->addAnimation(0, "animation", true);
            background->addAnimation(kExtraTrack, "clouds", true);
            break;
        case 3:
            background->addAnimation(0, "1", true);
            background->addAnimation(kExtraTrack, "ship", true);
            break;
        case 4:
        case 5:
            background->setAnimation(kExtraTrack, "animation", true);
            break;
        case 6:
            background->setAnimation(0, "end", true);
            break;
        case 7:
            background->setAnimation(0, "1", true);
            break;
        default:
            break;
    }
}

}  // namespace

FightBackground* FightBackground::create(int backgroundNumber) {
    return engine::createRef(new FightBackground(), [&](FightBackground* background) {
        return background->initWithNumber(backgroundNumber);
    });
}

int FightBackground::resolveNumber(int backgroundNumber) {
    // A configured count below 1 is raised to 1, so the draw below can't get an upper bound under
    // its lower one.
    const int maximum =
        std::max(1, GameConfigs::getInstance()->getConfigQuietly(kMaxBackgroundsConfig).asInt());
    if (backgroundNumber < 1 || backgroundNumber > maximum) {
        // With a count of 7, both 0 and 9 end up here. Each call draws anew, so the result has to
        // be kept rather than resolved a second time.
        return engine::Random::uniformInt(1, maximum);
    }
    return backgroundNumber;
}

engine::SkeletonAnimation* FightBackground::addLayers(engine::Node* parent, int backgroundNumber,
                                                      const engine::Vec2& centre) {
    // Offsets the director's content scale: a factor of 2 loads the skeletons at 0.5.
    const float scale = 1.0f / engine::Director::getInstance()->getContentScaleFactor();
    auto* main = engine::SkeletonAnimation::createWithJsonFile(
        fightBackgroundNumbered(kMainSkeleton, backgroundNumber),
        fightBackgroundNumbered(kMainAtlas, backgroundNumber), scale);
    // Checked before the far layer is made, so a failure leaves the parent without new children.
    if (main == nullptr) {
        return nullptr;
    }
    if (backgroundNumber == 1 || backgroundNumber == 2 || backgroundNumber == 5) {
        // A far layer that can't be loaded is skipped, and the main skeleton still appears alone.
        if (auto* far = engine::SkeletonAnimation::createWithJsonFile(
                fightBackgroundNumbered(kFarSkeleton, backgroundNumber),
                fightBackgroundNumbered(kFarAtlas, backgroundNumber), scale)) {
            far->setPosition(centre);
            far->setAnimation(0, backgroundNumber == 1 ? "bg_shamo" : "animation", true);
            parent->addChild(far, kFarZOrder);
        }
    }
    main->setPosition(centre);
    main->setAnimation(0, kMainLoop, true);
    addBackgroundAnimations(main, backgroundNumber);
    parent->addChild(main, 0);
    return main;
}

bool FightBackground::initWithNumber(int backgroundNumber) {
    if (!engine::Node::init()) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    // Stores the number actually drawn, so getBackgroundNumber matches the layers on screen.
    _backgroundNumber = resolveNumber(backgroundNumber);
    _main = addLayers(this, _backgroundNumber, engine::Vec2(visible.width / 2, visible.height / 2));
    return _main != nullptr;
}

}  // namespace Galdora
