#pragma once
#include "Engine/TestKit/TempFolder.h"
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Media/MediaServices.h"
#include "Engine/Media/RecordingHaptics.h"
#include "Engine/Media/SilentAudioBackend.h"
#include "Engine/Tween/TweenManager.h"

namespace MediaTestKit {

using TempFolder = Engine::TempFolder;

inline void PutU16(std::string& s, std::uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
inline void PutU32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
inline void PutU64(std::string& s, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}

// The bytes of a 16-bit PCM WAV of `frames` silent frames; `extraChunk` (if
// any) goes between the format and data chunks, as editors write metadata.
inline std::string Wav(int rate, int channels, int frames, int format = 1, const std::string& extraChunk = {}) {
    std::string fmt;
    PutU16(fmt, std::uint16_t(format));
    PutU16(fmt, std::uint16_t(channels));
    PutU32(fmt, std::uint32_t(rate));
    PutU32(fmt, std::uint32_t(rate * channels * 2));
    PutU16(fmt, std::uint16_t(channels * 2));
    PutU16(fmt, 16);
    std::string body = "WAVE";
    body += "fmt ";
    PutU32(body, std::uint32_t(fmt.size()));
    body += fmt;
    if (!extraChunk.empty()) {
        body += "LIST";
        PutU32(body, std::uint32_t(extraChunk.size()));
        body += extraChunk;
        if (extraChunk.size() % 2) body.push_back('\0');
    }
    body += "data";
    PutU32(body, std::uint32_t(frames * channels * 2));
    body += std::string(std::size_t(frames * channels * 2), '\0');
    std::string out = "RIFF";
    PutU32(out, std::uint32_t(body.size()));
    return out + body;
}

// One Ogg page holding `packet` in a single segment run (CRC left zero: only
// headers are read here).
inline std::string OggPage(std::uint64_t granule, std::uint32_t sequence, const std::string& packet) {
    std::string page = "OggS";
    page.push_back('\0');  // version
    page.push_back(sequence == 0 ? '\x02' : '\x04');
    PutU64(page, granule);
    PutU32(page, 1);  // serial
    PutU32(page, sequence);
    PutU32(page, 0);  // CRC
    std::vector<unsigned char> lacing;
    std::size_t left = packet.size();
    while (left >= 255) {
        lacing.push_back(255);
        left -= 255;
    }
    lacing.push_back(static_cast<unsigned char>(left));
    page.push_back(static_cast<char>(lacing.size()));
    for (unsigned char l : lacing) page.push_back(static_cast<char>(l));
    return page + packet;
}

// An Ogg stream whose first packet is `codec`'s identification header and
// whose last page ends at sample `totalSamples`.
inline std::string Ogg(const std::string& codec, int rate, int channels, std::uint64_t totalSamples) {
    std::string id;
    if (codec == "vorbis") {
        id.push_back('\x01');
        id += "vorbis";
        PutU32(id, 0);
        id.push_back(static_cast<char>(channels));
        PutU32(id, std::uint32_t(rate));
        PutU32(id, 0);
        PutU32(id, 128000);
        PutU32(id, 0);
        id.push_back('\xB8');
        id.push_back('\x01');
    } else {
        id = "OpusHead";
        id.push_back('\x01');
        id.push_back(static_cast<char>(channels));
        PutU16(id, 0);
        PutU32(id, std::uint32_t(rate));
        PutU16(id, 0);
        id.push_back('\0');
    }
    std::string audio(300, 'x');
    return OggPage(0, 0, id) + OggPage(totalSamples / 2, 1, audio) + OggPage(totalSamples, 2, audio);
}

// A live scene in a runtime with a tween manager, a silent audio backend and a
// haptics recorder installed; frames step by a fixed delta.
class MediaFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 50.0f;

    void SetUp() override {
        Engine::MediaServices::SetAudio(&audio);
        Engine::MediaServices::SetHaptics(&haptics);
        scene = &runtime.CreateScene("Test", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
        tweens.Attach(runtime);
    }
    void TearDown() override {
        tweens.Detach();
        Engine::MediaServices::SetAudio(nullptr);
        Engine::MediaServices::SetHaptics(nullptr);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(Frame);
    }
    // Steps whole frames until at least `seconds` have passed.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / Frame + 0.999f)); }

    Engine::SilentAudioBackend audio;
    Engine::RecordingHaptics haptics;
    Engine::Runtime runtime;
    Engine::TweenManager tweens;
    Engine::Scene* scene = nullptr;
};

}  // namespace MediaTestKit
