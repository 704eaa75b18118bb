/*
 * Draws one frame of a Runtime with OpenGL: opaque meshes, then translucent meshes and sprites,
 * particles, world overlays and finally screen overlays. Initialise has to succeed once with a
 * current context before Render does anything; it builds two shader programs, the primitive meshes
 * and the shared quad buffers. Meshes are drawn at once by DrawMesh, while quads collect in _batch
 * until FlushQuads sends them in one call. A batch is drawn with the GL state in force when it is
 * flushed, so code that changes state or draws something else has to flush first. _bound remembers
 * the program in use, and _textures caches one GL texture per live sprite.
 */
#include "Engine/Render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <iterator>
#include <vector>

#include "Engine/Cameras/Camera.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Media/ParticleEffect.h"
#include "Engine/Render/ParticleDrawing.h"
#include "Engine/Render/GlApi.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/PrimitiveMeshes.h"
#include "Engine/Render/ShaderProgram.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"

namespace Engine {

namespace {

const char* LitVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Ambient light blends from ground to sky by the normal's height: n.y = -1 gives all ground, 0 an
// even mix, 1 all sky. The wrap lets diffuse light reach past the edge: with uWrap at 0.5, a
// surface at right angles to the light still gets 0.5 / 1.5, about 0.33. gl_FrontFacing depends on
// the winding that DrawMesh sets for each mesh.
const char* LitFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uAmbient;
uniform float uWrap;
uniform bool uTwoSided;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    if (uTwoSided && !gl_FrontFacing) n = -n;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5) * uAmbient;
    float diffuse = clamp((dot(n, uLightDir) + uWrap) / (1.0 + uWrap), 0.0, 1.0);
    oColor = vec4(clamp(uColor.rgb * (ambient + uLightColor * diffuse), 0.0, 1.0), uColor.a);
}
)";

// Quads come in batches: each corner carries its clip-space position, texture
// coordinate, tint and radial fill, so quads that share a texture go in one draw.
const char* SpriteVertex = R"(#version 330 core
in vec4 aClip;
in vec2 aUv;
in vec4 aTint;
in vec4 aFillUvRect;
in float aFillDegrees;
out vec2 vUv;
flat out vec4 vTint;
flat out vec4 vFillUvRect;
flat out float vFillDegrees;
void main() {
    vUv = aUv;
    vTint = aTint;
    vFillUvRect = aFillUvRect;
    vFillDegrees = aFillDegrees;
    gl_Position = aClip;
}
)";

// A radial fill keeps the part of the image swept clockwise from its top by
// uFillDegrees around the centre of uFillUvRect (the whole image's texture
// rectangle, so a clipped piece still sweeps around the image's own centre).
const char* SpriteFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vTint;
flat in vec4 vFillUvRect;
flat in float vFillDegrees;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    if (vFillDegrees < 360.0) {
        vec2 centre = (vFillUvRect.xy + vFillUvRect.zw) * 0.5;
        vec2 extent = abs(vFillUvRect.zw - vFillUvRect.xy) * 0.5;
        vec2 p = (vUv - centre) / max(extent, vec2(1e-6));
        float angle = degrees(atan(p.x, -p.y));  // 0 at the top, clockwise; v runs down
        if (angle < 0.0) angle += 360.0;
        if (angle > vFillDegrees) discard;
    }
    oColor = texture(uTexture, vUv) * vTint;
}
)";

}  // namespace

// One corner of a batched quad, as the sprite program reads it.
struct Renderer::QuadVertex {
    // Already multiplied by the projection but not divided by w, so the GPU still does
    // perspective-correct interpolation. Initialise describes these fields to GL by size and
    // offset, so a change here needs one there too.
    float Clip[4];
    float Uv[2];
    float Tint[4];
    // The same for all four corners, as the shader takes it flat, without interpolation.
    float FillUvRect[4];
    float FillDegrees;
};

