#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Input/Input.h"

namespace Engine {

// Timed input for headless runs and tests, one command per line:
//   pointer down X Y | pointer move X Y | pointer up X Y   (screen pixels)
//   key down NAME | key up NAME | key NAME                 (key NAME: down now, up a frame later)
//   wait N                                                 (let N frames run)
// Blank lines and lines starting with '#' are ignored.
// The whole text is checked when it is parsed, but only the text is kept: each line
// becomes its steps when the run reaches it, so a long script costs its own size.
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
    bool Finished() const { return _pos >= _text.size() && _pendingNext >= _pending.size() && _waitLeft == 0; }
    // Every step of the script, from its text.
    std::vector<Step> Steps() const;

private:
    // The steps of one line (none for a blank or a comment line); false with `error` on a bad line.
    static bool ParseLine(std::string_view line, std::vector<Step>& steps, std::string& error);
    // The next line from `pos`, moving `pos` past it.
    static std::string_view NextLine(const std::string& text, std::size_t& pos);

    std::string _text;
    std::size_t _pos = 0;
    std::vector<Step> _pending;  // the steps of the line being played
    std::size_t _pendingNext = 0;
    int _waitLeft = 0;
};

}  // namespace Engine
