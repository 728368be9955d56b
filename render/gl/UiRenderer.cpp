#include "render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "render/text/TextLayout.h"

namespace render {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {

// Sprites, flat pieces and glyphs with and without an outline each have their own program: the
// software rasteriser runs every branch of a shader on every pixel, so one program for all would
// pay for all on each pixel. The vertex layout and the vertex shader are shared (a sprite's
// fragment shader leaves the glyph's outline and field unread) and a frame's vertices stay in one
// buffer, drawn in runs of one kind.

// A sprite at its own size or larger reads level 0 of the atlas (uTex's sampler); one drawn
// smaller than its cell is the same program over the atlas through its mip levels.
const char* kUiSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() { outColor = texture(uTex, vUv) * vColor; }
)";

// A large piece of a sprite whose texels are all one colour (the middle of a panel): that colour
// is already in the vertex colour, so no texel is read.
const char* kUiFlatFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 aOutline;
layout(location = 5) in vec3 aField;
uniform vec2 uScreen;
uniform vec2 uTexSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec3 vField;
void main() {
    vUv = aUv / uTexSize;
    vColor = aColor;
    vOutline = aOutline;
    vField = aField;
    gl_Position = vec4(aPos.xy / uScreen * 2.0 - 1.0, aPos.z, 1.0);
}
)";

// Glyphs are distance fields (0.5 on the outline, more inside): the edge is smoothed over about
// a screen pixel at any scale. vField holds the edge and the outline's width beyond it (field
// units) and either an extra softness (SOFT undefined: the smoothing follows the field's change
// across the pixel, which keeps thin strokes of small text crisp) or, for shadows much softer
// than a pixel (SOFT), 1 / (2 * that softness), so the pixel's change need not be worked out.
// OUTLINE draws an outline of its own colour around the glyph, under its fill. Glyphs come out
// with their colour already times their coverage, blended with (1, 1 - alpha).
const char* kUiGlyphFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec3 vField;
#ifdef OUTLINE
in vec4 vOutline;
#endif
uniform sampler2D uTex;
out vec4 outColor;
void main() {
    float d = texture(uTex, vUv).r;
#ifdef SOFT
    float k = vField.z;
#else
    float k = 0.5 / max(fwidth(d) * 0.7, max(vField.z, 1e-4));
#endif
#ifdef OUTLINE
    vec2 t = clamp((d - vec2(vField.x, vField.x - vField.y)) * k + 0.5, 0.0, 1.0);
    vec2 s = t * t * (3.0 - 2.0 * t);
    float fill = vColor.a * s.x;
    float line = vOutline.a * s.y * (1.0 - fill);
    outColor = vec4(vColor.rgb * fill + vOutline.rgb * line, fill + line);
#else
    float t = clamp((d - vField.x) * k + 0.5, 0.0, 1.0);
    float a = vColor.a * t * t * (3.0 - 2.0 * t);
    outColor = vec4(vColor.rgb * a, a);
#endif
}
)";

}  // namespace

struct UiRenderer::Frame {
    Vec2 origin, ax, ay;  // screen = origin + ax * x + ay * y for local x, y from bottom left
    Vec2 Map(float x, float y) const { return origin + ax * x + ay * y; }
};

UiRenderer::UiRenderer() : _glyphs(GlyphAtlas::CreateDefault()) {}

UiRenderer::~UiRenderer() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_spriteTex) glDeleteTextures(1, &_spriteTex);
    if (_glyphTex) glDeleteTextures(1, &_glyphTex);
    if (_flatSampler) glDeleteSamplers(1, &_flatSampler);
}

bool UiRenderer::BuildProgram() {
    if (_programTried) return _programReady;
    _programTried = true;
    _programReady = _sprite.Build("ui sprites", kUiVertex, kUiSpriteFragment) &&
                    _flat.Build("ui flat", kUiVertex, kUiFlatFragment) && BuildGlyphPrograms();
    if (!_programReady)
        engine::Log::Error("renderer: the UI's shaders could not be built; no UI is drawn");
    return _programReady;
}

bool UiRenderer::BuildGlyphPrograms() {
    static const char* kNames[4] = {"ui glyphs", "ui outlined glyphs", "ui soft glyphs",
                                    "ui soft outlined glyphs"};
    for (int i = 0; i < 4; ++i) {
        std::string source = "#version 300 es\n";
        if (i & 1) source += "#define OUTLINE\n";
        if (i & 2) source += "#define SOFT\n";
        source += kUiGlyphFragment;
        if (!_glyph[i].Build(kNames[i], kUiVertex, source.c_str())) return false;
    }
    return true;
}

