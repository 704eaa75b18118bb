#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// An image asset (Assets/Sprites/<name>.png), decoded to RGBA8 rows, top row first.
class Sprite {
public:
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
        : _name(std::move(name)), _width(width), _height(height), _rgba(std::move(rgba)) {}
    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<std::uint8_t>& Pixels() const { return _rgba; }
    // Set by the renderer once the image is on the GPU.
    std::uint32_t TextureId = 0;

private:
    std::string _name;
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _rgba;
};

}  // namespace Engine
