#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Background music and sound effects. This stand-in plays nothing: it keeps the state a player
// would have and records every command, in order, for tests to read. Queries are not recorded.
// Main thread only.
class AudioEngine {
  public:
    static AudioEngine* getInstance();
    // Forgets state and recorded commands; the next getInstance starts afresh.
    static void destroyInstance();

    // Music. Playing loads the file when it is not loaded yet; stopping keeps it loaded.
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    // Pause only affects playing music, resume only paused music.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // False while paused or stopped.
    bool isBackgroundMusicPlaying() const { return _musicPlaying; }
    bool isBackgroundMusicPaused() const { return _musicPaused; }
    // The file last played (kept after stop); empty before any.
    const std::string& getBackgroundMusicFile() const { return _musicFile; }
    bool isBackgroundMusicLooping() const { return _musicLoop; }
    // 0 to 1; values outside are clamped.
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // Effects. Every play returns a new id (never 0); an effect counts as playing until it is
    // stopped, since nothing here ends a sound.
    void preloadEffect(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                        float gain = 1);
    void stopEffect(unsigned id);
    void stopAllEffects();
    // The file of a playing effect, empty when the id is not playing.
    std::string getPlayingEffect(unsigned id) const;
    size_t getPlayingEffectCount() const { return _playingEffects.size(); }
    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);

    bool isLoaded(const std::string& file) const { return _loaded.count(file) > 0; }

    // Commands so far, e.g. "playBackgroundMusic(music/arena.mp3, true)".
    const std::vector<std::string>& getCalls() const { return _calls; }
    void clearCalls() { _calls.clear(); }

  private:
    AudioEngine() = default;
    void record(std::string call) { _calls.push_back(std::move(call)); }

    std::string _musicFile;
    bool _musicLoop = false;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    float _musicVolume = 1;
    float _effectsVolume = 1;
    std::set<std::string> _loaded;
    std::map<unsigned, std::string> _playingEffects;
    unsigned _nextEffectId = 1;
    std::vector<std::string> _calls;
};

}  // namespace engine
