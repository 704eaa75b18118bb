/*
 * Checks how sound files become AudioClip objects, first by opening files directly and then
 * through the asset database. The files are built in memory and written to a temporary folder, so
 * their length, rate and channels are known exactly. Opening directly returns null and a reason on
 * failure, while the database gives an empty reference and logs the reason. The last test runs the
 * same path over the game's real sounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Media/AudioClip.h"
#include "Engine/Media/MediaRegistration.h"
#include "Tests/Engine/Media/MediaTestKit.h"

using namespace Engine;
using namespace MediaTestKit;

namespace {

TEST(AudioClipTest, HeaderGivesLengthAndFormatOrAReason) {
    // Lengths follow from frames divided by rate: 11025 / 22050 is 0.5 s, and the stereo file's
    // 88200 / 44100 is 2 s, since frames are counted per channel. The metadata text has seven
    // bytes; RIFF pads odd chunks to an even length, so the reader has to step over the padding to
    // reach the data. The truncated file stops at 30 bytes, and a format chunk cut short counts as
    // none.
    const struct {
        const char* Label;
        std::string Bytes;
        float Duration;  // -1: refused
        int Rate;
        int Channels;
        const char* Error;
    } cases[] = {
        {"mono WAV", Wav(22050, 1, 11025), 0.5f, 22050, 1, ""},
        {"stereo WAV", Wav(44100, 2, 88200), 2.0f, 44100, 2, ""},
        {"WAV with metadata before the data", Wav(8000, 1, 4000, 1, "INFOodd"), 0.5f, 8000, 1, ""},
        {"Ogg Vorbis", Ogg("vorbis", 48000, 2, 48000 * 3), 3.0f, 48000, 2, ""},
        {"compressed WAV", Wav(22050, 1, 100, 2), -1, 0, 0, "compressed WAV data is not supported"},
        {"Ogg Opus", Ogg("opus", 48000, 2, 48000), -1, 0, 0, "the Ogg stream is not Vorbis"},
        {"truncated WAV", Wav(22050, 1, 100).substr(0, 30), -1, 0, 0, "no format chunk"},
        {"not a sound", "hello, world", -1, 0, 0, "neither a WAV nor an Ogg file"},
        {"empty file", "", -1, 0, 0, "the file is empty or truncated"},
    };
    TempFolder folder;
    for (auto& c : cases) {
        std::string error;
        // The file is called clip.bin in each case, so the format has to be told from the bytes
        // and not from the extension.
        auto clip = AudioClip::Open("clip", folder.Write("clip.bin", c.Bytes), error);
        // A negative length marks a case that must be refused; the remaining checks would need a
        // clip, so they are skipped.
        if (c.Duration < 0) {
            EXPECT_EQ(clip, nullptr) << c.Label;
            EXPECT_EQ(error, c.Error) << c.Label;
            continue;
        }
        ASSERT_NE(clip, nullptr) << c.Label << ": " << error;
        EXPECT_EQ(clip->Name(), "clip");
        EXPECT_NEAR(clip->Duration(), c.Duration, 1e-4f) << c.Label;
        EXPECT_EQ(clip->SampleRate(), c.Rate) << c.Label;
        EXPECT_EQ(clip->Channels(), c.Channels) << c.Label;
    }
    std::string error;
    EXPECT_EQ(AudioClip::Open("gone", folder.Path() / "missing.wav", error), nullptr);
    EXPECT_EQ(error, "cannot open the file");
}

TEST(AudioClipLoaderTest, LoadsByNameFromSoundsPreferringWav) {
    TempFolder folder;
    folder.Write("Sounds/beep.wav", Wav(22050, 1, 2205));
    folder.Write("Sounds/beep.ogg", Ogg("vorbis", 22050, 1, 22050));
    folder.Write("Sounds/pad.ogg", Ogg("vorbis", 22050, 1, 44100));
    AssetDatabase assets(folder.Path());
    // The loaders have to be registered before the first Get, which depends on them to turn a name
    // into a clip.
    RegisterMediaAssetLoaders(assets);

    auto beep = assets.Get<AudioClip>("beep");
    ASSERT_TRUE(beep);
    // The WAV holds 2205 / 22050 = 0.1 s and the Ogg file of the same name 1 s, so the length
    // shows which one was chosen.
    EXPECT_NEAR(beep->Duration(), 0.1f, 1e-4f);
    EXPECT_EQ(beep->File().filename(), "beep.wav");
    EXPECT_EQ(assets.Get<AudioClip>("beep").Get(), beep.Get()) << "one shared clip per name";
    // Only an Ogg file exists under this name, so the search has to go on past the missing WAV.
    auto pad = assets.Get<AudioClip>("pad");
    ASSERT_TRUE(pad);
    EXPECT_NEAR(pad->Duration(), 2.0f, 1e-4f);
}

TEST(AudioClipLoaderTest, MissingOrDamagedFilesGiveNoClipAndSayWhy) {
    TempFolder folder;
    // The length is given because the text contains zero bytes. The RIFF size of 4 covers just
    // "WAVE", so no chunk follows.
    folder.Write("Sounds/broken.wav", std::string("RIFF\x04\0\0\0WAVE", 12));
    AssetDatabase assets(folder.Path());
    RegisterMediaAssetLoaders(assets);
    LogCapture log;

    EXPECT_FALSE(assets.Get<AudioClip>("broken"));
    EXPECT_FALSE(assets.Get<AudioClip>("absent"));
    EXPECT_FALSE(assets.Get<AudioClip>("../outside"));
    const auto errors = log.Texts(LogLevel::Error);
    // Checked first because the lines below index and search the list. Only the first message has
    // a fixed place; the other two are searched for, so extra messages between them do no harm.
    ASSERT_GE(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Assets/Sounds/broken.wav: no format chunk");
    EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                           [](const std::string& e) { return e.find("'absent'") != std::string::npos; }),
              errors.end());
    EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                           [](const std::string& e) { return e.find("outside Assets") != std::string::npos; }),
              errors.end());
}

// The game's own sounds are real, readable files of sensible lengths.
TEST(AudioClipLoaderTest, TheGamesSoundsLoad) {
    AssetDatabase assets;
    RegisterMediaAssetLoaders(assets);
    const struct {
        const char* Name;
        float MinSeconds, MaxSeconds;
    } sounds[] = {
        {"ui_click", 0.01f, 0.2f},   {"remove_placeable", 0.05f, 1.0f},
        {"main_theme", 8.0f, 16.0f}, {"place", 0.05f, 0.5f},
        {"shot", 0.05f, 0.5f},       {"zombie_die", 0.1f, 1.5f},
        {"win", 0.3f, 3.0f},         {"lose", 0.3f, 3.0f},
    };
    for (auto& s : sounds) {
        // Each sound must load by its bare name. The length bounds are loose, but the rate and
        // channel count below must match exactly.
        auto clip = assets.Get<AudioClip>(s.Name);
        ASSERT_TRUE(clip) << s.Name;
        EXPECT_GE(clip->Duration(), s.MinSeconds) << s.Name;
        EXPECT_LE(clip->Duration(), s.MaxSeconds) << s.Name;
        EXPECT_EQ(clip->SampleRate(), 22050) << s.Name;
        EXPECT_EQ(clip->Channels(), 1) << s.Name;
    }
}

}  // namespace
