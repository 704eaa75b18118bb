/*
 * Reads a small text language of pointer, key and wait commands into a list of steps, then plays
 * it back frame by frame. Load checks and reads a file and hands its text to Parse, which fills
 * the steps. FeedFrame, called once before each frame, queues events until it meets a wait of at
 * least one frame. Its position is kept in _next and _waitLeft, so a script plays through once.
 */
#include "Engine/Input/InputScript.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "Engine/Core/NumberText.h"

namespace Engine {

bool InputScript::Parse(const std::string& text, InputScript& out, std::string& error) {
    // Starts from an empty script, so old steps and playback position are gone. After a failure,
    // `out` holds the steps read before the bad line.
    out = InputScript{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Returns false so that a caller can set the error and leave in one statement.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the text.
        ++number;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        Step step;
        if (first == "wait") {
            std::string count;
            if (!(words >> count)) return fail("wait needs a frame count of 0 or more");
            std::uint64_t frames = 0;
            auto result = NumberText::ParseUnsigned(count, MaxWait, frames);
            if (result == NumberText::Result::OutOfRange)
                return fail("wait: " + NumberText::Quote(count) + " is out of range (0 to " +
                            std::to_string(MaxWait) + ")");
            if (result != NumberText::Result::Ok)
                return fail("wait: " + NumberText::Quote(count) + " is not a whole number of 0 or more");
            step.Type = Step::Kind::Wait;
            // The cast can't overflow, since MaxWait fits in a 32-bit int.
            step.Frames = static_cast<int>(frames);
        } else if (first == "pointer") {
            std::string action, xText, yText;
            if (!(words >> action >> xText >> yText)) return fail("pointer needs down|move|up X Y");
            if (action == "down") step.Event.Type = InputEvent::Kind::PointerDown;
            else if (action == "move") step.Event.Type = InputEvent::Kind::PointerMove;
            else if (action == "up") step.Event.Type = InputEvent::Kind::PointerUp;
            else return fail("unknown pointer action " + NumberText::Quote(action));
            double x = 0, y = 0;
            for (auto [text, value] : {std::pair{&xText, &x}, std::pair{&yText, &y}}) {
                auto result = NumberText::ParseDouble(*text, -MaxPixel, MaxPixel, *value);
                if (result != NumberText::Result::Ok)
                    return fail("pointer: " + NumberText::Describe(result, *text, -MaxPixel, MaxPixel));
            }
            step.Event.Position = {static_cast<float>(x), static_cast<float>(y)};
        } else if (first == "key") {
            std::string a, b;
            if (!(words >> a)) return fail("key needs a name");
            // With no second word, "down" and "up" are taken as key names, so "key down" alone
            // presses a key called "down".
            if ((a == "down" || a == "up") && (words >> b)) {
                step.Event.Type = a == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                step.Event.Key = b;
            } else {
                // A press: down now, up after one frame.
                step.Event.Type = InputEvent::Kind::KeyDown;
                step.Event.Key = a;
                // "key Space" becomes three steps: down, a wait of 1, and up. The first two are
                // pushed here and the last by the common push at the end of the loop.
                out._steps.push_back(step);
                Step wait;
                wait.Type = Step::Kind::Wait;
                wait.Frames = 1;
                out._steps.push_back(wait);
                step.Event.Type = InputEvent::Kind::KeyUp;
            }
        } else {
            return fail("unknown command " + NumberText::Quote(first));
        }
        std::string extra;
        // Words after a complete command are refused unless they begin a '#' comment.
        if (words >> extra && extra[0] != '#') return fail("unexpected " + NumberText::Quote(extra));
        out._steps.push_back(step);
    }
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    // A device or a pipe could be read forever; a script is a small regular file.
    std::error_code ec;
    // The error_code form does not throw, and a missing file also gives false here.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    // On failure file_size returns the largest possible value, so a file whose size can't be read
    // is refused here too.
    if (std::filesystem::file_size(path, ec) > MaxFileSize) {
        error = "cannot read " + path + ": larger than " + std::to_string(MaxFileSize / (1024 * 1024)) + " MiB";
        return false;
    }
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << file.rdbuf();
    if (!Parse(buffer.str(), out, error)) {
        // Puts the path in front, giving "path: line N: ...".
        error = path + ": " + error;
        return false;
    }
    return true;
}

void InputScript::FeedFrame(Input& input) {
    if (_waitLeft > 0) {
        --_waitLeft;
        return;
    }
    while (_next < _steps.size()) {
        const Step& s = _steps[_next++];
        if (s.Type == Step::Kind::Wait) {
            // This frame counts as the first of the wait.
            _waitLeft = s.Frames > 0 ? s.Frames - 1 : 0;
            // "wait 0" takes no frame: the steps behind it are queued in this same call.
            if (s.Frames > 0) return;
            continue;
        }
        input.Queue(s.Event);
    }
}

}  // namespace Engine
