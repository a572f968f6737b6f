/*
 * Loads an emitter's settings from a plist file into a node and runs its duration as one keyed
 * timer. The numbers are all checked before the node keeps one, and a file that fails makes
 * initWithFile return false. The first entry starts the duration, unless stopSystem or resetSystem
 * was called earlier. After that the active flag changes through those two methods and through the
 * timer when it fires.
 */
#include "engine/scene/particle_system.h"

#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

#include "engine/base/ref_ptr.h"
#include "engine/scene/describe_format.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/plist_values.h"

namespace engine {

namespace {

constexpr const char* kFinishKey = "particle_system_finish";

// A number of the dict that must be there and not be negative.
std::optional<float> requiredCount(pugi::xml_node dict, std::string_view key) {
    std::optional<float> value = plist::readNumber(plist::dictValue(dict, key));
    // Zero passes, so a lifespan of 0 still loads; initWithFile keeps it out of the division for
    // the rate.
    return value && *value >= 0 ? value : std::nullopt;
}

// An optional number: absent gives the fallback, a present one of another type fails.
std::optional<float> optionalNumber(pugi::xml_node dict, std::string_view key, float fallback) {
    pugi::xml_node value = plist::dictValue(dict, key);
    return value ? plist::readNumber(value) : fallback;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createRef(new ParticleSystem(),
                     [&plistFile](ParticleSystem* p) { return p->initWithFile(plistFile); });
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plistFile);
    pugi::xml_document document;
    if (fullPath.empty() || !document.load_file(fullPath.c_str())) {
        return false;
    }
    pugi::xml_node dict = document.child("plist").child("dict");
    const std::optional<float> total = requiredCount(dict, "maxParticles");
    const std::optional<float> life = requiredCount(dict, "particleLifespan");
    const std::optional<float> duration = optionalNumber(dict, "duration", kDurationInfinity);
    const std::optional<float> spreadX = optionalNumber(dict, "sourcePositionVariancex", 0);
    const std::optional<float> spreadY = optionalNumber(dict, "sourcePositionVariancey", 0);
    if (!total || !life || !duration || !spreadX || !spreadY) {
        return false;
    }
    pugi::xml_node texture = plist::dictValue(dict, "textureFileName");
    if (texture) {
        std::optional<std::string> name = plist::readString(texture);
        if (!name) {
            return false;
        }
        _textureFileName = *name;
    }
    _fileName = plistFile;
    _totalParticles = static_cast<int>(*total);
    _life = *life;
    // Folds negative values into the one that startDuration compares with: -5 is stored as -1,
    // while 0 stays a finite duration.
    _duration = *duration < 0 ? kDurationInfinity : *duration;
    // 100 particles living 2 seconds give 50 per second. With a life of 0 the count itself, 100,
    // becomes the rate.
    _emissionRate = _life > 0 ? static_cast<float>(_totalParticles) / _life
                              : static_cast<float>(_totalParticles);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The variance extends to both sides of the centre and its sign is dropped: 30 and -20 give a
    // size of 60 by 40.
    setContentSize(Size(2 * std::abs(*spreadX), 2 * std::abs(*spreadY)));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // The duration runs from the first entry; entering again (a screen popped back) goes on.
    if (_active && !_durationStarted) {
        startDuration();
    }
}

void ParticleSystem::stopSystem() {
    _active = false;
    // With the timer gone, auto-removal does not happen either; the node stays until a later
    // resetSystem runs a finite duration out.
    unschedule(kFinishKey);
}

void ParticleSystem::resetSystem() {
    _active = true;
    startDuration();
}

void ParticleSystem::startDuration() {
    // Drops a pending timer first, so a reset 2 seconds into a duration of 3 waits the full 3
    // again.
    unschedule(kFinishKey);
    _durationStarted = true;
    if (_duration == kDurationInfinity) {
        return;
    }
    scheduleOnce(
        [this](float) {
            // Set before the removal, which may release the last reference to this node; members
            // must not be touched after it. The auto-remove flag is read here, so it can still be
            // changed while the timer runs.
            _active = false;
            if (_autoRemoveOnFinish) {
                removeFromParent();
            }
        },
        _duration, kFinishKey);
}

void ParticleSystem::describe(PropertyList& properties) const {
    Node::describe(properties);
    properties.emplace_back("file", _fileName);
    properties.emplace_back("emissionRate", formatNumber(_emissionRate));
    if (!_active) {
        properties.emplace_back("active", "false");
    }
}

}  // namespace engine
