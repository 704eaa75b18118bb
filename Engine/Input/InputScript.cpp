/*
 * Turns a text of timed commands into input events, frame by frame. Load reads a file and hands
 * its text to Parse, which runs each line through ParseLine and keeps only the text. FeedFrame
 * walks that text again with the same NextLine and ParseLine pair, so playback reads a line
 * exactly as the check did. Between frames it remembers its place in the text, the current line's
 * steps and the frames left to wait.
 */
#include "Engine/Input/InputScript.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "Engine/Core/NumberText.h"

namespace Engine {

// The view points into `text`, so it is valid only while that string lives unchanged. A last line
// without a newline ends at the text's size, and a final newline gives no extra empty line,
// because `pos` then equals the size and the callers' loops stop.
std::string_view InputScript::NextLine(const std::string& text, std::size_t& pos) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line(text.data() + pos, end - pos);
    pos = end < text.size() ? end + 1 : end;
    return line;
}

bool InputScript::ParseLine(std::string_view text, std::vector<Step>& steps, std::string& error) {
    steps.clear();
    std::istringstream words{std::string(text)};
    auto fail = [&](const std::string& what) {
        error = what;
        return false;
    };
    std::string first;
    if (!(words >> first) || first[0] == '#') return true;
    Step step;
    if (first == "wait") {
        std::string count;
        if (!(words >> count)) return fail("wait needs a frame count of 0 or more");
        std::uint64_t frames = 0;
        auto result = NumberText::ParseUnsigned(count, MaxWait, frames);
        if (result == NumberText::Result::OutOfRange)
            return fail("wait: " + NumberText::Quote(count) + " is out of range (0 to " + std::to_string(MaxWait) +
                        ")");
        if (result != NumberText::Result::Ok)
            return fail("wait: " + NumberText::Quote(count) + " is not a whole number of 0 or more");
        step.Type = Step::Kind::Wait;
        step.Frames = static_cast<int>(frames);
    } else if (first == "pointer") {
        std::string action, xText, yText;
        if (!(words >> action >> xText >> yText)) return fail("pointer needs down|move|up X Y");
        if (action == "down") step.Event.Type = InputEvent::Kind::PointerDown;
        else if (action == "move") step.Event.Type = InputEvent::Kind::PointerMove;
        else if (action == "up") step.Event.Type = InputEvent::Kind::PointerUp;
        else return fail("unknown pointer action " + NumberText::Quote(action));
        double x = 0, y = 0;
        for (auto [number, value] : {std::pair{&xText, &x}, std::pair{&yText, &y}}) {
            auto result = NumberText::ParseDouble(*number, -MaxPixel, MaxPixel, *value);
            if (result != NumberText::Result::Ok)
                return fail("pointer: " + NumberText::Describe(result, *number, -MaxPixel, MaxPixel));
        }
        step.Event.Position = {static_cast<float>(x), static_cast<float>(y)};
    } else if (first == "key") {
        std::string a, b;
        if (!(words >> a)) return fail("key needs a name");
        // `b` is read only after down or up, so in `key A B` the B is left for the check for extra
        // words below. `key down` with no name after it becomes a press of a key called down.
        if ((a == "down" || a == "up") && (words >> b)) {
            step.Event.Type = a == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            step.Event.Key = b;
        } else {
            // A press: down now, up after one frame.
            step.Event.Type = InputEvent::Kind::KeyDown;
            step.Event.Key = a;
            steps.push_back(step);
            Step wait;
            wait.Type = Step::Kind::Wait;
            wait.Frames = 1;
            steps.push_back(wait);
            step.Event.Type = InputEvent::Kind::KeyUp;
        }
    } else {
        return fail("unknown command " + NumberText::Quote(first));
    }
    // A word starting with '#' opens a trailing comment, so `wait 5 # pause` passes and `wait 5 6`
    // is refused.
    std::string extra;
    if (words >> extra && extra[0] != '#') return fail("unexpected " + NumberText::Quote(extra));
    steps.push_back(step);
    return true;
}

bool InputScript::Parse(const std::string& text, InputScript& out, std::string& error) {
    // Resetting first also clears the playback position, and a bad line leaves `out` as an empty
    // script.
    out = InputScript{};
    std::vector<Step> steps;
    std::size_t end = 0;
    int number = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        ++number;
        std::string_view line = NextLine(text, pos);
        if (!ParseLine(line, steps, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
        // Text after the last line with steps is dropped: `wait 1`, a newline and `# end` keep 7
        // characters. Finished compares the position with the text size, so a kept trailing
        // comment would hold it false for one more FeedFrame call.
        if (!steps.empty()) end = pos;
    }
    out._text = text.substr(0, end);
    return true;
}

std::vector<InputScript::Step> InputScript::Steps() const {
    std::vector<Step> all, line;
    std::string ignored;
    for (std::size_t pos = 0; pos < _text.size();) {
        ParseLine(NextLine(_text, pos), line, ignored);
        all.insert(all.end(), line.begin(), line.end());
    }
    return all;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    // A device or a pipe could be read forever; a script is a small regular file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    // A failed size query returns the largest uintmax_t value, so it is refused here too.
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
    // An empty file sets failbit on `buffer`, but str() still gives an empty string, so it loads
    // as a script without steps.
    buffer << file.rdbuf();
    if (!Parse(buffer.str(), out, error)) {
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
    std::string ignored;  // the text was checked when it was parsed
    for (;;) {
        if (_pendingNext >= _pending.size()) {
            if (_pos >= _text.size()) return;
            ParseLine(NextLine(_text, _pos), _pending, ignored);
            _pendingNext = 0;
            continue;
        }
        const Step& s = _pending[_pendingNext++];
        if (s.Type == Step::Kind::Wait) {
            // This frame counts as the first of the wait.
            _waitLeft = s.Frames > 0 ? s.Frames - 1 : 0;
            // `wait 3` returns here with 2 left and the next two calls count that down, so the
            // events after it are queued on the third call after this one. `wait 0` goes on in the
            // same frame.
            if (s.Frames > 0) return;
            continue;
        }
        input.Queue(s.Event);
    }
}

}  // namespace Engine
