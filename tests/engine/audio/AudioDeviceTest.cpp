// The device side, on SDL's dummy audio driver: it opens and consumes sound like a real device,
// so the mixer backend is exercised without speakers.

#include "support/EngineFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/resources/Resources.h"

using namespace engine;
using ostra_test::EngineFixture;

namespace {
// Fixture for tests that attach and close a device on the fixture engine's audio service. Each
// test chooses its own backend through AudioDeviceOptions.
class AudioDevice : public EngineFixture {
protected:
    AudioService& audio() { return engine.Service<AudioService>(); }
    // Makes a source on a new object and does not start it. A clip that fails to load is reported,
    // but the source is still returned and the test goes on.
    AudioSource* Source(const char* clipPath, bool loop) {
        auto* s = GameObject::Create(clipPath)->AddComponent<AudioSource>();
        s->clip = Resources::Load<AudioClip>(clipPath);
        EXPECT_NE(s->clip, nullptr) << clipPath;
        s->loop = loop;
        return s;
    }
    // Only the driver is set; a test changes other options on the returned copy, as the channel
    // test does.
    static AudioDeviceOptions Dummy() {
        AudioDeviceOptions options;
        options.driver = "dummy";
        return options;
    }
};
}  // namespace

TEST_F(AudioDevice, NoDeviceMeansTheNullBackendAndOneWarning) {
    LogCapture log;
    AudioDeviceOptions options;
    options.driver = "no-such-driver";
    // Attach takes the result of a failed Open, answers false and leaves the service on the null
    // backend.
    EXPECT_FALSE(audio().Attach(MixerAudioBackend::Open(options)));
    EXPECT_FALSE(audio().deviceOpen());
    EXPECT_EQ(audio().backendName(), "null");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Game code needs no special case without a device: the source still plays, its clock moves
    // with the frame and the start is recorded.
    AudioSource* s = Source("Audio/Sound/GetExp", false);
    s->Play();
    Frame(0.05f);
    EXPECT_FLOAT_EQ(s->time, 0.05f);
    ASSERT_NE(audio().nullBackend(), nullptr);
    EXPECT_EQ(audio().nullBackend()->StartCount("GetExp"), 1);
}

TEST_F(AudioDevice, MixerPlaysDecodesAndGrowsChannelsOnDemand) {
    AudioDeviceOptions options = Dummy();
    // Fewer channels than the six sounds started below, so the mixer has to grow.
    options.initialChannels = 2;
    ASSERT_TRUE(audio().Attach(MixerAudioBackend::Open(options)));
    EXPECT_EQ(audio().backendName(), "SDL_mixer");
    // The null backend is reachable only while it is the one in use.
    EXPECT_EQ(audio().nullBackend(), nullptr);
    auto* mixer = dynamic_cast<MixerAudioBackend*>(&audio().backend());
    ASSERT_NE(mixer, nullptr);

    // The mixer's own decode agrees with the length read from the file.
    for (const char* path : {"Audio/Music/BGM3", "Audio/Sound/GetExp"}) {
        AudioClip* clip = Resources::Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        // The two lengths may differ by one sample frame plus float rounding; at 44100 Hz that is
        // about 0.000023 + 0.00001 s.
        EXPECT_NEAR(mixer->DecodedSeconds(*clip), clip->length(), 1.0 / clip->frequency() + 1e-5) << path;
    }

    AudioSource* music = Source("Audio/Music/BGM3", true);
    music->Play();
    std::vector<AudioSource*> effects;
    for (int i = 0; i < 5; ++i) {
        effects.push_back(Source("Audio/Sound/GetExp", false));
        effects.back()->Play();
    }
    // One music voice and five effects sound together, so six channels are the least that can hold
    // them.
    EXPECT_GE(mixer->channelCount(), 6);
    EXPECT_TRUE(mixer->IsSounding(music->voice()));
    for (AudioSource* e : effects) EXPECT_NE(e->voice(), 0);
    music->Pause();
    EXPECT_FALSE(mixer->IsSounding(music->voice()));
    music->UnPause();
    EXPECT_TRUE(mixer->IsSounding(music->voice()));
    music->time = 5.0f;  // seek a looping voice
    // The seek and the frame add up: 5.0 + 0.1 gives the 5.1 expected below, and the voice must
    // still sound afterwards.
    Frame(0.1f);
    EXPECT_TRUE(mixer->IsSounding(music->voice()));
    EXPECT_NEAR(music->time, 5.1f, 1e-4);

    // Back to silence: the clocks carry on where they were.
    audio().CloseDevice();
    EXPECT_EQ(audio().backendName(), "null");
    Frame(0.1f);
    EXPECT_NEAR(music->time, 5.2f, 1e-4);
    // Starts at 1 for the looping music, which cannot end. Effects are asked one by one, as a
    // short one may have finished during the two frames, and only those still playing should have
    // moved to the null backend.
    size_t playing = 1;
    for (AudioSource* e : effects) playing += e->isPlaying() ? 1 : 0;
    EXPECT_EQ(audio().nullBackend()->voices().size(), playing);
}

TEST_F(AudioDevice, OneEngineHoldsTheDevice) {
    ASSERT_TRUE(audio().Attach(MixerAudioBackend::Open(Dummy())));
    {
        // A second engine living beside the fixture's, so both want the device at once. The
        // refusal is a warning, and the first engine keeps its device.
        Engine other;
        LogCapture log;
        EXPECT_FALSE(other.Service<AudioService>().Attach(MixerAudioBackend::Open(Dummy())));
        EXPECT_EQ(log.Count(LogLevel::Warning, "in use"), 1);
    }
    // Closing is what releases the device; the Attach below would otherwise be refused like the
    // one above.
    audio().CloseDevice();
    EXPECT_TRUE(audio().Attach(MixerAudioBackend::Open(Dummy())));  // free again once closed
}
