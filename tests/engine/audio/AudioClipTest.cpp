/*
 * Checks how sound files become AudioClips, from bytes in memory and through Resources. Generated
 * WAVs have a known shape, so their lengths can be compared exactly; shipped sounds are only held
 * to a plausible range. Tests that load by path write their files to a temporary folder first and
 * then make it the assets root for the rest of the test. Failures are judged by the null result
 * together with the errors captured in the log.
 */
#include "WavBytes.h"
#include "support/EngineFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

using namespace engine;
using ostra_test::ScopedAssetsRoot;
using ostra_test::TempDir;
using ostra_test::WavBytes;
using ostra_test::WavShape;

TEST(AudioClip, LengthComesFromTheDecodedSampleCount) {
    struct Case {
        WavShape shape;
        float seconds;
    };
    // The length is frames divided by frequency: 72000 / 48000 is 1.5 s. Channels and bits must
    // not affect it, which is why they vary. The last case is a single frame, the shortest sound
    // possible.
    const Case cases[] = {
        {{8000, 1, 16, 4000}, 0.5f},   {{22050, 2, 16, 22050}, 1.0f},   {{44100, 1, 8, 11025}, 0.25f},
        {{48000, 2, 32, 72000}, 1.5f}, {{8000, 1, 16, 1}, 1.0f / 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.frequency << " Hz, " << c.shape.channels << " ch, "
                                        << c.shape.bits << " bit");
        auto clip = AudioClip::FromMemory(WavBytes(c.shape), "Beep", "test");
        ASSERT_NE(clip, nullptr);
        EXPECT_FLOAT_EQ(clip->length(), c.seconds);
        EXPECT_EQ(clip->frequency(), c.shape.frequency);
        EXPECT_EQ(clip->channels(), c.shape.channels);
        // samples() counts per channel: the stereo case expects 22050, not 44100.
        EXPECT_EQ(clip->samples(), c.shape.frames);
        EXPECT_EQ(clip->name(), "Beep");
    }
}

TEST(AudioClip, LoadsByResourcePathNamedAfterItsFile) {
    TempDir dir;
    dir.Write("Audio/Sound/Beep.wav", WavBytes({16000, 1, 16, 8000}));
    ScopedAssetsRoot root(dir.path());
    AudioClip* clip = Resources::Load<AudioClip>("Audio/Sound/Beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Beep");
    EXPECT_EQ(clip->path, "Audio/Sound/Beep");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->format(), AudioClip::Format::Wav);
    // A second load must hand back the same object, so callers can compare clips by pointer.
    EXPECT_EQ(Resources::Load<AudioClip>("Audio/Sound/Beep"), clip);
}

TEST(AudioClip, UnusableFilesGiveNullAndSayWhichFile) {
    const std::string wav = WavBytes({8000, 1, 16, 800});
    // A Vorbis identification page with no audio page after it.
    std::string headerOnly =
        std::string("OggS") + std::string(1, '\0') + std::string(1, '\2') + std::string(20, '\0');
    headerOnly += std::string(1, '\1') + std::string(1, '\x1e');  // one segment of 30 bytes
    // The packet fills the 30 bytes just declared: 1 + 6 + 4 + 1 + 2 + 16. If a part changes
    // length, the segment size must follow. The rate bytes 40 1f are little-endian for 8000 Hz.
    headerOnly += std::string(1, '\1') + "vorbis" + std::string(4, '\0') + std::string(1, '\1') + "\x40\x1f" +
                  std::string(16, '\0');
    struct Case {
        const char* file;
        // A std::string, since several of these contents hold zero bytes that would end a C
        // string.
        std::string bytes;
        // Text the error must contain. Where it is just the file name, the wording of the reason
        // is left open.
        const char* why;
    };
    const Case cases[] = {
        {"Text.wav", "this is not a sound", "neither WAV nor OGG"},
        {"Cut.wav", wav.substr(0, 30), "Cut.wav"},
        {"Page.ogg", "OggS" + std::string(40, '\x7f'), "Page.ogg"},
        {"Empty.ogg", headerOnly, "no audio pages"},
        {"Opus.ogg",
         std::string("OggS") + std::string(22, '\0') + "\x01\x13" + "OpusHead" + std::string(11, '\0'),
         "not a Vorbis stream"},
    };
    TempDir dir;
    for (const Case& c : cases) dir.Write(std::string("Audio/") + c.file, c.bytes);
    ScopedAssetsRoot root(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh capture for each case keeps one file's error out of the next one's count.
        LogCapture log;
        std::string path = std::string("Audio/") + c.file;
        // Resource paths carry no extension: "Audio/Cut.wav" is loaded as "Audio/Cut", yet the
        // error must name the full file.
        path = path.substr(0, path.rfind('.'));
        EXPECT_EQ(Resources::Load<AudioClip>(path), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, c.file), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, c.why), 1);
    }
    EXPECT_EQ(Resources::Load<AudioClip>("Audio/Nothing"), nullptr);
}

TEST(AudioClip, ShippedSoundsLoadWithPlausibleLengths) {
    auto effects = Resources::LoadAll<AudioClip>("Audio/Sound");
    // An empty list would let the loop below pass without checking a sound.
    ASSERT_FALSE(effects.empty());
    for (AudioClip* clip : effects) {
        SCOPED_TRACE(clip->name());
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 3.0f);  // effects are short: each one holds a player while it sounds
    }
    AudioClip* music = Resources::Load<AudioClip>("Audio/Music/BGM3");
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->length(), 10.0f);
    EXPECT_LE(music->length(), 30.0f);
    EXPECT_NE(Resources::Load<AudioClip>("Audio/Sound/GetExp"), nullptr);
}