bool UiRenderer::Init() {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(20));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(36));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(40));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(56));
    glBindVertexArray(0);

    // Sprites at their own size or larger read level 0 only; smaller ones (icons in small
    // slots) go through the mip levels. One texture, two samplers.
    glGenSamplers(1, &_flatSampler);
    glSamplerParameteri(_flatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(_flatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(_flatSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(_flatSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SyncSprites();

    glGenTextures(1, &_glyphTex);
    glBindTexture(GL_TEXTURE_2D, _glyphTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void UiRenderer::SyncSprites() {
    if (_spriteVersion == _sprites.version()) return;
    _spriteVersion = _sprites.version();
    std::vector<int> cells = _sprites.takeDirtyCells();
    if (!_spriteTex || _spriteTexHeight != _sprites.height()) {
        // A new texture at the atlas's new height, every cell in use uploaded into it.
        if (_spriteTex) glDeleteTextures(1, &_spriteTex);
        glGenTextures(1, &_spriteTex);
        glBindTexture(GL_TEXTURE_2D, _spriteTex);
        glTexStorage2D(GL_TEXTURE_2D, kSpriteLevels, GL_RGBA8, _sprites.width(), _sprites.height());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#ifndef __EMSCRIPTEN__
        // WebGL hands out every texture cleared already.
        ClearSpriteTexture();
#endif
        _spriteTexHeight = _sprites.height();
        cells.clear();
        for (int i = 0; i < _sprites.cellCount(); ++i) cells.push_back(i);
    }
    glBindTexture(GL_TEXTURE_2D, _spriteTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Each cell with its own mip levels, averaged here rather than by glGenerateMipmap (which
    // costs a software renderer a hundred milliseconds the first time and ten on every icon
    // painted after). Cells are 128 texels on a 128-texel grid, so a cell's first 8 levels
    // depend on that cell alone; the texture has no smaller levels (an icon that small is
    // under a pixel).
    std::vector<uint8_t> level, next;
    for (int index : cells) {
        const std::vector<uint8_t>& pixels = _sprites.cellPixels(index);
        const int x = SpriteAtlas::CellX(index), y = SpriteAtlas::CellY(index);
        int size = SpriteAtlas::kCell;
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, size, size, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
        level = pixels;
        for (int lv = 1; lv < kSpriteLevels; ++lv) {
            const int half = size / 2;
            next.assign(static_cast<size_t>(half) * half * 4, 0);
            for (int r = 0; r < half; ++r)
                for (int c = 0; c < half; ++c) {
                    const uint8_t* a = &level[(static_cast<size_t>(2 * r) * size + 2 * c) * 4];
                    const uint8_t* b = a + 4;
                    const uint8_t* d = a + static_cast<size_t>(size) * 4;
                    const uint8_t* e = d + 4;
                    uint8_t* o = &next[(static_cast<size_t>(r) * half + c) * 4];
                    for (int k = 0; k < 4; ++k)
                        o[k] = static_cast<uint8_t>((a[k] + b[k] + d[k] + e[k] + 2) / 4);
                }
            glTexSubImage2D(GL_TEXTURE_2D, lv, x >> lv, y >> lv, half, half, GL_RGBA,
                            GL_UNSIGNED_BYTE, next.data());
            level.swap(next);
            size = half;
        }
    }
}

void UiRenderer::ClearSpriteTexture() {
    // Storage starts undefined; the texels between cells are made clear, as filtering at a
    // cell's edge reads them.
    GLint framebuffer = 0, viewport[4] = {};
    GLfloat clear[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glClearColor(0, 0, 0, 0);
    for (int lv = 0; lv < kSpriteLevels; ++lv) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _spriteTex, lv);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glDeleteFramebuffers(1, &fbo);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void UiRenderer::PaintPendingIcons() {
    if (finishedIcons)
        for (auto& [meshId, picture] : finishedIcons())
            if (!picture.empty()) _sprites.SetIcon("icon/" + meshId, picture);
    auto& pending = _sprites.pendingIcons();
    if (pending.empty()) return;
    std::vector<std::string> ids;
    ids.swap(pending);
    if (!startIcons) return;
    std::vector<std::string> meshIds;
    meshIds.reserve(ids.size());
    for (const std::string& id : ids) meshIds.push_back(id.substr(5));  // after "icon/"
    startIcons(meshIds);
}

void UiRenderer::Draw(engine::Engine& engine, int width, int height) {
    CollectOverlay(engine);
    if (_verts.empty()) return;
    Submit(width, height, false);
}

void UiRenderer::CollectOverlay(engine::Engine& engine) {
    PruneLayouts();
    _verts.clear();
    _world = false;
    _z = 0;
    _glyphsThisFrame = 0;
    _fallbacksThisFrame = 0;
    // DrawWorld found this frame's canvases just before; otherwise look now.
    if (!_rootsFresh) FindRootCanvases(engine);
    _rootsFresh = false;
    std::vector<engine::Canvas*> canvases;
    canvases.swap(_overlayRoots);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (engine::Canvas* c : canvases) Walk(c->transform());
    _lastGlyphs = _glyphsThisFrame;
    _lastFallbacks = _fallbacksThisFrame;
}

void UiRenderer::FindRootCanvases(engine::Engine& engine) {
    _overlayRoots.clear();
    _worldRoots.clear();
    for (engine::Canvas* c : engine.FindObjectsOfType<engine::Canvas>()) {
        if (!c->enabled() || !c->isRootCanvas()) continue;
        (c->renderMode == engine::RenderMode::WorldSpace ? _worldRoots : _overlayRoots)
            .push_back(c);
    }
}

void UiRenderer::SyncGlyphs() {
    if (_glyphVersion == _glyphs->version()) return;
    _glyphVersion = _glyphs->version();
    glBindTexture(GL_TEXTURE_2D, _glyphTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _glyphs->width(), _glyphs->height(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, _glyphs->pixels().data());
}

void UiRenderer::Submit(int width, int height, bool depthTested) {
    if (!BuildProgram()) return;
    SyncSprites();
    SyncGlyphs();
    glViewport(0, 0, width, height);
    if (depthTested) {
        // Into the scene: its meshes in front hide the labels; labels write no depth.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Sprites read unit 0 (level 0 only), glyphs unit 1, sprites drawn small unit 2 (the same
    // atlas through its mip levels).
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _spriteTex);
    glBindSampler(0, _flatSampler);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _glyphTex);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, _spriteTex);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_verts.size() * sizeof(Vertex)),
                 _verts.data(), GL_STREAM_DRAW);
    // Glyph coordinates stay in texels: the atlas may have grown while this frame was laid out.
    const float screen[2] = {static_cast<float>(width), static_cast<float>(height)};
    const float spriteSize[2] = {static_cast<float>(_sprites.width()),
                                 static_cast<float>(_sprites.height())};
    const float glyphSize[2] = {static_cast<float>(_glyphs->width()),
                                static_cast<float>(_glyphs->height())};
    int current = -1, spriteUnit = -1;
    bool set[kPrograms] = {};
    size_t first = 0;
    auto flush = [&](size_t end) {
        if (end > first)
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first),
                         static_cast<GLsizei>(end - first));
        first = end;
    };
    // Runs of one kind, in the order they were laid out: each its own program. Glyphs blend
    // their premultiplied colour.
    bool premultiplied = false;
    for (size_t v = 0; v < _verts.size(); v += 3) {
        const int kind = static_cast<int>(_verts[v].mode + 0.5f);
        if (kind == current) continue;
        flush(v);
        current = kind;
        const int glyphProgram = kind == kModeGlyph               ? 0
                                 : kind == kModeOutlinedGlyph     ? 1
                                 : kind == kModeSoftGlyph         ? 2
                                 : kind == kModeSoftOutlinedGlyph ? 3
                                                                  : -1;
        const bool glyph = glyphProgram >= 0;
        const int program = kind == kModeSpriteSmall ? kModeSprite : kind;
        ShaderProgram& p = glyph ? _glyph[glyphProgram] : kind == kModeFlat ? _flat : _sprite;
        p.Use();
        if (!set[program]) {
            set[program] = true;
            glUniform2fv(p.Uniform("uScreen"), 1, screen);
            glUniform2fv(p.Uniform("uTexSize"), 1, glyph ? glyphSize : spriteSize);
            if (glyph) glUniform1i(p.Uniform("uTex"), 1);
        }
        if (program == kModeSprite && spriteUnit != kind)
            glUniform1i(p.Uniform("uTex"), spriteUnit = kind);
        if (glyph != premultiplied) {
            premultiplied = glyph;
            glBlendFuncSeparate(glyph ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    flush(_verts.size());
    if (premultiplied)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindSampler(0, 0);  // the particles read the same texture with its own filtering
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    if (depthTested) glDisable(GL_DEPTH_TEST);
}

namespace {

// A world canvas whose own size on screen is below this share of the readable size is not
// drawn; it fades in up to the second share.
constexpr float kWorldHiddenRatio = 0.3f;
// The share of the text size setting's growth that labels in the scene take.
constexpr float kWorldSizeShare = 0.5f;
constexpr float kWorldShownRatio = 0.45f;

}  // namespace

float UiRenderer::MinWorldEmPixels(int width, int height) {
    // A phone held upright is about 390 CSS pixels wide; its labels want 15 of them.
    return 15.f * static_cast<float>(std::max(1, std::min(width, height))) / 390.f;
}

namespace {

// The smallest run of the labels under `t`, in the units of the canvas whose one unit is
// `canvasUnit` world units long; 0 when no label shows text.
float SmallestRun(engine::Transform* t, float canvasUnit) {
    engine::GameObject* go = t->gameObject();
    if (!go->activeSelf()) return 0;
    if (auto* nested = go->GetComponent<engine::Canvas>(); nested && !nested->enabled()) return 0;
    float smallest = 0;
    auto keep = [&](float v) {
        if (v > 0 && (smallest == 0 || v < smallest)) smallest = v;
    };
    if (auto* text = go->GetComponent<engine::Text>();
        text && text->enabled() && !text->text.empty()) {
        const float scale = glm::length(Vec3(t->localToWorldMatrix()[0])) / canvasUnit;
        for (const engine::TextRun& r : text->Parse())
            if (r.text.find_first_not_of(' ') != std::string::npos) keep(r.fontSize * scale);
    }
    for (engine::Transform* child : t->children()) keep(SmallestRun(child, canvasUnit));
    return smallest;
}

}  // namespace

const std::vector<UiRenderer::WorldLabel>& UiRenderer::CollectWorld(engine::Engine& engine,
                                                                    int width, int height) {
    _verts.clear();
    _worldLabels.clear();
    _glyphsThisFrame = 0;
    _fallbacksThisFrame = 0;
    FindRootCanvases(engine);
    engine::Camera* camera = engine::Camera::main();
    if (camera && width > 0 && height > 0) {
        const engine::Mat4 proj = camera->projectionMatrix();
        const engine::Mat4 viewProj = proj * camera->viewMatrix();
        const Vec3 eye = camera->transform()->position();
        const float minEm = MinWorldEmPixels(width, height);
        struct Entry {
            engine::Canvas* canvas;
            engine::Mat4 toCanvas;
            Vec2 anchor;
            float pixels, z, depth, alpha;
        };
        std::vector<Entry> entries;
        for (engine::Canvas* c : _worldRoots) {
            const engine::Mat4& toWorld = c->transform()->localToWorldMatrix();
            const float unit = glm::length(Vec3(toWorld[0]));
            if (!(unit > 1e-6f) || !std::isfinite(unit)) continue;  // scaled away
            const Vec3 origin(toWorld[3]);
            const engine::Vec4 clip = viewProj * engine::Vec4(origin, 1);
            if (!(clip.w > 1e-4f)) continue;  // behind the camera
            const Vec3 ndc = Vec3(clip) / clip.w;
            // Off the screen, with a margin for a label wider than its anchor: not laid out.
            if (std::abs(ndc.x) > 1.3f || std::abs(ndc.y) > 1.3f || ndc.z < -1 || ndc.z > 1)
                continue;
            const float smallest = SmallestRun(c->transform(), unit);
            if (smallest <= 0) continue;  // nothing to read
            // Pixels per canvas unit at the canvas's depth, raised until the smallest run reads.
            // A canvas seen from much farther than it was made for (the shop's wide shot, the
            // flight's pull-back) fades out instead of crowding the little scene with big text.
            float pixels = unit * proj[1][1] * 0.5f * static_cast<float>(height) / clip.w;
            const float ratio = pixels * smallest / minEm;
            if (!(ratio > kWorldHiddenRatio)) continue;
            const float alpha = std::clamp(
                (ratio - kWorldHiddenRatio) / (kWorldShownRatio - kWorldHiddenRatio), 0.f, 1.f);
            // Glyphs are distance fields: any size draws from the same raster, so the size
            // follows the camera smoothly.
            pixels = std::max(pixels, minEm / smallest);
            // The depth a little towards the camera, so a label on a face is not hidden by it.
            const Vec3 toEye = eye - origin;
            const float dist = glm::length(toEye);
            const Vec3 nearer = dist > 0.1f ? origin + toEye * (0.05f / dist) : origin;
            const engine::Vec4 nclip = viewProj * engine::Vec4(nearer, 1);
            const float z = nclip.w > 1e-4f ? std::clamp(nclip.z / nclip.w, -1.f, 1.f) : ndc.z;
            entries.push_back({c, glm::inverse(toWorld),
                               Vec2((ndc.x + 1) * 0.5f * static_cast<float>(width),
                                    (ndc.y + 1) * 0.5f * static_cast<float>(height)),
                               pixels, z, clip.w, alpha});
        }
        // Far to near: a nearer label blends over a farther one.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
        _world = true;
        for (const Entry& e : entries) {
            _toCanvas = e.toCanvas;
            _anchor = e.anchor;
            _canvasPixels = e.pixels;
            _z = e.z;
            _depth = e.depth;
            _worldAlpha = e.alpha;
            Walk(e.canvas->transform());
        }
        _world = false;
        _z = 0;
        _worldAlpha = 1;
    }
    _lastWorldGlyphs = _glyphsThisFrame;
    _lastWorldFallbacks = _fallbacksThisFrame;
    return _worldLabels;
}

void UiRenderer::DrawWorld(engine::Engine& engine, int width, int height) {
    CollectWorld(engine, width, height);
    _rootsFresh = true;  // the overlay pass that follows uses the same canvases
    if (_verts.empty()) return;
    Submit(width, height, true);
}

Vec2 UiRenderer::ToScreen(const Vec3& world) const {
    const engine::Vec4 local = _toCanvas * engine::Vec4(world, 1);
    return _anchor + Vec2(local.x, local.y) * _canvasPixels;
}

void UiRenderer::Walk(engine::Transform* t) {
    engine::GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    if (auto* nested = go->GetComponent<engine::Canvas>(); nested && !nested->enabled()) return;
    for (const auto& c : go->components()) {
        if (!c->enabled()) continue;
        if (auto* image = engine::ComponentCast<engine::Image>(c.get()))
            DrawImage(*image);
        else if (auto* text = engine::ComponentCast<engine::Text>(c.get()))
            DrawText(*text);
    }
    for (engine::Transform* child : t->children()) Walk(child);
}

void UiRenderer::Quad(const Frame& f, float x0, float y0, float x1, float y1, float u0, float v0,
                      float u1, float v1, const Color& c, float mode, float skew) {
    if (x1 <= x0 || y1 <= y0) return;
    if (mode == static_cast<float>(kModeSprite) &&
        SpriteMinified(f, x1 - x0, y1 - y0, u1 - u0, v1 - v0))
        mode = static_cast<float>(kModeSpriteSmall);
    const Vec2 p00 = f.Map(x0, y0), p10 = f.Map(x1, y0), p11 = f.Map(x1 + skew, y1),
               p01 = f.Map(x0 + skew, y1);
    auto v = [&](Vec2 p, float u, float w) {
        _verts.push_back({p.x, p.y, _z, u, w, c.r, c.g, c.b, c.a, mode, 0, 0, 0, 0, 0, 0, 0});
    };
    v(p00, u0, v0), v(p10, u1, v0), v(p11, u1, v1);
    v(p00, u0, v0), v(p11, u1, v1), v(p01, u0, v1);
}

bool UiRenderer::SpriteMinified(const Frame& f, float w, float h, float du, float dv) {
    // Screen pixels per texel along each side; below one the cell is drawn smaller than it is.
    const float sx = glm::length(f.ax) * w, sy = glm::length(f.ay) * h;
    return sx < 0.99f * std::abs(du) || sy < 0.99f * std::abs(dv);
}

void UiRenderer::Triangle(const Frame& f, const Vec2 p[3], const Vec2 uv[3], const Color& c,
                          float mode) {
    for (int i = 0; i < 3; ++i) {
        Vec2 s = f.Map(p[i].x, p[i].y);
        _verts.push_back(
            {s.x, s.y, _z, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a, mode, 0, 0, 0, 0, 0, 0, 0});
    }
}

void UiRenderer::DrawImage(engine::Image& image) {
    engine::RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Color color = image.drawColor();
    color.a *= _worldAlpha;
    if (color.a <= 0.002f) return;
    engine::Rect r = rt->rect();
    float w = r.width, h = r.height;
    if (!(w > 0) || !(h > 0)) return;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    if (_world)
        for (Vec3& c : corners) c = Vec3(ToScreen(c), 0);
    Frame f{Vec2(corners[0]), (Vec2(corners[3]) - Vec2(corners[0])) / w,
            (Vec2(corners[1]) - Vec2(corners[0])) / h};
    const SpriteCell& cell = _sprites.Find(image.sprite);
    // Texel coordinates: the atlas may grow (taller) while this frame is collected.
    const float iw = 1.f, ih = 1.f;
    // Half a texel in, so bilinear filtering never reads the neighbouring cell.
    const float u0 = (static_cast<float>(cell.x) + 0.5f) * iw,
                u1 = (static_cast<float>(cell.x + cell.size) - 0.5f) * iw;
    const float vb = (static_cast<float>(cell.y + cell.size) - 0.5f) * ih,  // bottom
        vt = (static_cast<float>(cell.y) + 0.5f) * ih;                      // top

    if (image.preserveAspect && cell.border == 0 && std::abs(w - h) > 0.01f) {
        const float s = std::min(w, h);
        f.origin = f.Map((w - s) * 0.5f, (h - s) * 0.5f);
        w = h = s;
    }

    const bool filled = image.type == engine::ImageType::Filled;
    const float fill = filled ? image.fillAmount() : 1.f;
    if (fill <= 0) return;

    if (filled && image.fillMethod == engine::FillMethod::Radial360 && fill < 1) {
        // A fan from the centre over the sweep. Its outer points lie on the rectangle's edges,
        // so the two ends of the sweep and the corners inside it are all the points it needs:
        // between them the edge is straight (at most six triangles).
        static const float kOriginAngle[4] = {-90, 0, 90, 180};
        const float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
        const float sweep = (image.fillClockwise ? -360.f : 360.f) * fill;
        std::vector<float> angles{start, start + sweep};
        const float hw = w * 0.5f, hh = h * 0.5f;
        const float cornerAngles[4] = {
            std::atan2(hh, hw) * engine::kRad2Deg, 180 - std::atan2(hh, hw) * engine::kRad2Deg,
            -180 + std::atan2(hh, hw) * engine::kRad2Deg, -std::atan2(hh, hw) * engine::kRad2Deg};
        const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
        for (float ca : cornerAngles)
            for (float k = -720; k <= 720; k += 360)
                if (ca + k > lo && ca + k < hi) angles.push_back(ca + k);
        std::sort(angles.begin(), angles.end());
        auto edge = [&](float deg) {
            const float a = deg * engine::kDeg2Rad;
            const Vec2 d(std::cos(a), std::sin(a));
            const float t = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e9f,
                                     std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e9f);
            return Vec2(hw, hh) + d * t;
        };
        auto uv = [&](Vec2 p) { return Vec2(u0 + (u1 - u0) * p.x / w, vb + (vt - vb) * p.y / h); };
        const Vec2 centre(hw, hh);
        const float mode =
            SpriteMinified(f, w, h, u1 - u0, vt - vb) ? kModeSpriteSmall : kModeSprite;
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            const Vec2 p[3] = {centre, edge(angles[i]), edge(angles[i + 1])};
            const Vec2 t[3] = {uv(p[0]), uv(p[1]), uv(p[2])};
            Triangle(f, p, t, color, mode);
        }
        return;
    }

    // Visible part of the rectangle for linear fills.
    float cx0 = 0, cy0 = 0, cx1 = w, cy1 = h;
    if (filled && fill < 1) {
        if (image.fillMethod == engine::FillMethod::Horizontal) {
            if (image.fillOrigin == 1)
                cx0 = w * (1 - fill);
            else
                cx1 = w * fill;
        } else if (image.fillMethod == engine::FillMethod::Vertical) {
            if (image.fillOrigin == 1)
                cy0 = h * (1 - fill);
            else
                cy1 = h * fill;
        }
    }

    // 9-slice columns and rows (a border of 0 gives one stretched cell).
    float b = 0, bt = 0;
    if (cell.border > 0) {
        // Corner radius: 36 reference pixels, less on small widgets.
        b = std::min({w * 0.5f, h * 0.5f, 36.f});
        bt = cell.border * iw;
    }
    const float xs[4] = {0, b, w - b, w}, ys[4] = {0, b, h - b, h};
    const float btv = cell.border * ih;
    const float us[4] = {u0, u0 + bt, u1 - bt, u1}, vs[4] = {vb, vb - btv, vt + btv, vt};
    const int n = cell.border > 0 ? 3 : 1;
    // The middle piece (the whole sprite without a border) comes last: the pieces do not
    // overlap, and a flat middle then ends the image's run of sprite pieces.
    const int middle = n == 3 ? 4 : 0;
    for (int k = 0; k < n * n; ++k) {
        const int piece = k == n * n - 1 ? middle : k >= middle ? k + 1 : k;
        const int i = piece % n, j = piece / n;
        const int i0 = n == 1 ? 0 : i, i1 = n == 1 ? 3 : i + 1;
        const int j0 = n == 1 ? 0 : j, j1 = n == 1 ? 3 : j + 1;
        float x0 = xs[i0], x1 = xs[i1], y0 = ys[j0], y1 = ys[j1];
        if (x1 <= x0 || y1 <= y0) continue;
        float qx0 = std::max(x0, cx0), qx1 = std::min(x1, cx1);
        float qy0 = std::max(y0, cy0), qy1 = std::min(y1, cy1);
        if (qx1 <= qx0 || qy1 <= qy0) continue;
        auto lu = [&](float x) { return us[i0] + (us[i1] - us[i0]) * (x - x0) / (x1 - x0); };
        auto lv = [&](float y) { return vs[j0] + (vs[j1] - vs[j0]) * (y - y0) / (y1 - y0); };
        Color c = color;
        float mode = kModeSprite;
        if (piece == middle && FlatMiddle(f, cell, qx1 - qx0, qy1 - qy0, c)) mode = kModeFlat;
        Quad(f, qx0, qy0, qx1, qy1, lu(qx0), lv(qy0), lu(qx1), lv(qy1), c, mode);
    }
}

size_t UiRenderer::flatVertexCount() const {
    return static_cast<size_t>(std::count_if(_verts.begin(), _verts.end(), [](const Vertex& v) {
        return v.mode == static_cast<float>(kModeFlat);
    }));
}

bool UiRenderer::FlatMiddle(const Frame& f, const SpriteCell& cell, float w, float h,
                            Color& color) {
    // Small pieces stay in the image's run: a run of their own would cost more than their texels.
    const float sx = glm::length(f.ax) * w, sy = glm::length(f.ay) * h;
    if (!(sx * sy >= kFlatMinPixels)) return false;
    // Drawn at its own size or larger, a middle piece reads only the texels between the
    // borders (and their neighbours, through the filtering); drawn smaller, the mip levels mix
    // the borders in. A whole sprite's levels are made from its own texels alone.
    if (cell.border > 0 && SpriteMinified(f, w, h, static_cast<float>(cell.size) - 2 * cell.border,
                                          static_cast<float>(cell.size) - 2 * cell.border))
        return false;
    if (_flatVersion != _sprites.version()) {
        _flatVersion = _sprites.version();
        _flatCells.clear();
    }
    const uint64_t key = (static_cast<uint64_t>(cell.x) << 32) | static_cast<uint32_t>(cell.y);
    auto [it, fresh] = _flatCells.try_emplace(key);
    FlatCell& flat = it->second;
    if (fresh) {
        const int inset = std::max(0, static_cast<int>(std::floor(cell.border)) - 1);
        const int x0 = cell.x + inset, x1 = cell.x + cell.size - inset;
        const int y0 = cell.y + inset, y1 = cell.y + cell.size - inset;
        flat.uniform = x1 > x0 && y1 > y0;
        for (int ch = 0; ch < 4; ++ch) flat.rgba[ch] = _sprites.At(x0, y0, ch);
        for (int y = y0; y < y1 && flat.uniform; ++y)
            for (int x = x0; x < x1 && flat.uniform; ++x)
                for (int ch = 0; ch < 4; ++ch)
                    if (_sprites.At(x, y, ch) != flat.rgba[ch]) flat.uniform = false;
    }
    if (!flat.uniform) return false;
    color.r *= static_cast<float>(flat.rgba[0]) / 255.f;
    color.g *= static_cast<float>(flat.rgba[1]) / 255.f;
    color.b *= static_cast<float>(flat.rgba[2]) / 255.f;
    color.a *= static_cast<float>(flat.rgba[3]) / 255.f;
    return true;
}

void UiRenderer::Plate(const Frame& f, float x0, float y0, float x1, float y1, const Color& c) {
    const SpriteCell& cell = _sprites.Find("rounded");
    const float w = x1 - x0, h = y1 - y0;
    if (!(w > 0) || !(h > 0)) return;
    const float u0 = static_cast<float>(cell.x) + 0.5f,
                u1 = static_cast<float>(cell.x + cell.size) - 0.5f;
    const float vb = static_cast<float>(cell.y + cell.size) - 0.5f,
                vt = static_cast<float>(cell.y) + 0.5f;
    const float b = cell.border > 0 ? std::min(w, h) * 0.5f : 0;
    const float bt = cell.border;
    const float xs[4] = {x0, x0 + b, x1 - b, x1}, ys[4] = {y0, y0 + b, y1 - b, y1};
    const float us[4] = {u0, u0 + bt, u1 - bt, u1}, vs[4] = {vb, vb - bt, vt + bt, vt};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Quad(f, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], c,
                 kModeSprite);
}

const UiRenderer::CachedLayout& UiRenderer::LayoutOf(engine::Text& text, engine::Vec2 rect) {
    CachedLayout& c = _layouts[&text];
    // Labels standing in the scene (levels on the desk and the rocket) sit close together and
    // already keep a readable size on every screen: they take half the setting's growth, so a
    // full desk's labels stay apart.
    const float setting = engine::Text::sizeScale;
    const float scale = _world ? 1 + (setting - 1) * kWorldSizeShare : setting;
    if (c.built && c.text == text.text && c.fontSize == text.fontSize && c.color == text.color &&
        c.richText == text.richText && c.alignment == text.alignment && c.rect == rect &&
        c.sizeScale == scale && c.generation == _glyphs->generation()) {
        c.usedFrame = _frame;
        return c;
    }
    c.built = true;
    c.text = text.text;
    c.fontSize = text.fontSize;
    c.color = text.color;
    c.richText = text.richText;
    c.alignment = text.alignment;
    c.rect = rect;
    c.sizeScale = scale;
    c.usedFrame = _frame;
    c.runs = text.Parse();
    c.plain.clear();  // made again when a world label asks for it
    c.layout = TextLayout::LayoutScaled(c.runs, text.fontSize, text.alignment, rect, 1.f, *_glyphs,
                                        scale, true, &c.appliedScale);
    // The atlas may have started over while this layout was made: it then holds these glyphs.
    c.generation = _glyphs->generation();
    c.largest = c.smallest = 0;
    for (const engine::TextRun& run : c.runs) {
        c.largest = std::max(c.largest, run.fontSize);
        if (run.text.find_first_not_of(' ') != std::string::npos &&
            (c.smallest == 0 || run.fontSize < c.smallest))
            c.smallest = run.fontSize;
    }
    ++_layoutsBuilt;
    return c;
}

void UiRenderer::PruneLayouts() {
    ++_frame;
    if (_frame % 120 != 0) return;
    for (auto it = _layouts.begin(); it != _layouts.end();)
        it = _frame - it->second.usedFrame > 120 ? _layouts.erase(it) : std::next(it);
}

void UiRenderer::DrawText(engine::Text& text) {
    engine::RectTransform* rt = text.rectTransform();
    if (text.text.empty() || (!rt && !_world)) return;
    const float groupAlpha = engine::CanvasGroup::EffectiveAlpha(text.gameObject()) * _worldAlpha;
    if (groupAlpha * text.tint.a <= 0.002f) return;
    engine::Rect r = rt ? rt->rect() : engine::Rect{0, 0, 0, 0};
    const float w = std::max(r.width, 1e-3f), h = std::max(r.height, 1e-3f);
    Frame f;
    if (rt) {
        Vec3 corners[4];
        rt->GetWorldCorners(corners);
        if (_world)
            for (Vec3& c : corners) c = Vec3(ToScreen(c), 0);
        f = {Vec2(corners[0]), (Vec2(corners[3]) - Vec2(corners[0])) / w,
             (Vec2(corners[1]) - Vec2(corners[0])) / h};
    } else {
        // A label without a rectangle in a world canvas: centred on its own transform.
        const engine::Transform* t = text.transform();
        const Vec2 o = ToScreen(t->TransformPoint(Vec3(0)));
        f = {o, ToScreen(t->TransformPoint(Vec3(1, 0, 0))) - o,
             ToScreen(t->TransformPoint(Vec3(0, 1, 0))) - o};
    }
    const float ppu = glm::length(f.ax), ppuY = glm::length(f.ay);
    if (!(ppu > 1e-4f) || !std::isfinite(ppu)) return;
    const CachedLayout& cached = LayoutOf(text, {r.width, r.height});
    const TextLayoutResult& layout = cached.layout;
    _fallbacksThisFrame += static_cast<size_t>(layout.fallbackGlyphs);
    if (_world && !layout.quads.empty()) {
        // A dark plate under the glyphs, so the label reads over sky, metal and the desk alike.
        float x0 = layout.quads[0].x0, x1 = layout.quads[0].x1;
        float y0 = layout.quads[0].y0, y1 = layout.quads[0].y1;
        for (const GlyphQuad& q : layout.quads) {
            x0 = std::min(x0, q.x0), x1 = std::max(x1, q.x1);
            y0 = std::min(y0, q.y0), y1 = std::max(y1, q.y1);
        }
        const float em = cached.largest * cached.appliedScale;
        const float padY = 0.2f * em, padX = 0.35f * em;
        Plate(f, x0 - padX, y0 - padY, x1 + padX, y1 + padY,
              {0.06f, 0.08f, 0.14f, 0.62f * groupAlpha * text.tint.a});
        WorldLabel label;
        label.text = &text;
        if (cached.plain.empty()) cached.plain = text.PlainText();
        label.plain = cached.plain;
        label.centre = f.Map((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
        label.size = {glm::length(f.ax) * (x1 - x0), glm::length(f.ay) * (y1 - y0)};
        label.minEmPixels = cached.smallest * cached.appliedScale * ppu;
        label.depth = _depth;
        label.glyphs = layout.quads.size();
        _worldLabels.push_back(std::move(label));
    }

    // Field units: the distance field holds kStepsPerTexel / 255 per texel of its raster.
    constexpr float kUnitPerTexel = GlyphAtlas::kStepsPerTexel / 255.f;
    constexpr float kMaxReach = static_cast<float>(GlyphAtlas::kSpread) - 1.f;  // texels
    const engine::TextEffects& fx = text.effects;
    const Color tint{text.tint.r, text.tint.g, text.tint.b, text.tint.a * groupAlpha};
    const bool outlined = fx.outlineColor.a > 0.002f && fx.outlineWidth > 0;
    const bool shadowed = fx.shadowColor.a > 0.002f;
    auto glyph = [&](const GlyphQuad& q, float dx, float dy, const Color& fill,
                     const Color& outline, float shadowSoftness) {
        // Screen pixels per em and raster texels per screen pixel for this run.
        const float emPixels = std::max(q.em * ppu, 1e-3f);
        const float texelsPerPixel = static_cast<float>(GlyphAtlas::kRasterSize) / emPixels;
        const float texelsPerPixelY =
            static_cast<float>(GlyphAtlas::kRasterSize) / std::max(q.em * ppuY, 1e-3f);
        float reach = 0;  // the outline's width, texels
        if (outline.a > 0.002f)
            reach = std::min(std::max(fx.outlineWidth * emPixels, 1.f) * texelsPerPixel, kMaxReach);
        const float edge = 0.5f - (q.bold ? 0.6f * kUnitPerTexel : 0.f);
        const float softness =
            std::min(shadowSoftness * static_cast<float>(GlyphAtlas::kRasterSize), kMaxReach) *
            kUnitPerTexel;
        // The shader smooths the edge over 0.7 of the field's change across a pixel, or over the
        // softness where that is larger. The field falls kUnitPerTexel per texel and a pixel
        // spans at most texelsPerPixel * 1.41 texels along the field's slope: a softness beyond
        // that (with a margin) is the whole smoothing, known here.
        const bool soft =
            softness >= 0.7f * kUnitPerTexel * 1.5f * std::max(texelsPerPixel, texelsPerPixelY);
        const int mode = reach > 0 ? (soft ? kModeSoftOutlinedGlyph : kModeOutlinedGlyph)
                                   : (soft ? kModeSoftGlyph : kModeGlyph);
        const float x0 = q.x0 - q.pad + dx, x1 = q.x1 + q.pad + dx;
        const float y0 = q.y0 - q.pad + dy, y1 = q.y1 + q.pad + dy;
        const float skew = q.italic ? 0.2f * (y1 - y0) : 0.f;
        const size_t first = _verts.size();
        Quad(f, x0, y0, x1, y1, float(q.tx0), float(q.ty1), float(q.tx1), float(q.ty0), fill,
             static_cast<float>(mode), skew);
        for (size_t v = first; v < _verts.size(); ++v) {
            Vertex& vx = _verts[v];
            vx.or_ = outline.r, vx.og = outline.g, vx.ob = outline.b, vx.oa = outline.a;
            vx.edge = edge, vx.outline = reach * kUnitPerTexel,
            vx.soft = soft ? 0.5f / softness : softness;
        }
    };
    auto times = [](const Color& a, const Color& b) {
        return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
    };
    if (shadowed) {
        // The whole label's shadow first, so no glyph's shadow falls on its neighbour.
        for (const GlyphQuad& q : layout.quads) {
            const Color sc = times(fx.shadowColor, Color{1, 1, 1, q.color.a * tint.a});
            if (sc.a <= 0.002f) continue;
            glyph(q, fx.shadowOffset.x * q.em, fx.shadowOffset.y * q.em, sc,
                  outlined ? sc : Color{0, 0, 0, 0}, fx.shadowSoftness);
        }
    }
    for (const GlyphQuad& q : layout.quads) {
        const Color c = times(q.color, tint);
        if (c.a <= 0.002f) continue;
        const Color oc = outlined ? times(fx.outlineColor, Color{1, 1, 1, q.color.a * tint.a})
                                  : Color{0, 0, 0, 0};
        glyph(q, 0, 0, c, oc, 0);
        ++_glyphsThisFrame;
    }
}

}  // namespace render
