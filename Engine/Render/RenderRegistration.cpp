/*
 * Hands the render component types to the component registry and a sprite loader to the asset
 * database. The loader turns a name into a path under Sprites, decodes the PNG and returns a
 * Sprite that holds its own copy of the pixels. It returns null on any failure, but logs only a
 * path that does not resolve or a file that does not decode.
 */
#include "Engine/Render/RenderRegistration.h"

#include <stb_image.h>

#include <cstring>
#include <filesystem>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"

namespace Engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<SpriteRenderer>();
}

void RegisterRenderAssetLoaders(AssetDatabase& assets) {
    assets.RegisterLoader<Sprite>([](AssetDatabase& db, const std::string& name) -> std::shared_ptr<Sprite> {
        const std::string relative = "Sprites/" + name + ".png";
        AssetPath path = db.ResolvePath(relative);
        if (!path) {
            Log::Error(path.Error);
            return nullptr;
        }
        // The overload with an error code does not throw on a file system error; the file then
        // simply counts as missing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path.Full, ec)) return nullptr;
        int width = 0, height = 0, channels = 0;
        // The final 4 makes stb_image deliver RGBA whatever the file holds; channels receives the
        // file's own count and is not used. That is why the size below is width x height x 4.
        stbi_uc* pixels = stbi_load(path.Full.string().c_str(), &width, &height, &channels, 4);
        if (!pixels) {
            const char* reason = stbi_failure_reason();
            Log::Error(AssetDatabase::DisplayPath(relative) + ": not a readable PNG (" + (reason ? reason : "unknown") +
                       ")");
            return nullptr;
        }
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        std::memcpy(rgba.data(), pixels, rgba.size());
        // The buffer belongs to stb_image and has to go back through its own free function, so the
        // pixels were copied into a vector first.
        stbi_image_free(pixels);
        return std::make_shared<Sprite>(name, width, height, std::move(rgba));
    });
}

}  // namespace Engine
