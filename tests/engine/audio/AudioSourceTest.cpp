/*
 * Drives AudioSource frame by frame on the null backend, so that playback can be checked exactly
 * and without sound. A test makes a source with a short generated clip, calls its controls and
 * advances frames of a chosen length. It then compares the source's own clock with the voices the
 * backend holds and the events it recorded. The sources hold plain pointers to clips owned by the
 * fixture or the test, so a clip has to stay alive while a source uses it.
 */
#include "WavBytes.h"
#include "support/EngineFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/resources/Prefab.h"

#include <memory>

using namespace engine;
using Action = NullAudioBackend::Action;

namespace {

// Starts its source in its first Update, as game code does.
class PlayInUpdate : public Component {
    OSTRA_COMPONENT(PlayInUpdate, Component)
public:
    // Without this flag every Update would call Play again, and Play on a sounding source goes
    // back to the beginning, so the clock would never get ahead.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        // Needs an AudioSource on the same object; the result is used unchecked.
        GetComponent<AudioSource>()->Play();
    }
};

// Fixture with two mono clips at 8000 Hz, so frames divided by 8000 give the seconds the tests
// count in.
class AudioSources : public ostra_test::EngineFixture {
protected:
    std::unique_ptr<AudioClip> half = Clip("Half", 4000);      // 0.5 s at 8 kHz
    std::unique_ptr<AudioClip> second = Clip("Second", 8000);  // 1 s

    static std::unique_ptr<AudioClip> Clip(const char* name, int frames) {
        return AudioClip::FromMemory(ostra_test::WavBytes({8000, 1, 16, frames}), name, name);
    }
    // Does not take over the clip. The object's name, "speaker", is what the refused-Play test
    // looks for in the warning.
    AudioSource* Source(AudioClip* clip, bool loop = false) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = loop;
        return s;
    }
    // Usable only while the service runs on the null backend, which holds here because these tests
    // attach no device.
    NullAudioBackend& Null() {
        NullAudioBackend* n = engine.Service<AudioService>().nullBackend();
        EXPECT_NE(n, nullptr);
        return *n;
    }
    // Keeps just the order of the calls, for tests where offsets and clip names do not matter.
    std::vector<Action> Actions() {
        std::vector<Action> out;
        for (const auto& e : Null().events()) out.push_back(e.action);
        return out;
    }
};

}  // namespace

TEST_F(AudioSources, PlayPauseUnPauseStopKeepTheClock) {
    AudioSource* s = Source(second.get());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frame(0.25f);
    EXPECT_FLOAT_EQ(s->time, 0.25f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Half a second passes while paused and must not count: the clock stays at 0.25, and the next
    // 0.25 s frame brings it to 0.5.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(s->time, 0.25f);
    s->UnPause();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(s->time, 0.5f);
    s->UnPause();  // not paused: nothing
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time, 0.0f);
    // One Resume only: the second UnPause found nothing paused and must not reach the backend.
    EXPECT_EQ(Actions(), (std::vector<Action>{Action::Start, Action::Pause, Action::Resume, Action::Stop}));
    EXPECT_TRUE(Null().voices().empty());
    EXPECT_EQ(engine.Service<AudioService>().activeSourceCount(), 0);
}

TEST_F(AudioSources, RunsOnRealTimeWhateverTheTimeScale) {
    AudioSource* s = Source(second.get());
    s->Play();
    Time::SetTimeScale(0);
    // With the scale at 0 game time stands still, but the sound still moves by the real 0.4 s.
    Frame(0.4f);
    EXPECT_FLOAT_EQ(s->time, 0.4f);
    Time::SetTimeScale(1);
    Frame(0.5f);  // longer than the frame-time cap of scaled time
    EXPECT_FLOAT_EQ(s->time, 0.9f);
}

TEST_F(AudioSources, MutedSourceKeepsAdvancingAndContinuesLater) {
    AudioSource* s = Source(second.get(), true);
    s->Play();
    Frame(0.2f);
    s->mute = true;
    Frame(0.3f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time, 0.5f);
    // Muting only sets the gain to 0. The voice stays, and at() would throw if it had been
    // dropped.
    EXPECT_EQ(Null().voices().at(s->voice()).gain, 0.0f);
    s->mute = false;
    s->volume = 0.5f;
    Frame(0.1f);
    EXPECT_FLOAT_EQ(s->time, 0.6f);
    EXPECT_EQ(Null().voices().at(s->voice()).gain, 0.5f);
    EXPECT_EQ(Null().StartCount("Second"), 1);  // the same voice throughout
}

