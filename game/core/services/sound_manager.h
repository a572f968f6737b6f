#pragma once

#include <string>

namespace Galdora {

// Background music and sound effects over the engine's audio, with the player's two volumes.
// A volume of 10 percent or less switches its channel off. Static for the whole process;
// main thread only.
class SoundManager {
  public:
    // -1 while no track was started or after stopMusic; 1 after playMusic.
    static inline int _backgroundMusicId = -1;
    // Effect files are sfxFolder + name + effectExtension.
    static inline std::string effectExtension = ".ogg";
    static inline std::string sfxFolder = "sfx/";
    static inline bool _soundEnabled = false;
    static inline bool _musicEnabled = false;
    static inline int _soundVolumePercent = 0;
    static inline int _musicVolumePercent = 0;
    // The town map's track.
    static inline std::string _mainMusicName = "music/map.mp3";
    // The track last started; empty when none plays.
    static inline std::string _currentPlayingMusic;

    // Applies the stored "SoundPercentage" and "MusicPercentage" (100 when absent).
    static void initialize();
    // Loops the track; the track already playing is not restarted. With music off the engine's
    // music is paused and the track is not remembered.
    static void playMusic(const std::string& file);
    // Plays the effect once; force plays it at full volume even with effects off, leaving the
    // effect volume as it was.
    static void playSound(const std::string& name, bool force = false);
    static void stopMusic();
    static void stopEffects();
    static void preloadMusic(const std::string& file);
    static void preloadEffect(const std::string& name);
    // Music off, paused, no current track.
    static void disableMusic();
    static bool getMusicIsPlaying();
    // Percent 0 to 100; above 10 turns the channel on (music resumes when a track was started).
    static void setMusicVolume(int percent);
    static void setSoundVolume(int percent);

    // Every static back to its start value (tests).
    static void reset();

  private:
    static std::string effectFile(const std::string& name);
};

}  // namespace Galdora
