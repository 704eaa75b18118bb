#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// A sound known by name, usually a WAV or Ogg Vorbis file under Assets/Sounds/.
// Opening one reads only the file's header (format and length), which is cheap
// and works without any audio device; decoding is left to the backend that
// plays it, so clips loaded before the backend exists still play.
class AudioClip {
public:
    // A clip without a file plays nothing on a real device but still has a name
    // and a length, which is all the silent backend needs.
    explicit AudioClip(std::string name, std::filesystem::path file = {}, float duration = 0.0f, int sampleRate = 0,
                       int channels = 0);

    const std::string& Name() const { return _name; }
    const std::filesystem::path& File() const { return _file; }
    // Seconds of one play; 0 when the header does not tell.
    float Duration() const { return _duration; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }

    // Reads the header of `file`; nullptr with `error` set when it cannot be
    // read or is neither a PCM WAV nor an Ogg Vorbis stream.
    static std::shared_ptr<AudioClip> Open(const std::string& name, const std::filesystem::path& file,
                                           std::string& error);

private:
    std::string _name;
    std::filesystem::path _file;
    float _duration = 0.0f;
    int _sampleRate = 0;
    int _channels = 0;
};

}  // namespace Engine