TEST_F(AudioSources, OneShotStopsAtTheEndAndLoopWraps) {
    AudioSource* once = Source(half.get());
    AudioSource* looped = Source(half.get(), true);
    once->Play();
    looped->Play();
    Frame(0.3f);
    EXPECT_TRUE(once->isPlaying());
    // The total is now 0.6 s on a clip of 0.5 s: the one-shot ends and its clock returns to 0,
    // while the loop wraps to 0.1.
    Frame(0.3f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->time, 0.0f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time, 0.1f, 1e-5);
    // Ten frames add 1.0 s, exactly two rounds of the clip, so the loop is back at 0.1. The
    // tolerance is wider because rounding builds up over ten additions.
    Frames(10, 0.1f);
    EXPECT_NEAR(looped->time, 0.1f, 1e-4);
    EXPECT_EQ(Null().voices().size(), 1u);
    EXPECT_EQ(Null().StartCount("Half"), 2);  // each started once; the loop never restarts
    EXPECT_EQ(engine.Service<AudioService>().activeSourceCount(), 1);
}

TEST_F(AudioSources, SourcesOverlap) {
    AudioSource* a = Source(half.get());
    AudioSource* b = Source(half.get());
    a->Play();
    Frame(0.2f);
    b->Play();
    Frame(0.2f);
    EXPECT_EQ(Null().voices().size(), 2u);
    EXPECT_FLOAT_EQ(a->time, 0.4f);
    EXPECT_FLOAT_EQ(b->time, 0.2f);
    // The first source reaches 0.6 s, past its 0.5 s clip, while the second is only at 0.4.
    Frame(0.2f);  // a ends, b goes on
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(Null().voices().size(), 1u);
}

TEST_F(AudioSources, StartedDuringAFrameCountsFromTheNextOne) {
    AudioSource* s = Source(second.get());
    s->gameObject()->AddComponent<PlayInUpdate>();
    Frame(0.1f);  // Start runs; Update plays
    EXPECT_TRUE(s->isPlaying());
    // The frame in which Play was called adds nothing to the clock, though it lasted 0.1 s;
    // otherwise a sound would begin partly played.
    EXPECT_FLOAT_EQ(s->time, 0.0f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(s->time, 0.1f);
}

TEST_F(AudioSources, PlayRestartsAndTimeSeeks) {
    AudioSource* s = Source(second.get());
    s->time = 0.3f;  // set before playing: starts there
    s->Play();
    EXPECT_FLOAT_EQ(Null().events().back().offset, 0.3f);
    Frame(0.2f);
    EXPECT_FLOAT_EQ(s->time, 0.5f);
    s->Play();  // already playing: from the beginning
    // Play resets the clock at once, before a frame passes, and forgets the earlier seek to 0.3.
    EXPECT_FLOAT_EQ(s->time, 0.0f);
    EXPECT_FLOAT_EQ(Null().events().back().offset, 0.0f);
    Frame(0.1f);
    // Seeking a sounding source takes effect in the next frame: the backend gets a new Start at
    // 0.8, then the frame's 0.1 s gives 0.9. The voice count below shows that the old voice was
    // replaced, not left sounding beside the new one.
    s->time = 0.8f;
    Frame(0.1f);
    EXPECT_FLOAT_EQ(s->time, 0.9f);
    EXPECT_EQ(Null().events().back().action, Action::Start);
    EXPECT_FLOAT_EQ(Null().events().back().offset, 0.8f);
    EXPECT_EQ(Null().voices().size(), 1u);
    s->Pause();
    s->time = 0.2f;  // seek while held: continues from there
    s->UnPause();
    // The new position reaches the backend with UnPause itself, so no frame is needed before this
    // check.
    EXPECT_FLOAT_EQ(Null().events().back().offset, 0.2f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(s->time, 0.3f);
}

TEST_F(AudioSources, DisablingOrDestroyingStopsAndSwappingTheClipStops) {
    AudioSource* a = Source(second.get());
    AudioSource* b = Source(second.get());
    AudioSource* c = Source(second.get());
    a->Play();
    b->Play();
    c->Play();
    Frame(0.1f);
    // Disabling stops the source at once, so it is checked before any frame runs.
    a->SetEnabled(false);
    EXPECT_FALSE(a->isPlaying());
    // The source goes with its object, so `b` must not be used after this line.
    DestroyImmediate(b->gameObject());
    // A changed clip is a plain field write; the stop is checked after the frame below, not
    // straight away.
    c->clip = half.get();
    Frame(0.1f);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(Null().voices().empty());
    EXPECT_EQ(engine.Service<AudioService>().activeSourceCount(), 0);

    LogCapture log;
    a->Play();  // disabled: refused with a warning
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "speaker"), 1);
    c->clip = nullptr;
    c->Play();  // no clip: silence, no report
    EXPECT_FALSE(c->isPlaying());
    // The one entry is the warning for the disabled source, so the Play without a clip added
    // nothing.
    EXPECT_TRUE(log.entries().size() == 1u);
}

