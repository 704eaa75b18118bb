/*
 * Covers the audio path from SoundManager down to the backends that play or record the sound. The
 * manager tests use the fixture's recording backend and compare its event list, which shows both
 * what was requested and at which gain. Further tests cover the record limit, installing and
 * removing services, and the SDL backend with and without an output device. SDL picks its driver
 * from environment variables, so those tests set them before opening and restore them afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Media/SdlAudioBackend.h"
#include "Engine/Media/SoundManager.h"
#include "Tests/Engine/Media/MediaTestKit.h"

using namespace Engine;
using MediaTestKit::MediaFixture;

namespace {

using Kind = AudioEvent::Kind;

// These clips have a name and a length but no file. That is enough for the recording backend; the
// SDL mixer refuses such a clip, as the last test shows.
std::shared_ptr<AudioClip> Clip(const std::string& name, float duration = 1.0f) {
    return std::make_shared<AudioClip>(name, std::filesystem::path{}, duration);
}

struct SoundManagerTest : MediaFixture {
    SoundManager* manager = nullptr;
    void SetUp() override {
        // The base fixture must be set up first, since the scene and the audio backend used below
        // belong to it.
        MediaFixture::SetUp();
        manager = scene->CreateObject("Audio")->AddComponent<SoundManager>();
        // Creating the manager already pushes its gain to the backend. Clearing that lets the
        // tests compare the whole event list from an empty start.
        audio.ClearEvents();
    }
};

TEST_F(SoundManagerTest, MuteSilencesTheTrackAndUnmuteRestoresItsVolume) {
    manager->SetVolume(0.4f);
    manager->PlaySfx(Clip("a"));
    manager->SetMuted(true);
    manager->PlaySfx(Clip("b"));
    EXPECT_TRUE(manager->IsMuted());
    EXPECT_FLOAT_EQ(manager->Volume(), 0.4f) << "muting keeps the volume for later";
    manager->SetMuted(false);
    manager->PlaySfx(Clip("c"));

    // A muted effect still reaches the backend, at gain 0. Mute and unmute each push a new gain,
    // so sounds already playing can follow the change.
    const std::deque<AudioEvent> expected{
        {Kind::SfxGain, "", 0.4f, false}, {Kind::Sfx, "a", 0.4f, false},    {Kind::SfxGain, "", 0.0f, false},
        {Kind::Sfx, "b", 0.0f, false},    {Kind::SfxGain, "", 0.4f, false}, {Kind::Sfx, "c", 0.4f, false},
    };
    EXPECT_EQ(audio.Events(), expected);
}

TEST_F(SoundManagerTest, VolumeIsClampedIntoZeroToOne) {
    // Not-a-number is expected to become 0. It compares false with both bounds, so a clamp made of
    // plain comparisons would let it through.
    const struct {
        float Given;
        float Kept;
    } cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (auto& c : cases) {
        manager->SetVolume(c.Given);
        EXPECT_FLOAT_EQ(manager->Volume(), c.Kept) << c.Given;
        EXPECT_FLOAT_EQ(audio.SfxGain(), c.Kept) << c.Given;
    }
}

TEST_F(SoundManagerTest, StateSetBeforeCreationSurvivesTheCreateStep) {
    auto* holder = scene->CreateObject("Later");
    holder->SetActive(false);
    auto* late = holder->AddComponent<SoundManager>();
    late->SetVolume(0.5f);
    late->SetMuted(true);
    // Overwrites the backend's gain, so the 0 checked after activation can only come from the
    // create step.
    audio.SetSfxGain(1.0f);

    holder->SetActive(true);  // OnCreate pushes the track's state again
    EXPECT_TRUE(late->IsMuted());
    EXPECT_FLOAT_EQ(audio.SfxGain(), 0.0f);
    // The 0.5 set before creation was kept beneath the mute and comes back here.
    late->SetMuted(false);
    EXPECT_FLOAT_EQ(audio.SfxGain(), 0.5f);
}

TEST_F(SoundManagerTest, MusicStartsReplacesAndStops) {
    EXPECT_FALSE(manager->IsMusicPlaying());
    auto theme = Clip("theme");
    auto other = Clip("other");
    manager->PlayMusic(theme, true);
    EXPECT_TRUE(manager->IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), theme.get());

    manager->PlayMusic(other, false);
    EXPECT_EQ(audio.CurrentMusic(), other.get()) << "one music slot: the new clip replaces the old";
    manager->StopMusic();
    EXPECT_FALSE(manager->IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), nullptr);
    manager->StopMusic();  // nothing left to stop

    // Replacing the theme logs no stop for it, and the second StopMusic logs nothing, so three
    // events remain.
    const std::deque<AudioEvent> expected{
        {Kind::MusicStarted, "theme", 0.0f, true},
        {Kind::MusicStarted, "other", 0.0f, false},
        {Kind::MusicStopped, "other", 0.0f, false},
    };
    EXPECT_EQ(audio.Events(), expected);
}

TEST_F(SoundManagerTest, MusicThatDoesNotLoopEndsAfterItsLengthOnRealTime) {
    manager->PlayMusic(Clip("jingle", 0.5f), false);
    // 0.4 s falls short of the clip's 0.5 s; the next 0.2 s bring it to 0.6 s, past the end.
    StepSeconds(0.4f);
    EXPECT_TRUE(manager->IsMusicPlaying());
    StepSeconds(0.2f);
    EXPECT_FALSE(manager->IsMusicPlaying());

    manager->PlayMusic(Clip("loop", 0.5f), true);
    StepSeconds(2.0f);
    EXPECT_TRUE(manager->IsMusicPlaying()) << "a looping clip plays until stopped";

    // A length of 0 means unknown, so the music does not end at once.
    manager->PlayMusic(Clip("unknown length", 0.0f), false);
    StepSeconds(2.0f);
    EXPECT_TRUE(manager->IsMusicPlaying()) << "without a length there is no end to wait for";
}

TEST(SilentAudioBackendTest, NullClipsAreIgnoredAndTheRecordKeepsTheNewestEvents) {
    SilentAudioBackend silent;
    silent.PlaySfx(nullptr);
    silent.PlayMusic(nullptr, true);
    EXPECT_TRUE(silent.Events().empty());
    EXPECT_FALSE(silent.IsMusicPlaying());

    auto clip = Clip("tick");
    // Ten more than the record holds, and one gain change after that: the oldest events drop out,
    // the size stays at the limit and the newest is at the back.
    for (std::size_t i = 0; i < SilentAudioBackend::RecordLimit + 10; ++i) silent.PlaySfx(clip);
    silent.SetSfxGain(0.3f);
    EXPECT_EQ(silent.Events().size(), SilentAudioBackend::RecordLimit);
    EXPECT_EQ(silent.Events().back(), (AudioEvent{Kind::SfxGain, "", 0.3f, false}));
}

TEST(MediaServicesTest, StandInsServeUntilServicesAreInstalledAndAfterRemoval) {
    IAudioBackend& standIn = MediaServices::Audio();
    EXPECT_TRUE(standIn.IsSilent());
    SilentAudioBackend installed;
    RecordingHaptics haptics(true);
    MediaServices::SetAudio(&installed);
    MediaServices::SetHaptics(&haptics);
    EXPECT_EQ(&MediaServices::Audio(), &installed);
    MediaServices::Haptics().PlayPreset(3);
    EXPECT_EQ(haptics.Calls, (std::vector<HapticCall>{{HapticCall::Kind::Preset, 3}}));
    // Both services are locals whose addresses were handed over, so they have to be taken out
    // before the test returns and destroys them.
    MediaServices::SetAudio(nullptr);
    MediaServices::SetHaptics(nullptr);
    EXPECT_EQ(&MediaServices::Audio(), &standIn);
    EXPECT_NE(&MediaServices::Haptics(), &haptics);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before setenv runs, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = getenv(name)) _old = old, _had = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was set to an empty text is put back as such; one that was not set at
        // all is removed again.
        if (_had)
            setenv(_name, _old.c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The callers pass string
    // literals.
    const char* _name;
    std::string _old;
    bool _had = false;
};

TEST(SdlAudioBackendTest, FallsBackToSilenceWithOneInfoLineWhenThereIsNoDevice) {
    // Both names must end in the fallback. SDL's dummy driver makes no sound, so it is not
    // accepted as an output device either.
    for (const char* driver : {"dummy", "none"}) {
        ScopedEnv env("SDL_AUDIODRIVER", driver);
        LogCapture log;
        auto backend = SdlAudioBackend::OpenOrSilent();
        ASSERT_NE(backend, nullptr) << driver;
        EXPECT_TRUE(backend->IsSilent()) << driver;
        ASSERT_EQ(log.Entries().size(), 1u) << driver;
        EXPECT_EQ(log.Entries()[0].Level, LogLevel::Info);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the reason in the brackets open.
        EXPECT_EQ(log.Entries()[0].Text.rfind("Audio: no output device (", 0), 0u) << log.Entries()[0].Text;

        // The game goes on: the fallback takes every request.
        backend->SetSfxGain(0.5f);
        backend->PlaySfx(Clip("x"));
        backend->PlayMusic(Clip("theme"), true);
        EXPECT_TRUE(backend->IsMusicPlaying());
    }
}

// SDL's disk driver is a real output device that writes the mix to a file, so
// the mixer path runs without speakers.
TEST(SdlAudioBackendTest, PlaysThroughTheMixerOnARealDevice) {
    // Declared first and so destroyed last: the backend closes its output file before the folder
    // goes away.
    MediaTestKit::TempFolder folder;
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    // The path and the delay must be set before TryOpen, as SDL reads them when it opens the
    // device.
    ScopedEnv file("SDL_DISKAUDIOFILE", (folder.Path() / "out.raw").c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "1");
    std::string reason;
    auto backend = SdlAudioBackend::TryOpen(reason);
    // SDL can be built without the disk driver, so its absence skips the test instead of failing
    // it.
    if (!backend) GTEST_SKIP() << "this SDL build has no disk audio driver: " << reason;
    EXPECT_FALSE(backend->IsSilent());

    std::string second;
    EXPECT_EQ(SdlAudioBackend::TryOpen(second), nullptr) << "the mixer is one per process";
    EXPECT_EQ(second, "the audio device is already open");

    std::string error;
    auto theme = AudioClip::Open("theme", folder.Write("theme.wav", MediaTestKit::Wav(22050, 1, 22050 * 5)), error);
    ASSERT_NE(theme, nullptr) << error;
    backend->SetSfxGain(0.25f);
    EXPECT_FLOAT_EQ(backend->SfxGain(), 0.25f);
    backend->PlaySfx(theme);
    backend->PlayMusic(theme, true);
    EXPECT_TRUE(backend->IsMusicPlaying());
    EXPECT_EQ(backend->CurrentMusic(), theme.get());
    backend->StopMusic();
    EXPECT_FALSE(backend->IsMusicPlaying());
    EXPECT_EQ(backend->CurrentMusic(), nullptr);

    // A clip whose file cannot be decoded is reported once and plays nothing.
    LogCapture log;
    // Built directly with a made-up length, because AudioClip::Open would refuse these bytes and
    // the mixer would never see them.
    auto broken = std::make_shared<AudioClip>("broken", folder.Write("broken.wav", "RIFF....WAVEjunk"), 1.0f);
    backend->PlayMusic(broken, true);
    backend->PlayMusic(broken, true);
    backend->PlaySfx(std::make_shared<AudioClip>("no file"));
    EXPECT_FALSE(backend->IsMusicPlaying());
    // Three requests failed but only two errors are logged: one for both tries of the broken clip
    // and one for the clip without a file.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 2u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[1], "Audio: cannot play 'no file': the clip has no file");

    // The first backend has to be closed before the next TryOpen, which would otherwise be refused
    // as above.
    backend.reset();
    auto again = SdlAudioBackend::TryOpen(reason);
    EXPECT_NE(again, nullptr) << "closing frees the device for the next backend: " << reason;
}

}  // namespace
