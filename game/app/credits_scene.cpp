/*
 * Rolls the credits as one label per text line, each with its own timed actions, while update
 * counts the time until the layer removes itself. The roll starts only once the enter transition
 * is over. A touch sets _elapsed and _duration to zero, so the same check in update also ends the
 * screen after the fade.
 */
#include "game/app/credits_scene.h"

#include <string>
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/storage/file_utils.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

namespace {
const engine::Color4B kCreditsDimColor(0, 0, 0, 150);
constexpr float kCreditsFontSize = 12;
// Lines start this far below the visible area and rise this much above its height.
constexpr float kStartBelowBottom = 25;
// Twice the start depth, so a line ends as far above the area as it began below: with a height of
// 320 and origin 0 it goes from -25 to 345.
constexpr float kExtraRise = 50;
}  // namespace

CreditsScene* CreditsScene::create() {
    return engine::createRef(new CreditsScene(), [](CreditsScene* c) { return c->init(); });
}

bool CreditsScene::init() {
    if (!initWithColor(kCreditsDimColor)) {
        return false;
    }
    scheduleUpdate();
    return true;
}

void CreditsScene::onEnterTransitionDidFinish() {
    LayerExtension::onEnterTransitionDidFinish();
    rollLines();
}

void CreditsScene::rollLines() {
    const std::string fileName =
        kFilePrefix + GameOptions::getInstance()->getCurrentLanguageCode() + kFileExtension;
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(fileName);
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 start(origin.x + size.width / 2, origin.y - kStartBelowBottom);
    const engine::Vec2 rise(0, size.height + kExtraRise);

    int number = 0;
    for (std::string line : GameHelpers::split(text, '\n')) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        auto* label = gdLabel::create(line, kCreditsFontSize, LabelStyle::FirstOutlineShadow);
        if (!label) {
            continue;
        }
        label->setPosition(start);
        label->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(number) * kLineDelay),
            engine::MoveBy::create(kRollSeconds, rise), engine::RemoveSelf::create()));
        addChild(label, kLabelZOrder);
    }
}

void CreditsScene::update(float dt) {
    LayerExtension::update(dt);
    // The cap keeps one long frame from using up the time: a 2 s stall counts as 0.33 s.
    _elapsed += dt < kMaxFrameTime ? dt : kMaxFrameTime;
    if (_elapsed > _duration + 1 && getParent()) {
        removeFromParent();
    }
}

bool CreditsScene::onTouchBegan(engine::Touch*, engine::Event*) {
    // _duration is zero once closing has begun, so further touches do not restart the fade. The
    // screen goes just over 1 s later, when _elapsed passes 0 + 1.
    if (_duration > 0) {
        _elapsed = 0;
        _duration = 0;
        stopAllActions();
        runAction(engine::FadeOut::create(kFadeSeconds));
        // A copy, because removing a child changes the list being walked.
        const std::vector<engine::Node*> children = getChildren();
        for (engine::Node* child : children) {
            if (dynamic_cast<gdLabel*>(child)) {
                child->removeFromParent();
            }
        }
    }
    return true;
}

}  // namespace Galdora
