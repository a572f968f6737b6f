/*
 * Models an audio player as plain state. Each command first appends its text to the call list,
 * with the arguments as given, and then updates the state, so a command that changes nothing still
 * shows up in the list. The playing and paused flags of the music are never both true: play, stop,
 * pause and resume move between playing, paused and neither.
 */
#include "engine/media/audio_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/describe_format.h"

namespace engine {

namespace {
AudioEngine* gAudioEngine = nullptr;

const char* formatFlag(bool value) {
    return value ? "true" : "false";
}

float clampVolume(float volume) {
    // NaN is tested first because std::clamp would hand it back unchanged. So 1.5 gives 1, -2
    // gives 0 and NaN gives 0.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!gAudioEngine) {
        gAudioEngine = new AudioEngine();
    }
    return gAudioEngine;
}

void AudioEngine::destroyInstance() {
    // Pointers obtained earlier from getInstance dangle after this, so callers should fetch the
    // instance anew.
    delete gAudioEngine;
    gAudioEngine = nullptr;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    record("preloadBackgroundMusic(" + file + ")");
    _loaded.insert(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic(" + file + ", " + formatFlag(loop) + ")");
    _loaded.insert(file);
    _musicFile = file;
    _musicLoop = loop;
    _musicPlaying = true;
    _musicPaused = false;
}

void AudioEngine::stopBackgroundMusic() {
    record("stopBackgroundMusic()");
    _musicPlaying = false;
    _musicPaused = false;
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic()");
    // Without this test, pausing stopped music would mark it paused, and a later resume would
    // start it.
    if (_musicPlaying) {
        _musicPlaying = false;
        _musicPaused = true;
    }
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic()");
    if (_musicPaused) {
        _musicPaused = false;
        _musicPlaying = true;
    }
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume(" + formatNumber(volume) + ")");
    _musicVolume = clampVolume(volume);
}

void AudioEngine::preloadEffect(const std::string& file) {
    record("preloadEffect(" + file + ")");
    _loaded.insert(file);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    record("playEffect(" + file + ", " + formatFlag(loop) + ", " + formatNumber(pitch) + ", " +
           formatNumber(pan) + ", " + formatNumber(gain) + ")");
    _loaded.insert(file);
    // Ids keep counting up even after effects are stopped, so an old id does not come to name a
    // newer effect. Loop, pitch, pan and gain live on only in the recorded text.
    const unsigned id = _nextEffectId++;
    _playingEffects[id] = file;
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    record("stopEffect(" + std::to_string(id) + ")");
    _playingEffects.erase(id);
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects()");
    _playingEffects.clear();
}

std::string AudioEngine::getPlayingEffect(unsigned id) const {
    auto it = _playingEffects.find(id);
    return it == _playingEffects.end() ? std::string() : it->second;
}

void AudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume(" + formatNumber(volume) + ")");
    _effectsVolume = clampVolume(volume);
}

}  // namespace engine
