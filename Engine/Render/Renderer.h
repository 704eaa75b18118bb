#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Render/GlProcLoader.h"

namespace Engine {

class GlApi;
class MeshRenderer;
class ParticleEffect;
class Runtime;
class SpriteRenderer;
class ShaderProgram;
class Sprite;

// Passes drawn after the scene, for the user interface: World runs with the
// camera's projection and the scene's depth (world-space canvases), Screen runs
// last in pixels with the origin at the bottom-left and no depth test.
enum class OverlayPass { World, Screen };

// Draws a runtime's scene with OpenGL 3.3 core into the framebuffer that is bound
// (a window's back buffer or an offscreen target), as seen by the main camera:
//  1. clear to the camera's background colour (black without a camera);
//  2. opaque mesh renderers, lit: a soft directional light from above-front,
//     ambient 0.35 with a slight sky/ground tint; colours are used as they are;
//  3. translucent meshes and sprite renderers, blended back to front by view
//     depth, equal depths drawn in ascending SortingOrder, depth-tested but not
//     written;
//  4. the World overlay passes, then the Screen overlay passes.
//  3b. playing particle effects, as camera-facing quads (ParticleDrawing.h);
// The renderer belongs to one GL context, which must be current whenever it is called.
// The part of an image a radial fill keeps: the sweep of `Degrees` (0..360)
// clockwise from the top around the centre of `FullUvRect`, the texture
// rectangle of the whole image (a piece cut by a mask keeps the image's centre).
struct RadialFill {
    float Degrees = 360.0f;
    Vec4 FullUvRect{0, 0, 1, 1};
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Loads the GL entry points and builds programs and meshes; false with `error`.
    bool Initialise(const GlProcLoader& loader, std::string& error);
    bool IsReady() const { return _ready; }
    // The context's renderer and version, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5 ...".
    std::string Describe() const;
    GlApi& Gl() { return *_gl; }

    // Draws the scene into the bound framebuffer of width x height pixels.
    void Render(Runtime& runtime, int width, int height);

    // Overlay passes, called in the order added within their pass.
    EventHandle AddOverlay(OverlayPass pass, std::function<void(Renderer&)> draw);
    void RemoveOverlay(OverlayPass pass, EventHandle handle);

    // For overlay passes. The projection of the pass that runs: the camera's view and
    // projection in World, pixels (bottom-left origin) in Screen.
    const Mat4& PassProjection() const { return _passProjection; }
    int TargetWidth() const { return _width; }
    int TargetHeight() const { return _height; }
    // Draws the unit quad (X/Y from -0.5 to 0.5) through `clipFromQuad`, textured with
    // `sprite` (or plain) and tinted, blended. Quads are drawn in batches, in the order
    // given: a run of quads with one texture is one draw, sent when the texture changes,
    // a mesh is drawn or the pass ends. `uvRect` is (u0, v0, u1, v1) with v = 0
    // at the sprite's top row.
    // A sprite's pixels go to the GPU once, on first use, and are freed after the sprite is.
    // `fill` keeps only a clockwise sweep from the top of the whole image (see RadialFill).
    void DrawQuad(const Mat4& clipFromQuad, const Color& tint, const std::shared_ptr<const Sprite>& sprite = nullptr,
                  const Vec4& uvRect = {0, 0, 1, 1}, const RadialFill& fill = {});
    // A rectangle in screen pixels (Screen pass).
    void DrawScreenRect(const Vec2& min, const Vec2& max, const Color& tint,
                        const std::shared_ptr<const Sprite>& sprite = nullptr, const Vec4& uvRect = {0, 0, 1, 1},
                        const RadialFill& fill = {});

    // What the last Render drew.
    struct FrameStats {
        int Meshes = 0;
        int Sprites = 0;
        int QuadBatches = 0;  // draw calls for quads: one per run of quads with the same texture
        bool HadCamera = false;
    };
    const FrameStats& LastFrame() const { return _stats; }

    // The light: direction towards it (unit), its colour, the ambient strength and tints.
    static Vec3 LightDirection();
    static Vec3 LightColor();
    static float AmbientStrength() { return 0.35f; }
    static Vec3 SkyTint();
    static Vec3 GroundTint();
    // How far diffuse light wraps past the terminator; softens the shading.
    static float LightWrap() { return 0.25f; }

private:
    struct GpuMesh;
    struct SpriteTexture {
        std::weak_ptr<const Sprite> Owner;
        std::uint32_t Id = 0;
    };

    bool BuildMeshes(std::string& error);
    std::uint32_t TextureFor(const std::shared_ptr<const Sprite>& sprite);
    void ForgetDeadTextures();
    void DrawMesh(int mesh, const Mat4& model, const Color& color);
    void Use(const ShaderProgram& program);
    void FlushQuads();
    // The mesh, sprite and particle renderers of the loaded scenes in hierarchy order, found
    // again only when the hierarchy's structure changed.
    void RefreshDrawLists(Runtime& runtime);

    std::unique_ptr<GlApi> _gl;
    std::unique_ptr<ShaderProgram> _lit;
    std::unique_ptr<ShaderProgram> _sprite;
    std::unique_ptr<GpuMesh[]> _meshes;
    int _meshCount = 0;
    std::uint32_t _quadVao = 0, _quadVbo = 0, _quadIbo = 0;
    struct QuadVertex;
    std::vector<QuadVertex> _batch;  // corners of the quads not drawn yet, reused
    std::uint32_t _batchTexture = 0;
    std::size_t _quadIndexCapacity = 0;  // quads the index buffer covers
    std::uint32_t _whiteTexture = 0;
    std::unordered_map<const Sprite*, SpriteTexture> _textures;
    Event<Renderer&> _worldOverlays;
    Event<Renderer&> _screenOverlays;
    Mat4 _passProjection{1.0f};
    int _width = 0, _height = 0;
    FrameStats _stats;
    bool _ready = false;
    const ShaderProgram* _bound = nullptr;  // the program in use, within one Render
    struct QueuedDraw;
    std::vector<QueuedDraw> _translucent;  // reused from frame to frame
    std::vector<QueuedDraw> _opaque;
    std::vector<MeshRenderer*> _meshList;
    std::vector<SpriteRenderer*> _spriteList;
    std::vector<ParticleEffect*> _particleList;
    const Runtime* _listsFor = nullptr;
    std::uint64_t _listsVersion = 0;

    struct Uniforms {
        int Model = -1, ViewProjection = -1, NormalMatrix = -1, Color = -1, LightDir = -1, LightColor = -1, Sky = -1,
            Ground = -1, Ambient = -1, Wrap = -1, TwoSided = -1;
    } _litU;
    struct SpriteUniforms {
        int Texture = -1;
    } _spriteU;
};

}  // namespace Engine
