/*
 * Open looks at the first four bytes and hands the stream to ReadWav or ReadOgg, which fill a
 * Header with duration, sample rate and channel count. Each reader seeks back to the start by
 * itself and reports failure by returning false with the error text set. Only after success is an
 * AudioClip built, and it keeps the path, not the stream, so no sound is decoded here.
 */
#include "Engine/Media/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace Engine {

namespace {

// Puts the little-endian bytes together by hand, so the host's byte order and the alignment of p
// don't matter. Each byte is widened to unsigned first, because a top byte of 0x80 or more shifted
// by 24 would not fit a signed int.
std::uint32_t ReadU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t ReadU16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint64_t ReadU64(const unsigned char* p) {
    return std::uint64_t(ReadU32(p)) | std::uint64_t(ReadU32(p + 4)) << 32;
}

struct Header {
    float Duration = 0.0f;
    int SampleRate = 0;
    int Channels = 0;
};

// RIFF/WAVE: walk the chunks for "fmt " and "data"; the length is data bytes over byte rate.
bool ReadWav(std::ifstream& in, Header& out, std::string& error) {
    unsigned char riff[12];
    in.seekg(0);
    // Open has already matched "RIFF", so only the form type at byte 8 is tested.
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::uint32_t byteRate = 0;
    int format = 0;
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        const std::uint32_t size = ReadU32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The code below needs 16 bytes, and with a smaller size the unsigned size - 16 would
            // wrap round.
            if (size < 16) {
                error = "the format chunk is too short";
                return false;
            }
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) break;
            format = ReadU16(fmt);
            out.Channels = ReadU16(fmt + 2);
            out.SampleRate = static_cast<int>(ReadU32(fmt + 4));
            byteRate = ReadU32(fmt + 8);
            haveFormat = true;
            // Chunks are padded to an even length, so an odd size has one more byte to skip: size
            // 18 skips 2, size 19 skips 3 + 1.
            in.seekg(std::streamoff(size - 16 + (size & 1u)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            // 1: integer PCM, 3: float PCM, 0xFFFE: extensible (PCM inside).
            if (format != 1 && format != 3 && format != 0xFFFE) {
                error = "compressed WAV data is not supported";
                return false;
            }
            if (byteRate == 0 || out.Channels == 0 || out.SampleRate == 0) {
                error = "the format chunk has no sample rate";
                return false;
            }
            // 352800 data bytes at 176400 bytes per second give 2 seconds. The chunk's size is
            // enough, so the samples are not read.
            out.Duration = static_cast<float>(double(size) / double(byteRate));
            return true;
        } else {
            in.seekg(std::streamoff(size + (size & 1u)), std::ios::cur);
        }
    }
    // Reached when a read comes up short, which is also how the end of the file shows.
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

// Ogg Vorbis: the first page carries the identification header (channels and
// rate); the last page's granule position is the total number of samples.
bool ReadOgg(std::ifstream& in, Header& out, std::string& error) {
    // Room for the 27 fixed bytes of a page header and the longest segment table, 255 entries.
    unsigned char page[27 + 255];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(page), 27)) {
        error = "truncated Ogg page";
        return false;
    }
    const int segments = page[26];
    if (!in.read(reinterpret_cast<char*>(page + 27), segments)) {
        error = "truncated Ogg page";
        return false;
    }
    // The first packet follows the segment table: type byte 1, "vorbis", a four-byte version, then
    // channels at byte 11 and the rate at byte 12.
    unsigned char id[16];
    if (!in.read(reinterpret_cast<char*>(id), 16) || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
        error = "the Ogg stream is not Vorbis";
        return false;
    }
    out.Channels = id[11];
    out.SampleRate = static_cast<int>(ReadU32(id + 12));
    if (out.Channels == 0 || out.SampleRate == 0) {
        error = "the Vorbis header has no sample rate";
        return false;
    }

    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(tail));
    in.seekg(size - tail);
    if (!in.read(reinterpret_cast<char*>(buffer.data()), tail)) return true;  // length unknown, still playable
    // Goes backwards so that the last page is found first. A match needs 14 bytes, the granule
    // position being at offsets 6 to 13, so in a full 65536-byte buffer the first i is 65522.
    // Fewer than 14 bytes give no pass at all.
    for (std::size_t i = buffer.size() >= 14 ? buffer.size() - 13 : 0; i-- > 0;) {
        if (std::memcmp(buffer.data() + i, "OggS", 4) == 0) {
            const std::uint64_t granule = ReadU64(buffer.data() + i + 6);
            // All ones means that no packet ends on this page, and the duration stays 0. Otherwise
            // 96000 samples at a rate of 48000 give 2 seconds.
            if (granule != ~std::uint64_t(0))
                out.Duration = static_cast<float>(double(granule) / double(out.SampleRate));
            break;
        }
    }
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path file, float duration, int sampleRate, int channels)
    : _name(std::move(name)),
      _file(std::move(file)),
      _duration(duration),
      _sampleRate(sampleRate),
      _channels(channels) {}

std::shared_ptr<AudioClip> AudioClip::Open(const std::string& name, const std::filesystem::path& file,
                                           std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return nullptr;
    }
    char magic[4] = {};
    if (!in.read(magic, 4)) {
        error = "the file is empty or truncated";
        return nullptr;
    }
    Header header;
    bool ok = false;
    if (std::memcmp(magic, "RIFF", 4) == 0)
        ok = ReadWav(in, header, error);
    else if (std::memcmp(magic, "OggS", 4) == 0)
        ok = ReadOgg(in, header, error);
    else
        error = "neither a WAV nor an Ogg file";
    if (!ok) return nullptr;
    return std::make_shared<AudioClip>(name, file, header.Duration, header.SampleRate, header.Channels);
}

}  // namespace Engine