// A mesh or sprite waiting for its pass (opaque front to back, translucent back to front).
struct Renderer::QueuedDraw {
    float Depth;  // along the camera's forward
    // A sprite's sorting order, or 0 for a mesh. It only decides between draws of equal depth.
    int Order;
    int Index;  // scene order, keeps the sort stable
    bool IsSprite;
    Mat4 Model;
    Color Tint;
    // Index into _meshes; sprites put 0 here and do not use it.
    int Mesh;
    // Shared ownership keeps the sprite alive while it waits in the queue.
    std::shared_ptr<const Sprite> Image;
};

namespace {

// Maps the unit quad's X/Y onto the object's X/Z (flat) or X/Y, sized in world units.
Mat4 SpriteBasis(const SpriteRenderer& s) {
    Vec2 size = s.Size();
    Mat4 m(1.0f);
    // Flat sends the quad's Y to the object's Z. The third column takes the Y axis, so the matrix
    // still spans three directions; the quad has no Z extent, so its corners are not affected.
    if (s.Flat()) {
        m[0] = Vec4(size.x, 0, 0, 0);
        m[1] = Vec4(0, 0, size.y, 0);
        m[2] = Vec4(0, 1, 0, 0);
    } else {
        m[0] = Vec4(size.x, 0, 0, 0);
        m[1] = Vec4(0, size.y, 0, 0);
    }
    return m;
}

}  // namespace

// GL objects of one primitive. _meshes is indexed by the value of PrimitiveMesh, and Renderer's
// destructor deletes the names, not this struct.
struct Renderer::GpuMesh {
    GLuint Vao = 0, Vbo = 0, Ibo = 0;
    GLsizei IndexCount = 0;
    bool TwoSided = false;
};

// Points from the surface towards the light, because the shader takes its dot product with the
// normal, and has to be of unit length for that.
Vec3 Renderer::LightDirection() { return glm::normalize(Vec3(-0.35f, 1.0f, -0.55f)); }
Vec3 Renderer::LightColor() { return Vec3(1.0f, 0.96f, 0.9f) * 0.65f; }
// A component may exceed 1, as the shader clamps only the final colour.
Vec3 Renderer::SkyTint() { return {0.96f, 0.99f, 1.08f}; }
Vec3 Renderer::GroundTint() { return {1.0f, 0.93f, 0.84f}; }

Renderer::Renderer() : _gl(std::make_unique<GlApi>()) {}

Renderer::~Renderer() {
    // _ready is set as the last step of Initialise, so past this point every GL name below has
    // been made. The context has to be current, since all of this calls GL.
    if (!_ready) return;
    GlApi& gl = *_gl;
    for (int i = 0; i < _meshCount; ++i) {
        auto& mesh = _meshes[static_cast<std::size_t>(i)];
        gl.DeleteVertexArrays(1, &mesh.Vao);
        gl.DeleteBuffers(1, &mesh.Vbo);
        gl.DeleteBuffers(1, &mesh.Ibo);
    }
    gl.DeleteVertexArrays(1, &_quadVao);
    gl.DeleteBuffers(1, &_quadVbo);
    gl.DeleteBuffers(1, &_quadIbo);
    gl.DeleteTextures(1, &_whiteTexture);
    for (auto& [sprite, texture] : _textures) {
        // Clear the sprite's TextureId only if it still holds this texture's id, because another
        // renderer may have stored its own there. The map's key is a bare address and may dangle,
        // so the weak owner is asked instead.
        if (auto live = texture.Owner.lock(); live && live->TextureId == texture.Id)
            const_cast<Sprite&>(*live).TextureId = 0;
        gl.DeleteTextures(1, &texture.Id);
    }
    // The programs were built on *_gl, so they are released here while it is certain to exist.
    _lit.reset();
    _sprite.reset();
}

std::string Renderer::Describe() const { return _gl->Describe(); }

