#include "Engine/Content/JsonParser.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace Engine {

namespace {

using json = nlohmann::json;

// Builds the document like the library's own reader, but keeps the path of the
// value being read and refuses nesting beyond the limit instead of going on.
class PathTrackingReader {
public:
    explicit PathTrackingReader(json& root) : _root(root) {}

    bool null() { return Add(json(nullptr)); }
    bool boolean(bool v) { return Add(json(v)); }
    bool number_integer(json::number_integer_t v) { return Add(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Add(json(v)); }
    bool number_float(json::number_float_t v, const json::string_t&) { return Add(json(v)); }
    bool string(json::string_t& v) { return Add(json(std::move(v))); }
    bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool key(json::string_t& k) {
        Frame& top = _frames.back();
        top.Key = std::move(k);
        top.HasKey = true;
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        _position = position;
        // Drop the library's "[json.exception...] " tag; its syntax errors say where already.
        std::string what = e.what();
        if (auto tag = what.find("] "); tag != std::string::npos) what = what.substr(tag + 2);
        _hasPlace = what.rfind("parse error at line", 0) == 0;
        _message = e.id == 406 ? "number out of range: " + token : what;
        return false;
    }

    bool TooDeep() const { return _tooDeep; }
    bool MessageHasPlace() const { return _hasPlace; }
    const std::string& Message() const { return _message; }
    std::size_t Position() const { return _position; }

    // The path of the value being read when reading stopped. An array holds a
    // container as soon as it opens and a plain value once it is read.
    std::string Path() const {
        std::string path = "$";
        for (std::size_t i = 0; i < _frames.size(); ++i) {
            const Frame& f = _frames[i];
            const bool inner = i + 1 < _frames.size();  // a container inside this one is being read
            if (f.Node->is_array())
                path += "[" + std::to_string(f.Node->size() - (inner ? 1 : 0)) + "]";
            else if (f.HasKey)
                path += "." + f.Key;
        }
        return path;
    }

private:
    struct Frame {
        json* Node;
        std::string Key;
        bool HasKey = false;
    };

    json* Place(json&& value) {
        if (_frames.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Frame& top = _frames.back();
        if (top.Node->is_array()) {
            top.Node->push_back(std::move(value));
            return &top.Node->back();
        }
        json& slot = (*top.Node)[top.Key];
        slot = std::move(value);
        return &slot;
    }
    bool Add(json&& value) {
        Place(std::move(value));
        Done();
        return true;
    }
    // A member's value is whole: the next error is no longer about that member.
    void Done() {
        if (!_frames.empty()) _frames.back().HasKey = false;
    }
    bool Open(json&& container) {
        if (_frames.size() + 1 > JsonParser::MaxDepth) {
            _tooDeep = true;
            _message = "arrays and objects nest deeper than " + std::to_string(JsonParser::MaxDepth) + " levels";
            return false;
        }
        json* placed = Place(std::move(container));
        _frames.push_back(Frame{placed, {}, false});
        return true;
    }
    bool Close() {
        _frames.pop_back();
        Done();
        return true;
    }

    json& _root;
    std::vector<Frame> _frames;
    bool _tooDeep = false;
    bool _hasPlace = false;
    std::string _message;
    std::size_t _position = 0;
};

// "line L, column C" of a byte offset, counted as the library counts them.
std::string LineAndColumn(const std::string& text, std::size_t position) {
    if (position > text.size()) position = text.size();
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < position; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(position - lineStart);
}

}  // namespace

bool JsonParser::Parse(const std::string& text, nlohmann::json& out, Error& error) {
    out = json();
    PathTrackingReader reader(out);
    bool ok = false;
    try {
        ok = json::sax_parse(text, &reader, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        // The reader reports every failure itself; this is only a guard.
        error.Path = "$";
        error.Message = std::string("parse error: ") + e.what();
        out = json();
        return false;
    }
    if (ok) return true;
    error.Path = ShortPath(reader.Path());
    if (reader.TooDeep() || reader.MessageHasPlace())
        error.Message = reader.Message();
    else
        error.Message = "parse error at " + LineAndColumn(text, reader.Position()) + ": " + reader.Message();
    out = json();
    return false;
}

std::string JsonParser::ShortPath(const std::string& path) {
    constexpr std::size_t Head = 60, Tail = 80;
    if (path.size() <= Head + Tail + 3) return path;
    return path.substr(0, Head) + "..." + path.substr(path.size() - Tail);
}

}  // namespace Engine
