#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Input/Input.h"

namespace Engine {

// Timed input for headless runs and tests, one command per line:
//   pointer down X Y | pointer move X Y | pointer up X Y   (screen pixels)
//   key down NAME | key up NAME | key NAME                 (key NAME: down now, up a frame later)
//   wait N                                                 (let N frames run)
// Blank lines and lines starting with '#' are ignored.
class InputScript {
public:
    // Numbers outside these are refused: a wait longer than any run, a pointer far off any screen.
    static constexpr int MaxWait = 1000000000;
    static constexpr double MaxPixel = 1000000.0;
    static constexpr std::uintmax_t MaxFileSize = 16 * 1024 * 1024;

    struct Step {
        enum class Kind { Event, Wait } Type = Kind::Event;
        InputEvent Event{InputEvent::Kind::PointerMove, {}, {}};
        int Frames = 0;
    };

    // Parses the text; on a bad line returns false and sets `error` to "line N: ...".
    static bool Parse(const std::string& text, InputScript& out, std::string& error);
    static bool Load(const std::string& path, InputScript& out, std::string& error);

    // Queues this frame's events into `input`; call once before each frame.
    void FeedFrame(Input& input);
    bool Finished() const { return _next >= _steps.size() && _waitLeft == 0; }
    const std::vector<Step>& Steps() const { return _steps; }

private:
    std::vector<Step> _steps;
    std::size_t _next = 0;
    int _waitLeft = 0;
};

}  // namespace Engine