bool Renderer::Initialise(const GlProcLoader& loader, std::string& error) {
    // A repeated call succeeds without work and ignores the new loader.
    if (_ready) return true;
    if (!_gl->Load(loader, error)) return false;
    GlApi& gl = *_gl;
    _lit = std::make_unique<ShaderProgram>(gl);
    if (!_lit->Build(LitVertex, LitFragment, {"aPosition", "aNormal"}, error)) return false;
    _sprite = std::make_unique<ShaderProgram>(gl);
    if (!_sprite->Build(SpriteVertex, SpriteFragment, {"aClip", "aUv", "aTint", "aFillUvRect", "aFillDegrees"}, error))
        return false;

    // These are positional, so their order has to match the order of the fields in _litU.
    _litU = {_lit->Uniform("uModel"), _lit->Uniform("uViewProjection"), _lit->Uniform("uNormalMatrix"),
             _lit->Uniform("uColor"), _lit->Uniform("uLightDir"),       _lit->Uniform("uLightColor"),
             _lit->Uniform("uSky"),   _lit->Uniform("uGround"),         _lit->Uniform("uAmbient"),
             _lit->Uniform("uWrap"),  _lit->Uniform("uTwoSided")};
    _spriteU = {_sprite->Uniform("uTexture")};

    if (!BuildMeshes(error)) return false;

    gl.GenVertexArrays(1, &_quadVao);
    // The vertex array records the element buffer binding made below. FlushQuads relies on this:
    // it binds only _quadVao before it fills or reads the indices.
    gl.BindVertexArray(_quadVao);
    gl.GenBuffers(1, &_quadVbo);
    gl.GenBuffers(1, &_quadIbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
    // A row's position in this table is its attribute number, so the order has to match the names
    // given to _sprite->Build.
    const struct {
        int Size;
        std::size_t Offset;
    } attributes[] = {{4, offsetof(QuadVertex, Clip)},
                      {2, offsetof(QuadVertex, Uv)},
                      {4, offsetof(QuadVertex, Tint)},
                      {4, offsetof(QuadVertex, FillUvRect)},
                      {1, offsetof(QuadVertex, FillDegrees)}};
    for (GLuint i = 0; i < std::size(attributes); ++i) {
        gl.EnableVertexAttribArray(i);
        gl.VertexAttribPointer(i, attributes[i].Size, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                               reinterpret_cast<const void*>(attributes[i].Offset));
    }
    gl.BindVertexArray(0);

    // A quad without a sprite samples this one white texel, and white times the tint is the tint
    // itself. Plain rectangles therefore need no shader of their own.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl.GenTextures(1, &_whiteTexture);
    gl.BindTexture(GL_TEXTURE_2D, _whiteTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (GLenum e = gl.GetError(); e != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    _ready = true;
    return true;
}

bool Renderer::BuildMeshes(std::string& error) {
    GlApi& gl = *_gl;
    const PrimitiveMesh kinds[] = {PrimitiveMesh::Cube,    PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder,
                                   PrimitiveMesh::Capsule, PrimitiveMesh::Plane,  PrimitiveMesh::Quad,
                                   PrimitiveMesh::Cone};
    _meshCount = static_cast<int>(std::size(kinds));
    _meshes = std::make_unique<GpuMesh[]>(static_cast<std::size_t>(_meshCount));
    for (PrimitiveMesh kind : kinds) {
        int index = static_cast<int>(kind);
        // The enum value is the array index, so the seven kinds have to lie in 0 to 6. An
        // enumerator numbered past that is reported here instead of writing outside the array.
        if (index < 0 || index >= _meshCount) {
            error = "primitive meshes out of order";
            return false;
        }
        MeshData data = BuildPrimitiveMesh(kind);
        GpuMesh& m = _meshes[static_cast<std::size_t>(index)];
        gl.GenVertexArrays(1, &m.Vao);
        gl.BindVertexArray(m.Vao);
        gl.GenBuffers(1, &m.Vbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, m.Vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Vertices.size() * sizeof(MeshData::Vertex)),
                      data.Vertices.data(), GL_STATIC_DRAW);
        gl.GenBuffers(1, &m.Ibo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.Ibo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.Indices.size() * sizeof(std::uint32_t)),
                      data.Indices.data(), GL_STATIC_DRAW);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                               reinterpret_cast<const void*>(offsetof(MeshData::Vertex, Position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                               reinterpret_cast<const void*>(offsetof(MeshData::Vertex, Normal)));
        // Unbind before the next round, so that later element buffer bindings cannot alter this
        // mesh's vertex array.
        gl.BindVertexArray(0);
        m.IndexCount = static_cast<GLsizei>(data.Indices.size());
        m.TwoSided = data.TwoSided;
    }
    return true;
}

// Each pass has its own list, so the handle returned is only meaningful to RemoveOverlay together
// with the same pass.
EventHandle Renderer::AddOverlay(OverlayPass pass, std::function<void(Renderer&)> draw) {
    return (pass == OverlayPass::World ? _worldOverlays : _screenOverlays).Add(std::move(draw));
}

void Renderer::RemoveOverlay(OverlayPass pass, EventHandle handle) {
    (pass == OverlayPass::World ? _worldOverlays : _screenOverlays).Remove(handle);
}

// Deletes the textures whose sprite is gone. The cache holds sprites weakly and so does not keep
// them alive; Render calls this at the start of a frame, before it queues any quads.
void Renderer::ForgetDeadTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.Owner.expired()) {
            _gl->DeleteTextures(1, &it->second.Id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Gives the sprite's texture, uploading it on first use. A null sprite, or one whose pixel count
// does not match its size, gets the white texture and is not cached. It may flush the batch and
// change the texture binding, which is harmless because FlushQuads binds its own.
std::uint32_t Renderer::TextureFor(const std::shared_ptr<const Sprite>& sprite) {
    if (!sprite) return _whiteTexture;
    auto it = _textures.find(sprite.get());
    if (it != _textures.end()) {
        if (!it->second.Owner.expired()) return it->second.Id;
        // A new sprite at a freed one's address; quads of the old one still waiting go first.
        if (it->second.Id == _batchTexture) FlushQuads();
        _gl->DeleteTextures(1, &it->second.Id);
        _textures.erase(it);
    }
    const auto& pixels = sprite->Pixels();
    const int w = sprite->Width(), h = sprite->Height();
    if (w <= 0 || h <= 0 || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return _whiteTexture;

    GlApi& gl = *_gl;
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top row first, so v = 0 is the image's top.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The smaller levels are made here rather than by the driver: a software
    // driver makes them with a blit whose shader it compiles on first use, which
    // costs more than the whole first frame.
    std::vector<std::uint8_t> level;
    // GL_LINEAR_MIPMAP_LINEAR needs every level down to 1 x 1, or the texture is incomplete. A
    // side that reaches 1 stays there: 5 x 2 goes to 2 x 1 and then 1 x 1.
    for (int lw = w, lh = h, index = 1; lw > 1 || lh > 1; ++index) {
        // The first pass reads the sprite itself, later ones the level made just before.
        level = HalveRgba(index == 1 ? pixels.data() : level.data(), lw, lh);
        lw = std::max(1, lw / 2);
        lh = std::max(1, lh / 2);
        gl.TexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps filtering at one edge from mixing in texels of the opposite edge.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _textures[sprite.get()] = {sprite, id};
    const_cast<Sprite&>(*sprite).TextureId = id;
    return id;
}

// Skips the GL call when the program is already in use. That holds only while programs are
// switched through here, so Render resets _bound at the start and end of a frame.
void Renderer::Use(const ShaderProgram& program) {
    if (_bound == &program) return;
    program.Use();
    _bound = &program;
}

// Searching the scene is repeated only when the runtime or the structure version changes. The
// lists hold plain pointers, so they depend on that version changing whenever such an object comes
// or goes. Enabled states and transforms are read every frame and need no refresh.
void Renderer::RefreshDrawLists(Runtime& runtime) {
    const std::uint64_t version = SceneObject::StructureVersion();
    if (_listsFor == &runtime && _listsVersion == version) return;
    _meshList = runtime.FindObjectsOfType<MeshRenderer>();
    _spriteList = runtime.FindObjectsOfType<SpriteRenderer>();
    _particleList = runtime.FindObjectsOfType<ParticleEffect>();
    _listsFor = &runtime;
    _listsVersion = version;
}

// The lit program has to be in use already, because uniform calls go to the current program.
// Culling and winding are set on every call, so nothing left over from a quad batch matters.
void Renderer::DrawMesh(int mesh, const Mat4& model, const Color& color) {
    GlApi& gl = *_gl;
    const GpuMesh& m = _meshes[static_cast<std::size_t>(mesh)];
    glm::mat3 linear(model);
    float det = glm::determinant(linear);
    if (std::fabs(det) < 1e-12f) return;  // squashed flat: nothing to see, and no normal matrix
    // The inverse transpose keeps normals at right angles to the surface under uneven scale: a
    // stretch by 2 along X becomes 0.5 for the normal's X. The shader normalises the result.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    gl.UniformMatrix4fv(_litU.Model, 1, GL_FALSE, &model[0][0]);
    gl.UniformMatrix3fv(_litU.NormalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    gl.Uniform4fv(_litU.Color, 1, rgba);
    gl.Uniform1i(_litU.TwoSided, m.TwoSided ? 1 : 0);
    if (m.TwoSided) {
        gl.Disable(GL_CULL_FACE);
    } else {
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
    }
    // Triangles turn the other way on screen under a mirroring scale.
    gl.FrontFace(det > 0.0f ? GL_CW : GL_CCW);
    gl.BindVertexArray(m.Vao);
    gl.DrawElements(GL_TRIANGLES, m.IndexCount, GL_UNSIGNED_INT, nullptr);
    ++_stats.Meshes;
}

// Queues one quad; clipFromQuad takes the unit quad straight to clip space, so quads of different
// transforms can share a batch. Nothing reaches the GPU until FlushQuads.
void Renderer::DrawQuad(const Mat4& clipFromQuad, const Color& tint, const std::shared_ptr<const Sprite>& sprite,
                        const Vec4& uvRect, const RadialFill& fill) {
    const std::uint32_t texture = TextureFor(sprite);
    // Flush before storing the new texture, because FlushQuads draws the waiting quads with
    // _batchTexture.
    if (texture != _batchTexture) FlushQuads();
    _batchTexture = texture;
    // The unit quad's corners in strip order, and where each takes its texture
    // coordinate from (v runs down from the sprite's top row).
    static constexpr float Corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (const auto& corner : Corners) {
        const Vec4 clip = clipFromQuad * Vec4(corner[0], corner[1], 0.0f, 1.0f);
        // The V term is reversed, since Y goes up and v goes down. With a uvRect of (0, 0, 1, 1)
        // the lower left corner gets (0, 1) and the upper left (0, 0).
        const float tu = corner[0] + 0.5f, tv = corner[1] + 0.5f;
        _batch.push_back({{clip.x, clip.y, clip.z, clip.w},
                          {uvRect.x + (uvRect.z - uvRect.x) * tu, uvRect.w + (uvRect.y - uvRect.w) * tv},
                          {tint.r, tint.g, tint.b, tint.a},
                          {fill.FullUvRect.x, fill.FullUvRect.y, fill.FullUvRect.z, fill.FullUvRect.w},
                          fill.Degrees});
    }
}

// Draws the waiting quads in the order they were queued and empties the batch. Blending and depth
// state are left as the caller set them, but the sprite program stays in use and culling stays
// off.
void Renderer::FlushQuads() {
    if (_batch.empty()) return;
    GlApi& gl = *_gl;
    Use(*_sprite);
    gl.Disable(GL_CULL_FACE);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, _batchTexture);
    gl.Uniform1i(_spriteU.Texture, 0);
    gl.BindVertexArray(_quadVao);
    const std::size_t quads = _batch.size() / 4;
    // The index pattern is the same for every batch, so it is rebuilt only when too short, and at
    // least doubles: from room for 10, a batch of 12 makes room for 20. The second quad's indices
    // are 4 5 6 6 5 7.
    if (quads > _quadIndexCapacity) {
        // Two triangles a quad, (0 1 2) and (2 1 3) as a strip would make them.
        std::size_t capacity = std::max<std::size_t>(quads, 2 * _quadIndexCapacity);
        std::vector<std::uint32_t> indices;
        indices.reserve(capacity * 6);
        for (std::uint32_t q = 0; q < capacity; ++q)
            for (std::uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(4 * q + corner);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                      indices.data(), GL_STATIC_DRAW);
        _quadIndexCapacity = capacity;
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    // Giving the buffer new storage each time lets the driver keep the old data for draws still
    // under way instead of waiting for them.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_batch.size() * sizeof(QuadVertex)), _batch.data(),
                  GL_STREAM_DRAW);
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++_stats.QuadBatches;
    // Clearing keeps the vector's memory for the next batch.
    _batch.clear();
}

void Renderer::DrawScreenRect(const Vec2& min, const Vec2& max, const Color& tint,
                              const std::shared_ptr<const Sprite>& sprite, const Vec4& uvRect,
                              const RadialFill& fill) {
    // Pixels with the origin at the bottom left and Y up. The size is the one Render was last
    // given, so this belongs in an overlay callback.
    Mat4 pixels = glm::ortho(0.0f, static_cast<float>(_width), 0.0f, static_cast<float>(_height), -1.0f, 1.0f);
    Vec2 centre = (min + max) * 0.5f;
    // The unit quad is scaled to the size and moved to the centre: min (10, 20) and max (30, 60)
    // give scale (20, 40) about (20, 40), which puts its lower left corner back at (10, 20).
    Mat4 rect = glm::scale(glm::translate(Mat4(1.0f), Vec3(centre, 0.0f)), Vec3(max - min, 1.0f));
    DrawQuad(pixels * rect, tint, sprite, uvRect, fill);
}

void Renderer::Render(Runtime& runtime, int width, int height) {
    // Reset before the early return, so a frame that draws nothing also reports nothing.
    _stats = {};
    if (!_ready || width <= 0 || height <= 0) return;
    GlApi& gl = *_gl;
    _width = width;
    _height = height;
    ForgetDeadTextures();
    _bound = nullptr;

    Camera* camera = Camera::Main(runtime);
    // Without a camera the frame is cleared to black and the screen overlays are still drawn.
    Color background = camera ? camera->BackgroundColor() : Color::Black();
    gl.Viewport(0, 0, width, height);
    // glClear leaves the depth buffer alone while depth writes are off, so they have to be on
    // first.
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(background.r, background.g, background.b, background.a);
    gl.ClearDepth(1.0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        _stats.HadCamera = true;
        const Mat4 view = camera->ViewMatrix();
        const Mat4 viewProjection =
            camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * view;
        // View-space z of the object's origin. One depth stands for the whole object, so large or
        // crossing translucent objects are sorted only by their origins.
        auto depthOf = [&](const Mat4& model) { return (view * model[3]).z; };

        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LESS);
        gl.Disable(GL_BLEND);
        _bound = nullptr;
        Use(*_lit);
        // Uniforms stay with their program, so the camera and light values set here still apply
        // when the translucent loop returns to the lit program.
        gl.UniformMatrix4fv(_litU.ViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        const Vec3 light = LightDirection(), lightColor = LightColor(), sky = SkyTint(), ground = GroundTint();
        gl.Uniform3fv(_litU.LightDir, 1, &light[0]);
        gl.Uniform3fv(_litU.LightColor, 1, &lightColor[0]);
        gl.Uniform3fv(_litU.Sky, 1, &sky[0]);
        gl.Uniform3fv(_litU.Ground, 1, &ground[0]);
        gl.Uniform1f(_litU.Ambient, AmbientStrength());
        gl.Uniform1f(_litU.Wrap, LightWrap());

        RefreshDrawLists(runtime);
        // The queues are members, so clearing them each frame keeps their memory.
        std::vector<QueuedDraw>& translucent = _translucent;
        translucent.clear();
        _opaque.clear();
        int index = 0;
        for (MeshRenderer* mesh : _meshList) {
            if (!mesh->Enabled()) continue;
            int kind = static_cast<int>(mesh->Mesh());
            if (kind < 0 || kind >= _meshCount) continue;
            Mat4 model = mesh->GetTransform().LocalToWorld();
            // Offset and scale apply in the object's own space, inside its transform, and so turn
            // and scale with it.
            model = glm::scale(glm::translate(model, mesh->Offset()), mesh->Scale());
            const Color& c = mesh->GetColor();
            // Full alpha goes to the opaque pass and alpha between 0 and 1 to the translucent one;
            // at 0 or below the mesh is not drawn.
            if (c.a >= 1.0f)
                _opaque.push_back({depthOf(model), 0, index, false, model, c, kind, nullptr});
            else if (c.a > 0.0f)
                translucent.push_back({depthOf(model), 0, index, false, model, c, kind, nullptr});
            ++index;
        }
        // Opaque meshes front to back: the depth test then spares hidden pixels their shading.
        std::sort(_opaque.begin(), _opaque.end(), [](const QueuedDraw& a, const QueuedDraw& b) {
            if (a.Depth != b.Depth) return a.Depth < b.Depth;
            // std::sort may reorder equal elements, so scene order settles ties and the result
            // does not flicker between frames.
            return a.Index < b.Index;
        });
        // Drawn before any translucent item while depth writes are still on, so that those are
        // hidden behind solid meshes.
        for (const QueuedDraw& o : _opaque) DrawMesh(o.Mesh, o.Model, o.Tint);
        for (SpriteRenderer* sprite : _spriteList) {
            if (!sprite->Enabled()) continue;
            Mat4 model = sprite->GetTransform().LocalToWorld() * SpriteBasis(*sprite);
            // The index carries on from the meshes, so at equal depth and order a translucent mesh
            // is drawn before a sprite.
            translucent.push_back({depthOf(model), sprite->SortingOrder(), index++, true, model, sprite->GetColor(), 0,
                                   sprite->GetSprite().Shared()});
        }
        std::sort(translucent.begin(), translucent.end(), [](const QueuedDraw& a, const QueuedDraw& b) {
            // Farthest first, as blending needs what lies behind to be there already. At exactly
            // equal depth the higher sorting order is drawn later and so ends up on top.
            if (a.Depth != b.Depth) return a.Depth > b.Depth;
            if (a.Order != b.Order) return a.Order < b.Order;
            return a.Index < b.Index;
        });

        gl.Enable(GL_BLEND);
        // Alpha has its own factors so the target's coverage is kept: 0.5 over an opaque 1 gives
        // 0.5 + 1 x 0.5 = 1, where using source alpha for both would give 0.75.
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent items are tested against the solid meshes but leave no depth, so they do not
        // cut holes in one another.
        gl.DepthMask(GL_FALSE);
        for (const QueuedDraw& t : translucent) {
            if (t.IsSprite) {
                DrawQuad(viewProjection * t.Model, t.Tint, t.Image);
                ++_stats.Sprites;
            } else {
                // The waiting quads lie farther back and have to be drawn first. Flushing may
                // switch to the sprite program, hence the Use that follows.
                FlushQuads();
                Use(*_lit);
                DrawMesh(t.Mesh, t.Model, t.Tint);
            }
        }

        DrawParticles(*this, _particleList, view, viewProjection);

        // Overlay callbacks run under this projection. The flush after them has to come before the
        // depth test is turned off below, or world quads would show through solid meshes.
        _passProjection = viewProjection;
        _worldOverlays.Invoke(*this);
        FlushQuads();
    }

    // Set again because without a camera the block above did not run. Screen overlays ignore depth
    // and cover one another in drawing order.
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    _passProjection = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    _screenOverlays.Invoke(*this);
    FlushQuads();
    // Code between frames may use programs of its own, so the remembered one is no longer
    // reliable.
    _bound = nullptr;

    gl.BindVertexArray(0);
    // Leaves depth writes on and blending off for whatever uses the context next; with writes off,
    // a later depth clear would do nothing.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

}  // namespace Engine
