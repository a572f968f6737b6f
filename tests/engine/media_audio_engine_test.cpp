/*
 * Checks the state that the shared AudioEngine reports after music, volume and effect calls. Two
 * of the tests also compare its recorded calls, as text and in order, so an extra or missing call
 * fails them even when the final state is right. The fixture fetches the instance for each test
 * and destroys it afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/audio_engine.h"

namespace {

using engine::AudioEngine;
using testing::ElementsAre;

class AudioEngineTest : public testing::Test {
  protected:
    // The call list is compared whole, so calls recorded by one test must not live on into the
    // next.
    void TearDown() override { AudioEngine::destroyInstance(); }
    AudioEngine& audio = *AudioEngine::getInstance();
};

TEST_F(AudioEngineTest, MusicStateFollowsPauseResumeAndStop) {
    audio.playBackgroundMusic("music/arena.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(audio.isBackgroundMusicPaused());

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.getBackgroundMusicFile(), "music/arena.mp3");
    EXPECT_TRUE(audio.isLoaded("music/arena.mp3")) << "stopping keeps the data loaded";
    // Pausing and resuming stopped music plays nothing, yet both calls still show up in the list
    // below.
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "resume does not restart stopped music";

    EXPECT_THAT(audio.getCalls(),
                ElementsAre("playBackgroundMusic(music/arena.mp3, true)", "pauseBackgroundMusic()",
                            "resumeBackgroundMusic()", "stopBackgroundMusic()",
                            "pauseBackgroundMusic()", "resumeBackgroundMusic()"));
}

TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOne) {
    // NaN fails every ordered comparison, so it gets its own case: it has to become 0, since a
    // stored NaN would not equal any expected value.
    const std::pair<float, float> cases[] = {{0.2f, 0.2f}, {-0.5f, 0}, {1.5f, 1}, {NAN, 0}};
    for (const auto& [asked, kept] : cases) {
        audio.setBackgroundMusicVolume(asked);
        audio.setEffectsVolume(asked);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), kept) << asked;
        EXPECT_EQ(audio.getEffectsVolume(), kept) << asked;
    }
}

TEST_F(AudioEngineTest, EffectsGetDistinctIdsAndStopOneOrAll) {
    audio.preloadEffect("sfx/UI/win.ogg");
    const unsigned win = audio.playEffect("sfx/UI/win.ogg");
    const unsigned rage = audio.playEffect("sfx/Fight/rage_tap.ogg", true, 1.5f, -0.25f, 0.5f);
    // No playing effect has id 0, and asking for the name behind a stopped id gives an empty
    // string.
    EXPECT_NE(win, 0u);
    EXPECT_NE(win, rage);
    audio.stopEffect(win);
    EXPECT_EQ(audio.getPlayingEffect(win), "");
    EXPECT_EQ(audio.getPlayingEffect(rage), "sfx/Fight/rage_tap.ogg");
    audio.stopAllEffects();
    EXPECT_EQ(audio.getPlayingEffectCount(), 0u);
    EXPECT_THAT(
        audio.getCalls(),
        ElementsAre("preloadEffect(sfx/UI/win.ogg)", "playEffect(sfx/UI/win.ogg, false, 1, 0, 1)",
                    "playEffect(sfx/Fight/rage_tap.ogg, true, 1.5, -0.25, 0.5)",
                    "stopEffect(" + std::to_string(win) + ")", "stopAllEffects()"));
}

}  // namespace
