/*
 * Checks the sound manager against the recording audio engine: the tests set percentages or ask
 * for tracks and effects, then read back the manager's static state, the engine's volumes and its
 * log of calls. That state outlives a single test, so the fixture resets manager and engine around
 * each one. Where a test compares the log, it empties it first, so that calls made while setting
 * up don't show up in the expected list.
 */
#include "game/core/services/sound_manager.h"

#include <gtest/gtest.h>

#include "game/core/services/services_test.h"

namespace {

using Galdora::SoundManager;

class SoundManagerTest : public services_test::ServicesTest {
  protected:
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    // Copies the log before emptying it, so a comparison sees just the calls made since the last
    // take.
    static std::vector<std::string> takeCalls() {
        std::vector<std::string> calls = audio()->getCalls();
        audio()->clearCalls();
        return calls;
    }
};

TEST_F(SoundManagerTest, TenPercentOrLessSwitchesAChannelOff) {
    struct Case {
        int percent;
        bool on;
        float volume;
    };
    // The cut lies between 10 and 11. At 10 percent the channel is off although the engine still
    // gets volume 0.1, so the volume alone doesn't tell whether a channel is on.
    const Case cases[] = {
        {0, false, 0.0f}, {10, false, 0.1f}, {11, true, 0.11f}, {100, true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        SoundManager::setSoundVolume(c.percent);
        SoundManager::setMusicVolume(c.percent);
        EXPECT_EQ(SoundManager::_soundEnabled, c.on);
        EXPECT_EQ(SoundManager::_musicEnabled, c.on);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.volume);
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.volume);

        audio()->clearCalls();
        SoundManager::playSound("click");
        EXPECT_EQ(audio()->getPlayingEffectCount() > 0, c.on);
        // Without this, the effect started by the 11 percent row could satisfy the count for 100.
        SoundManager::stopEffects();
    }
}

TEST_F(SoundManagerTest, InitializeAppliesStoredPercentagesOrFullVolume) {
    SoundManager::initialize();
    EXPECT_TRUE(SoundManager::_soundEnabled);
    EXPECT_TRUE(SoundManager::_musicEnabled);
    EXPECT_EQ(SoundManager::_soundVolumePercent, 100);
    EXPECT_EQ(SoundManager::_musicVolumePercent, 100);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);

    // 10 falls on the off side of the cut and 60 on the on side, so a single initialize shows that
    // the channels are judged separately.
    auto* store = engine::KeyValueStore::getInstance();
    store->setIntegerForKey("SoundPercentage", 10);
    store->setIntegerForKey("MusicPercentage", 60);
    SoundManager::initialize();
    EXPECT_FALSE(SoundManager::_soundEnabled);
    EXPECT_TRUE(SoundManager::_musicEnabled);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.6f);
}

TEST_F(SoundManagerTest, MusicStartsOnceAndIsForgottenWhileOff) {
    SoundManager::setMusicVolume(50);
    takeCalls();
    SoundManager::playMusic("music/arena.mp3");
    SoundManager::playMusic("music/arena.mp3");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"playBackgroundMusic(music/arena.mp3, true)"});

    // Off: paused and forgotten; on again: the paused track resumes.
    SoundManager::setMusicVolume(5);
    EXPECT_FALSE(SoundManager::getMusicIsPlaying());
    EXPECT_EQ(SoundManager::_currentPlayingMusic, "");
    // A request made while music is off is dropped, not queued: turning it on brings back arena,
    // not dungeon.
    SoundManager::playMusic("music/dungeon.mp3");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    SoundManager::setMusicVolume(80);
    EXPECT_TRUE(SoundManager::getMusicIsPlaying());
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "music/arena.mp3");
    // The next track asked for starts, even the one playing before.
    takeCalls();
    SoundManager::playMusic("music/arena.mp3");
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"playBackgroundMusic(music/arena.mp3, true)"});
}

TEST_F(SoundManagerTest, StoppedMusicDoesNotResumeWhenTurnedOn) {
    SoundManager::setMusicVolume(50);
    SoundManager::playMusic(SoundManager::_mainMusicName);
    SoundManager::stopMusic();
    EXPECT_EQ(SoundManager::_backgroundMusicId, -1);
    SoundManager::setMusicVolume(0);
    takeCalls();
    SoundManager::setMusicVolume(90);
    // A resume call in this list would mean that the stopped track came back.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"setBackgroundMusicVolume(0.9)"});
    EXPECT_FALSE(SoundManager::getMusicIsPlaying());
}

TEST_F(SoundManagerTest, ForcedEffectPlaysAtFullVolumeWithEffectsOff) {
    SoundManager::setSoundVolume(5);
    takeCalls();
    SoundManager::playSound("NewUI/NU_OpenButtonSFX");
    EXPECT_TRUE(takeCalls().empty());

    // Forcing raises the engine to full volume before the effect starts, then puts the 5 percent
    // back.
    SoundManager::playSound("NewUI/NU_OpenButtonSFX", true);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                               "setEffectsVolume(1)",
                               "playEffect(sfx/NewUI/NU_OpenButtonSFX.ogg, false, 1, 0, 1)",
                               "setEffectsVolume(0.05)"}));
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.05f);
    EXPECT_FALSE(SoundManager::_soundEnabled);
}

}  // namespace
