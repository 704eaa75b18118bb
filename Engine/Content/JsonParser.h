#pragma once
// Internal to the content module: include it from .cpp files only.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Engine {

// Parses content text (comments allowed) into a document without ever throwing.
// A failure says where it happened: the line and column, and the JSON path of
// the value being read ("$.Waves[2].Delay"). Nesting is limited, so a hostile
// file cannot make later readers recurse without bound.
class JsonParser {
public:
    // Arrays and objects inside one another, the document itself counting as one.
    static constexpr std::size_t MaxDepth = 256;

    struct Error {
        std::string Path;     // "$" or deeper
        std::string Message;  // "parse error at line 2, column 1: ...", without the file
    };

    // False with `error` set (and `out` null) when the text is not a document.
    static bool Parse(const std::string& text, nlohmann::json& out, Error& error);

    // A path shortened for messages: the start and the end of a very deep one.
    static std::string ShortPath(const std::string& path);
};

}  // namespace Engine
