#include "Engine/Input/InputScript.h"

#include <fstream>
#include <sstream>

namespace Engine {

bool InputScript::Parse(const std::string& text, InputScript& out, std::string& error) {
    out = InputScript{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        Step step;
        if (first == "wait") {
            int frames = 0;
            if (!(words >> frames) || frames < 0) return fail("wait needs a frame count of 0 or more");
            step.Type = Step::Kind::Wait;
            step.Frames = frames;
        } else if (first == "pointer") {
            std::string action;
            float x = 0, y = 0;
            if (!(words >> action >> x >> y)) return fail("pointer needs down|move|up X Y");
            if (action == "down") step.Event.Type = InputEvent::Kind::PointerDown;
            else if (action == "move") step.Event.Type = InputEvent::Kind::PointerMove;
            else if (action == "up") step.Event.Type = InputEvent::Kind::PointerUp;
            else return fail("unknown pointer action '" + action + "'");
            step.Event.Position = {x, y};
        } else if (first == "key") {
            std::string a, b;
            if (!(words >> a)) return fail("key needs a name");
            if ((a == "down" || a == "up") && (words >> b)) {
                step.Event.Type = a == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                step.Event.Key = b;
            } else {
                // A press: down now, up after one frame.
                step.Event.Type = InputEvent::Kind::KeyDown;
                step.Event.Key = a;
                out._steps.push_back(step);
                Step wait;
                wait.Type = Step::Kind::Wait;
                wait.Frames = 1;
                out._steps.push_back(wait);
                step.Event.Type = InputEvent::Kind::KeyUp;
            }
        } else {
            return fail("unknown command '" + first + "'");
        }
        std::string extra;
        if (words >> extra && extra[0] != '#') return fail("unexpected '" + extra + "'");
        out._steps.push_back(step);
    }
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream buffer;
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
    while (_next < _steps.size()) {
        const Step& s = _steps[_next++];
        if (s.Type == Step::Kind::Wait) {
            // This frame counts as the first of the wait.
            _waitLeft = s.Frames > 0 ? s.Frames - 1 : 0;
            if (s.Frames > 0) return;
            continue;
        }
        input.Queue(s.Event);
    }
}

}  // namespace Engine
