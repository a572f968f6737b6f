/*
 * Bends the progress of an inner interval action. Each step derives a linear t from the outer
 * action's own elapsed time, update() maps it through the chosen curve, and the inner action
 * receives the result through its update(). The inner step() is not called here, so the outer
 * action alone decides when the run is over. Start and stop are passed on, so both actions gain
 * and lose the target together.
 */
#include "engine/actions/action_ease.h"

#include "engine/actions/tween.h"

namespace engine {

float applyEaseCurve(EaseCurve curve, float t, float parameter) {
    switch (curve) {
        case EaseCurve::In:
            return tween::easeIn(t, parameter);
        case EaseCurve::Out:
            return tween::easeOut(t, parameter);
        case EaseCurve::InOut:
            return tween::easeInOut(t, parameter);
        case EaseCurve::ExponentialIn:
            return tween::exponentialIn(t);
        case EaseCurve::ExponentialOut:
            return tween::exponentialOut(t);
        case EaseCurve::ExponentialInOut:
            return tween::exponentialInOut(t);
        case EaseCurve::SineIn:
            return tween::sineIn(t);
        case EaseCurve::SineOut:
            return tween::sineOut(t);
        case EaseCurve::SineInOut:
            return tween::sineInOut(t);
        case EaseCurve::BackIn:
            return tween::backIn(t);
        case EaseCurve::BackOut:
            return tween::backOut(t);
        case EaseCurve::BackInOut:
            return tween::backInOut(t);
        case EaseCurve::BounceIn:
            return tween::bounceIn(t);
        case EaseCurve::BounceOut:
            return tween::bounceOut(t);
        case EaseCurve::BounceInOut:
            return tween::bounceInOut(t);
        case EaseCurve::ElasticIn:
            return tween::elasticIn(t, parameter);
        case EaseCurve::ElasticOut:
            return tween::elasticOut(t, parameter);
        case EaseCurve::ElasticInOut:
            return tween::elasticInOut(t, parameter);
    }
    // Reached only by a value that matches no enumerator; the progress then stays linear.
    return t;
}

bool ActionEase::initWithAction(ActionInterval* action, EaseCurve curve, float parameter) {
    if (!action) {
        return false;
    }
    // The duration is copied once, so changing the inner action's duration later does not change
    // this one.
    initWithDuration(action->getDuration());
    _inner = action;
    _curve = curve;
    _parameter = parameter;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    _inner->update(applyEaseCurve(_curve, t, _parameter));
}

}  // namespace engine
