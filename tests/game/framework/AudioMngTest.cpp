/*
 * Drives the audio manager over the null audio backend, with short clips written to a temporary
 * assets folder. Two clocks matter: frames advance playback and the release of effect players,
 * while the pinned device clock decides whether the same effect may start again. Tests move one or
 * both, then read start counts, the music position and the manager's caches. Effects are muted at
 * first, so a test that wants them has to unmute them before it calls PlaySound.
 */
#include "game/framework/AudioMng.h"

#include "FrameworkTestAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceTime.h"
#include "support/EngineFixture.h"

namespace {

using ostra::AudioMng;

constexpr int64_t kT0 = 1'704'067'200'000;  // 2024-01-01 00:00 UTC, in ms

class AudioMngTest : public ostra_test::EngineFixture {
protected:
    AudioMngTest() {
        dir.Write("Audio/Music/BGM3.wav", ostra_test::SilentWav(4.0f));
        dir.Write("Audio/Music/Other.wav", ostra_test::SilentWav(4.0f));
        dir.Write("Audio/Sound/GetExp.wav", ostra_test::SilentWav(0.5f));
        dir.Write("Audio/Sound/GetCoin.wav", ostra_test::SilentWav(0.3f));
        // A device without uptime keeps the corrected clock equal to the (pinned) device clock
        // and leaves stored records alone.
        engine::DeviceTime::SetUptimeOverride(-1);
        SetClock(kT0);
        // The clock is pinned before this request, so the manager works on test time from the
        // start.
        mng = AudioMng::Instance();
        mng->Init("Audio/Music/", "Audio/Sound/");
    }
    // The overrides are set through static calls and would otherwise carry over into later tests
    // of the same process.
    ~AudioMngTest() override {
        engine::DeviceTime::SetUtcMillisecondsOverride(std::nullopt);
        engine::DeviceTime::SetUptimeOverride(std::nullopt);
    }
    static void SetClock(int64_t ms) { engine::DeviceTime::SetUtcMillisecondsOverride(ms); }
    engine::NullAudioBackend& backend() { return *engine::AudioService::Current().nullBackend(); }
    // Players in use: a finished effect's player is switched off and kept for a later one.
    size_t Players() {
        // The music player is counted too while it is enabled, which is why the music test expects
        // 1.
        size_t n = 0;
        for (engine::AudioSource* s : mng->gameObject()->GetComponents<engine::AudioSource>())
            if (s->enabled()) ++n;
        return n;
    }
    size_t PlayersKept() { return mng->gameObject()->GetComponents<engine::AudioSource>().size(); }