TEST_F(AudioSources, PlayOnAwakeStartsWhenEnabled) {
    GameObject* go = GameObject::Create("ambience");
    // Inactive while it is set up, so the clip and playOnAwake are in place before activation,
    // which is what starts the sound.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = half.get();
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::main(), go->GetComponent<AudioListener>());
}

TEST_F(AudioSources, TemplateFieldsReachTheCopyAndPlayOnAwakeStartsIt) {
    auto tmpl = Prefab::ParseTemplate(R"({"name": "Pickup", "components": [{"type": "AudioSource",
        "clip": "Audio/Sound/GetExp", "loop": true, "volume": 0.25, "playOnAwake": true}]})",
                                      "Pickup.prefab.json");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->GetComponent<AudioSource>()->isPlaying());  // a template is never live
    // The copy is live as soon as it is made, so playOnAwake has started it before any frame runs.
    AudioSource* s = Instantiate(tmpl.get())->GetComponent<AudioSource>();
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->name(), "GetExp");
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(Null().voices().at(s->voice()).gain, 0.25f);
}

TEST(NullAudioBackendRecord, KeepsTheRecentCallsOnly) {
    NullAudioBackend null;
    // Each round records a Start and a Stop, so this makes 6 * kKeptEvents + 14 events, well past
    // the upper limit checked below.
    const size_t calls = 3 * NullAudioBackend::kKeptEvents + 7;
    for (size_t i = 0; i < calls; ++i) null.Stop(null.Start(VoiceStart{}));
    EXPECT_GE(null.events().size(), NullAudioBackend::kKeptEvents);
    // The record may grow to twice kKeptEvents before old events go, so readers can count on the
    // latest kKeptEvents but not on an exact size.
    EXPECT_LE(null.events().size(), 2 * NullAudioBackend::kKeptEvents);
    EXPECT_EQ(null.events().back().action, Action::Stop);
    // Voice numbers start at 1 and are not reused after a stop, so the last one equals the number
    // of starts.
    EXPECT_EQ(null.events().back().voice, static_cast<int>(calls));
    EXPECT_TRUE(null.voices().empty());
}

// The record names the clips by names it keeps itself (a clip may be gone long before a test
// reads the record), and a voice started after others stopped is recorded as itself.
TEST_F(AudioSources, TheRecordOutlivesItsClipsAndReusedVoicesAreRecordedAfresh) {
    // Too long for the usual in-place string buffer, so a record that only pointed at the clip's
    // name would be left reading freed memory.
    const std::string longName = "A clip whose name does not fit in a string's own room";
    int first = 0;
    {
        std::unique_ptr<AudioClip> brief = Clip(longName.c_str(), 800);
        AudioSource* s = Source(brief.get());
        s->Play();
        first = s->voice();
        s->Stop();
        // The source outlives the clip, which is freed at the end of this block, so its pointer is
        // cleared first.
        s->clip = nullptr;
    }
    ASSERT_EQ(Null().events().size(), 2u);
    EXPECT_EQ(Null().events()[0].clip, longName);
    EXPECT_EQ(Null().events()[1].clip, longName) << "the stop names the clip too";
    // played() lists starts only: two events were recorded, but the name appears once.
    EXPECT_EQ(Null().played(), std::vector<std::string>{longName});
    EXPECT_EQ(Null().StartCount(longName), 1);
    EXPECT_TRUE(Null().voices().empty());

    // This voice differs from the first in clip and looping, so details left over from the stopped
    // voice would show in the checks below.
    AudioSource* s = Source(half.get(), /*loop=*/true);
    s->volume = 0.5f;
    s->Play();
    ASSERT_EQ(Null().voices().size(), 1u);
    const auto& [id, voice] = *Null().voices().begin();
    EXPECT_EQ(id, s->voice());
    // A new number even though the first voice is gone, so an old voice number cannot refer to a
    // later sound.
    EXPECT_NE(id, first);
    EXPECT_EQ(voice.clip, "Half");
    EXPECT_TRUE(voice.loop);
    EXPECT_FLOAT_EQ(voice.gain, 0.5f);
    EXPECT_FALSE(voice.paused);
}
