#pragma once

#include <string>

#include "engine/scene/node.h"

namespace engine {

// A particle emitter described by a property-list file ("maxParticles", "particleLifespan",
// "duration", "textureFileName", "sourcePositionVariancex" / "y"). The stand-in draws no
// particles: it keeps the emitter's settings, which game code reads and changes, runs its
// duration and takes its emission area as its size (centred on its position), so a snapshot
// shows where the effect stands.
class ParticleSystem : public Node {
  public:
    // Emits for ever.
    static constexpr float kDurationInfinity = -1;

    // Null when the file is missing or is not a particle description.
    static ParticleSystem* create(const std::string& plistFile);

    const std::string& getFileName() const { return _fileName; }
    const std::string& getTextureFileName() const { return _textureFileName; }
    int getTotalParticles() const { return _totalParticles; }
    float getLife() const { return _life; }
    float getDuration() const { return _duration; }
    // Particles per second: the file's particles over their life, unless set.
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float rate) { _emissionRate = rate < 0 ? 0 : rate; }

    bool isActive() const { return _active; }
    void stopSystem();
    // Emits again and restarts a finite duration.
    void resetSystem();
    // A finite emitter leaves its parent when its duration has run out.
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    void onEnter() override;

    const char* getTypeName() const override { return "ParticleSystem"; }
    void describe(PropertyList& properties) const override;

  private:
    bool initWithFile(const std::string& plistFile);
    void startDuration();

    std::string _fileName;
    std::string _textureFileName;
    int _totalParticles = 0;
    float _life = 0;
    float _duration = kDurationInfinity;
    float _emissionRate = 0;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    bool _durationStarted = false;
};

}  // namespace engine