    // Declaration order matters: root takes its path from dir, and both exist before the
    // constructor body writes the clips.
    ostra_test::TempDir dir;
    ostra_test::ScopedAssetsRoot root{dir.path()};
    AudioMng* mng = nullptr;
};

TEST_F(AudioMngTest, OnePersistentManagerWithTheListenerAndEffectsMutedAtFirst) {
    EXPECT_EQ(AudioMng::Instance(), mng);
    EXPECT_EQ(mng->gameObject()->name(), "AudioMng");
    EXPECT_NE(mng->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_TRUE(mng->isMuteSound);

    mng->PlaySound("GetExp");
    EXPECT_EQ(backend().StartCount("GetExp"), 0);
    EXPECT_TRUE(mng->soundName2NextPlayTime.empty()) << "a muted request records no exclusive time";

    engine::SceneManager::LoadScene("Elsewhere");
    EXPECT_EQ(AudioMng::Instance(), mng) << "survives scene changes";
}

TEST_F(AudioMngTest, SameMusicIsNotRestartedAndPausedMusicStaysPaused) {
    mng->PlayMusic("BGM3");
    engine::AudioSource* music = mng->MusicAudioSource();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    Frames(30);
    float before = music->time;
    EXPECT_NEAR(before, 0.5f, 0.02f);

    mng->PlayMusic("BGM3");
    EXPECT_EQ(backend().StartCount("BGM3"), 1);
    EXPECT_FLOAT_EQ(music->time, before);

    mng->PauseMusic();
    Frames(30);
    mng->PlayMusic("BGM3");
    EXPECT_TRUE(music->isPaused());
    EXPECT_FLOAT_EQ(music->time, before);
    mng->UnPauseMusic();
    Frames(6);
    EXPECT_NEAR(music->time, before + 0.1f, 0.02f) << "continues where it was held";

    mng->PauseMusic();
    mng->PlayMusic("Other");
    EXPECT_TRUE(music->isPlaying()) << "a different track starts even from a pause";
    EXPECT_EQ(backend().StartCount("Other"), 1);
    EXPECT_LT(music->time, 0.02f);
    EXPECT_EQ(Players(), 1u);
}

TEST_F(AudioMngTest, MutedMusicKeepsRunning) {
    mng->PlayMusic("BGM3");
    engine::AudioSource* music = mng->MusicAudioSource();
    mng->SetMusicMute(true);
    // 60 muted frames bring the position to 1.0 s and 30 more to 1.5 s; muting by pausing would
    // leave it near 0.
    Frames(60);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time, 1.0f, 0.02f);
    mng->SetMusicMute(false);
    Frames(30);
    EXPECT_NEAR(music->time, 1.5f, 0.02f) << "unmuting continues at the later position";
}

TEST_F(AudioMngTest, ExclusiveTimeKeepsTheSameEffectApart) {
    mng->SetSoundMute(false);
    mng->PlaySound("GetExp");
    // The first start at kT0 blocks the name until kT0 + 20. A request at +10 is refused and one
    // at exactly +20 is let through, so the end of the window is not part of it.
    SetClock(kT0 + 10);
    mng->PlaySound("GetExp");
    EXPECT_EQ(backend().StartCount("GetExp"), 1) << "10 ms later: still exclusive";
    SetClock(kT0 + 20);
    mng->PlaySound("GetExp");
    mng->PlaySound("GetCoin");
    EXPECT_EQ(backend().StartCount("GetExp"), 2) << "20 ms later: plays again";
    EXPECT_EQ(backend().StartCount("GetCoin"), 1) << "different effects never block each other";
    EXPECT_EQ(Players(), 3u) << "effects overlap, each on its own player";
    EXPECT_EQ(mng->soundName2NextPlayTime["GetExp"], kT0 + 40);

    // GetCoin last started at +20 with the default 20 ms, so it is blocked until +40 whatever
    // window the new request asks for. Started at +60 with 0.5 s, its next time is 60 + 500 = 560.
    mng->PlaySound("GetCoin", 0.5f);
    EXPECT_EQ(backend().StartCount("GetCoin"), 1);
    SetClock(kT0 + 60);
    mng->PlaySound("GetCoin", 0.5f);
    EXPECT_EQ(backend().StartCount("GetCoin"), 2);
    EXPECT_EQ(mng->soundName2NextPlayTime["GetCoin"], kT0 + 560);
}

TEST_F(AudioMngTest, PlayerGoesAfterTheClipLengthOfGameTime) {
    mng->SetSoundMute(false);
    engine::Time::SetTimeScale(0);
    mng->PlaySound("GetExp");  // 0.5 s
    ASSERT_EQ(Players(), 1u);
    engine::AudioSource* player = mng->gameObject()->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(player->isPlaying());
    Frames(60);
    EXPECT_FALSE(player->isPlaying()) << "heard to its end on real time while paused";
    EXPECT_EQ(Players(), 1u) << "but kept until game time has run";

    engine::Time::SetTimeScale(1);
    // 24 frames fall short of the 0.5 s clip; the next 8 bring game time to about 0.53 s and the
    // player is released.
    Frames(24);  // 0.4 s
    EXPECT_EQ(Players(), 1u);
    Frames(8);
    EXPECT_EQ(Players(), 0u);

    // The next effects take the kept player first and add one only while all are busy.
    mng->PlaySound("GetCoin");
    EXPECT_EQ(mng->gameObject()->GetComponent<engine::AudioSource>(), player);
    EXPECT_TRUE(player->enabled());
    SetClock(kT0 + 100);
    mng->PlaySound("GetExp");
    EXPECT_EQ(Players(), 2u);
    EXPECT_EQ(PlayersKept(), 2u);
    Frames(40);
    EXPECT_EQ(Players(), 0u);
    for (int i = 0; i < 5; ++i) {
        // Frames do not move the pinned clock, so it is stepped by hand past the exclusive window.
        // The 20 frames are 0.33 s, longer than the 0.3 s clip, so the player is free again by the
        // next round.
        SetClock(kT0 + 200 + 100 * i);
        mng->PlaySound("GetCoin");
        Frames(20);  // each ends before the next starts
    }
    EXPECT_EQ(PlayersKept(), 2u) << "one effect at a time needs no new player";
    EXPECT_EQ(backend().StartCount("GetCoin"), 6);
}

TEST_F(AudioMngTest, MissingClipsAreCachedByBareName) {
    mng->SetSoundMute(false);
    engine::LogCapture log;
    mng->PlaySound("Nope");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Nope"), 1);
    EXPECT_EQ(Players(), 0u) << "no player left behind";
    EXPECT_EQ(mng->soundName2NextPlayTime.count("Nope"), 1u) << "the exclusive time was recorded";
    // The count is asked first because operator[] would insert an empty entry and make the next
    // check pass by itself.
    ASSERT_EQ(mng->audioName2Clip.count("Nope"), 1u);
    EXPECT_FALSE(mng->audioName2Clip["Nope"]);

    // Music of a name that an effect was loaded under shares the entry.
    mng->PlaySound("GetCoin");
    // GetCoin was written only to the sound folder, so the music gets its clip through the shared
    // cache.
    mng->PlayMusic("GetCoin");
    EXPECT_EQ(mng->MusicAudioSource()->clip, mng->audioName2Clip["GetCoin"].Get());
    // ... and music with no clip plays silence without complaint.
    log.Clear();
    mng->PlayMusic("Silence");
    EXPECT_EQ(mng->MusicAudioSource()->clip, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
