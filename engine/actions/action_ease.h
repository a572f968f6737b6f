#pragma once

#include "engine/actions/action.h"
#include "engine/actions/tween.h"
#include "engine/base/ref_ptr.h"

namespace engine {

// The curves an ActionEase can apply; the formulas are in engine/actions/tween.h.
enum class EaseCurve {
    In,
    Out,
    InOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};

// The polynomial curves take a rate, the elastic ones a period.
constexpr bool easeTakesRate(EaseCurve curve) {
    return curve == EaseCurve::In || curve == EaseCurve::Out || curve == EaseCurve::InOut;
}
constexpr bool easeTakesPeriod(EaseCurve curve) {
    return curve == EaseCurve::ElasticIn || curve == EaseCurve::ElasticOut ||
           curve == EaseCurve::ElasticInOut;
}

// The curve that undoes a curve run backwards: in and out swap, in-out curves are symmetric.
constexpr EaseCurve reversedEaseCurve(EaseCurve curve) {
    switch (curve) {
        case EaseCurve::In:
            return EaseCurve::Out;
        case EaseCurve::Out:
            return EaseCurve::In;
        case EaseCurve::ExponentialIn:
            return EaseCurve::ExponentialOut;
        case EaseCurve::ExponentialOut:
            return EaseCurve::ExponentialIn;
        case EaseCurve::SineIn:
            return EaseCurve::SineOut;
        case EaseCurve::SineOut:
            return EaseCurve::SineIn;
        case EaseCurve::BackIn:
            return EaseCurve::BackOut;
        case EaseCurve::BackOut:
            return EaseCurve::BackIn;
        case EaseCurve::BounceIn:
            return EaseCurve::BounceOut;
        case EaseCurve::BounceOut:
            return EaseCurve::BounceIn;
        case EaseCurve::ElasticIn:
            return EaseCurve::ElasticOut;
        case EaseCurve::ElasticOut:
            return EaseCurve::ElasticIn;
        default:
            return curve;
    }
}

// Eased progress at t; `parameter` is the rate or the period for the curves that take one.
float applyEaseCurve(EaseCurve curve, float t, float parameter);

// Runs an inner action with its progress passed through an easing curve. Same duration as the
// inner action; the inner action ends exactly on its end state.
class ActionEase : public ActionInterval {
  public:
    ActionInterval* getInnerAction() const { return _inner.get(); }
    EaseCurve getCurve() const { return _curve; }
    float getParameter() const { return _parameter; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    bool initWithAction(ActionInterval* action, EaseCurve curve, float parameter);

    RefPtr<ActionInterval> _inner;
    EaseCurve _curve = EaseCurve::In;
    float _parameter = 0;
};

// One easing action type per curve: EaseSineOut::create(action), EaseIn::create(action, rate),
// EaseElasticOut::create(action[, period]). Null for a null action or a rate or period <= 0.
template <EaseCurve Curve>
class Ease final : public ActionEase {
  public:
    static Ease* create(ActionInterval* action) requires(!easeTakesRate(Curve)) {
        return make(action, easeTakesPeriod(Curve) ? tween::DEFAULT_ELASTIC_PERIOD : 0);
    }
    static Ease* create(ActionInterval* action,
                        float parameter) requires(easeTakesRate(Curve) || easeTakesPeriod(Curve)) {
        return parameter > 0 ? make(action, parameter) : nullptr;
    }

    Ease* clone() const override { return make(_inner->clone(), _parameter); }
    // The reversed inner action under the reversed curve, or null when the inner action has
    // no reverse.
    ActionEase* reverse() const override {
        return Ease<reversedEaseCurve(Curve)>::make(_inner->reverse(), _parameter);
    }

  private:
    template <EaseCurve>
    friend class Ease;

    static Ease* make(ActionInterval* action, float parameter) {
        return createRef(new Ease(),
                         [&](Ease* e) { return e->initWithAction(action, Curve, parameter); });
    }
};

using EaseIn = Ease<EaseCurve::In>;
using EaseOut = Ease<EaseCurve::Out>;
using EaseInOut = Ease<EaseCurve::InOut>;
using EaseExponentialIn = Ease<EaseCurve::ExponentialIn>;
using EaseExponentialOut = Ease<EaseCurve::ExponentialOut>;
using EaseExponentialInOut = Ease<EaseCurve::ExponentialInOut>;
using EaseSineIn = Ease<EaseCurve::SineIn>;
using EaseSineOut = Ease<EaseCurve::SineOut>;
using EaseSineInOut = Ease<EaseCurve::SineInOut>;
using EaseBackIn = Ease<EaseCurve::BackIn>;
using EaseBackOut = Ease<EaseCurve::BackOut>;
using EaseBackInOut = Ease<EaseCurve::BackInOut>;
using EaseBounceIn = Ease<EaseCurve::BounceIn>;
using EaseBounceOut = Ease<EaseCurve::BounceOut>;
using EaseBounceInOut = Ease<EaseCurve::BounceInOut>;
using EaseElasticIn = Ease<EaseCurve::ElasticIn>;
using EaseElasticOut = Ease<EaseCurve::ElasticOut>;
using EaseElasticInOut = Ease<EaseCurve::ElasticInOut>;

}  // namespace engine
