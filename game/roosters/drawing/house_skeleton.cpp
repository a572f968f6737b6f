/*
 * Makes the house's skeleton node in its plain or snowed-in look and names the intro animation
 * that suits a rooster's race.
 */
#include "game/roosters/drawing/house_skeleton.h"

#include "game/core/data/game_options.h"

namespace Galdora::HouseSkeleton {

namespace {

constexpr const char* kSkeleton = "Home/skeleton.json";
constexpr const char* kAtlas = "Home/skeleton.atlas";
constexpr const char* kSnowSkeleton = "Home/snow/skeleton.json";
constexpr const char* kSnowAtlas = "Home/snow/skeleton.atlas";
constexpr const char* kIntroSuffix = "_in";
constexpr int kArabicIntro = 5;
constexpr int kTurkishIntro = 6;

}  // namespace

engine::SkeletonAnimation* create(bool snow) {
    engine::SkeletonAnimation* house = engine::SkeletonAnimation::createWithJsonFile(
        snow ? kSnowSkeleton : kSkeleton, snow ? kSnowAtlas : kAtlas);
    if (house) {
        house->setContentSize(engine::Size(kWidth, kHeight));
        house->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    return house;
}

std::string introAnimation(int race) {
    // Race 1 is swapped for another number before the name is built: Arabic gives "5_in", Turkish
    // "6_in" and other languages "1_in". The language does not matter for other races, so race 3
    // gives "3_in".
    if (race == 1) {
        const Language language = GameOptions::getInstance()->getCurrentLanguage();
        race = language == Language::Arabic    ? kArabicIntro
               : language == Language::Turkish ? kTurkishIntro
                                               : 1;
    }
    return std::to_string(race) + kIntroSuffix;
}

}  // namespace Galdora::HouseSkeleton
