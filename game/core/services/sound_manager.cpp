/*
 * Plays music and effects through the engine, gated by static flags that the volume setters derive
 * from percentages. Both channels start off, so initialize has to run before unforced sounds or
 * music are heard. The remembered track name keeps playMusic from restarting a running track, so
 * the methods that pause or stop music also clear it.
 */
#include "game/core/services/sound_manager.h"

#include "engine/media/audio_engine.h"
#include "engine/storage/key_value_store.h"

namespace Galdora {

namespace {

// The comparison is strict: 10 is off, 11 is on.
constexpr int kChannelOffPercent = 10;

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

float volumeOf(int percent) {
    return static_cast<float>(percent) / 100.0f;
}

}  // namespace

void SoundManager::initialize() {
    auto* store = engine::KeyValueStore::getInstance();
    const int sound = store->getIntegerForKey("SoundPercentage", 100);
    const int music = store->getIntegerForKey("MusicPercentage", 100);
    setMusicVolume(music);
    setSoundVolume(sound);
}

void SoundManager::playMusic(const std::string& file) {
    // Set even while music is off, so that raising the volume later makes setMusicVolume call
    // resume.
    _backgroundMusicId = 1;
    if (!_musicEnabled) {
        audio()->pauseBackgroundMusic();
        _currentPlayingMusic.clear();
        return;
    }
    if (file == _currentPlayingMusic) {
        return;
    }
    audio()->playBackgroundMusic(file, true);
    _currentPlayingMusic = file;
}

void SoundManager::playSound(const std::string& name, bool force) {
    if (!_soundEnabled && !force) {
        return;
    }
    if (!force) {
        audio()->playEffect(effectFile(name), false, 1.0f, 0.0f, 1.0f);
        return;
    }
    // The effects volume is shared by the whole engine, so it is raised only around this call. At
    // 5 percent it goes from 0.05 to 1.0 and back.
    const float previous = audio()->getEffectsVolume();
    audio()->setEffectsVolume(1.0f);
    audio()->playEffect(effectFile(name), false, 1.0f, 0.0f, 1.0f);
    audio()->setEffectsVolume(previous);
}

void SoundManager::stopMusic() {
    audio()->stopBackgroundMusic();
    _currentPlayingMusic.clear();
    _backgroundMusicId = -1;
}

void SoundManager::stopEffects() {
    audio()->stopAllEffects();
}

void SoundManager::preloadMusic(const std::string& file) {
    audio()->preloadBackgroundMusic(file);
}

void SoundManager::preloadEffect(const std::string& name) {
    audio()->preloadEffect(effectFile(name));
}

void SoundManager::disableMusic() {
    _musicEnabled = false;
    if (audio()->isBackgroundMusicPlaying()) {
        audio()->pauseBackgroundMusic();
    }
    // Without this, asking for the same track after music is enabled again would count as already
    // playing and return early.
    _currentPlayingMusic.clear();
}

bool SoundManager::getMusicIsPlaying() {
    return audio()->isBackgroundMusicPlaying();
}

void SoundManager::setMusicVolume(int percent) {
    _musicVolumePercent = percent;
    if (percent > kChannelOffPercent) {
        _musicEnabled = true;
        // After stopMusic the id is -1, so moving the volume does not bring a stopped track back.
        if (_backgroundMusicId != -1) {
            audio()->resumeBackgroundMusic();
        }
    } else {
        disableMusic();
    }
    audio()->setBackgroundMusicVolume(volumeOf(percent));
}

void SoundManager::setSoundVolume(int percent) {
    _soundVolumePercent = percent;
    _soundEnabled = percent > kChannelOffPercent;
    audio()->setEffectsVolume(volumeOf(percent));
}

void SoundManager::reset() {
    // Resets only the fields, not the engine's playback. The values repeat the header's
    // initializers and must change with them.
    _backgroundMusicId = -1;
    effectExtension = ".ogg";
    sfxFolder = "sfx/";
    _soundEnabled = false;
    _musicEnabled = false;
    _soundVolumePercent = 0;
    _musicVolumePercent = 0;
    _mainMusicName = "music/map.mp3";
    _currentPlayingMusic.clear();
}

std::string SoundManager::effectFile(const std::string& name) {
    // The name "hit" gives "sfx/hit.ogg", so callers pass neither folder nor extension.
    return sfxFolder + name + effectExtension;
}

}  // namespace Galdora
