#include "render/gl/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "render/gl/PassTimer.h"

namespace render {

namespace {

// One triangle that covers the screen, sampling the scaled scene.
const char* kBlitVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kBlitFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uScene;
in vec2 vUv;
out vec4 outColor;
void main() { outColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() {
    ReleaseSceneTarget();
    if (_quad) glDeleteVertexArrays(1, &_quad);
}

void Renderer::SetSceneScale(float scale) {
    _sceneScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.f) : 1.f;
}

void Renderer::SetSceneSamples(int samples) {
    _sceneSamples = std::clamp(samples, 0, 4);
}

void Renderer::ReleaseSceneTarget() {
    if (_msFbo) glDeleteFramebuffers(1, &_msFbo);
    if (_resolveFbo) glDeleteFramebuffers(1, &_resolveFbo);
    if (_msColor) glDeleteRenderbuffers(1, &_msColor);
    if (_msDepth) glDeleteRenderbuffers(1, &_msDepth);
    if (_texDepth) glDeleteRenderbuffers(1, &_texDepth);
    if (_texture) glDeleteTextures(1, &_texture);
    _msFbo = _resolveFbo = _msColor = _msDepth = _texDepth = _texture = 0;
    _targetWidth = _targetHeight = 0;
    _targetSamples = -1;
}

bool Renderer::PrepareSceneTarget(int width, int height) {
    if (_targetFailed) return false;
    if (!_blitReady) {
        if (!_blit.Build("scene-blit", kBlitVertex, kBlitFragment)) {
            _targetFailed = true;
            return false;
        }
        glGenVertexArrays(1, &_quad);
        _blitReady = true;
    }
    if (width == _targetWidth && height == _targetHeight && _sceneSamples == _targetSamples)
        return true;
    ReleaseSceneTarget();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const GLsizei samples = std::clamp(maxSamples, 0, _sceneSamples);
    bool ok = true;
    if (samples > 0) {
        glGenRenderbuffers(1, &_msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &_msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, _msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        glGenFramebuffers(1, &_msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msDepth);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    } else {
        // Drawn straight into the texture: it needs a depth buffer of its own.
        glGenRenderbuffers(1, &_texDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, _texDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &_resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    if (_texDepth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _texDepth);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        engine::Log::Warn(
            "renderer: no offscreen target for the scaled scene; it is drawn at full size");
        ReleaseSceneTarget();
        _targetFailed = true;
        return false;
    }
    _targetWidth = width;
    _targetHeight = height;
    _targetSamples = _sceneSamples;
    return true;
}

void Renderer::DrawSceneTarget() {
    if (_msFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
        glBlitFramebuffer(0, 0, _targetWidth, _targetHeight, 0, 0, _targetWidth, _targetHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    _blit.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glUniform1i(_blit.Uniform("uScene"), 0);
    glBindVertexArray(_quad);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

bool Renderer::Init() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    engine::Log::Info(std::string("renderer: ") + (version ? version : "?") + " on " +
                      (device ? device : "?"));
    if (!_scene.Init() || !_ui.Init()) {
        engine::Log::Error("renderer: the GL buffers could not be made; nothing is drawn");
        return false;
    }
    // Icons of parts and planets are drawn from their meshes the frame after they first show;
    // the painter itself is made then too, so a screen without icons never waits for it.
    _ui.startIcons = [this](const std::vector<std::string>& ids) {
        if (!_iconsTried) {
            _iconsTried = true;
            _iconsReady = _icons.Init(SpriteAtlas::kCell);
        }
        _icons.Start(ids);
    };
    _ui.finishedIcons = [this] { return _icons.TakeFinished(); };
    _ready = true;
    return true;
}

void Renderer::Resize(int width, int height) {
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
}

void Renderer::Draw(engine::Engine& engine) {
    if (!_ready) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
#ifdef __EMSCRIPTEN__
    // In the browser the UI's programs are built before the scene draws: asking whether they
    // compiled waits for the GPU process, which then has no drawing queued to finish first.
    _ui.BuildPrograms();
#endif
    // Icons first shown last frame are drawn before this frame binds its own targets.
    _ui.PaintPendingIcons();
    glViewport(0, 0, _width, _height);
    _ui.SyncSprites();
    pass_timer::Begin();
    const int sw =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(_width) * _sceneScale)));
    const int sh =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(_height) * _sceneScale)));
    if (_sceneScale < 0.999f && PrepareSceneTarget(sw, sh)) {
        // The world-space labels need the scene's depth, so they share its resolution.
        glBindFramebuffer(GL_FRAMEBUFFER, _msFbo ? _msFbo : _resolveFbo);
        _scene.Draw(engine, sw, sh);
        StartGpu();
        _ui.DrawWorld(engine, sw, sh);
        DrawSceneTarget();
    } else {
        _scene.Draw(engine, _width, _height);
        StartGpu();
        // World-space labels go into the scene's depth before the overlay covers it.
        _ui.DrawWorld(engine, _width, _height);
    }
    pass_timer::Mark(pass_timer::kWorldUi);
    _ui.Draw(engine, _width, _height);
    pass_timer::Mark(pass_timer::kUi);
    pass_timer::EndFrame();
}

void Renderer::StartGpu() {
#ifdef __EMSCRIPTEN__
    // The browser hands WebGL's commands to its GPU process only at the end of the frame
    // unless told: sent now, the scene is drawn (and its pipelines compiled, the long part of a
    // software GPU's first frames) while the UI is still being laid out here.
    glFlush();
#endif
}

std::vector<uint8_t> Renderer::ReadPixels() const {
    std::vector<uint8_t> rows(static_cast<size_t>(_width) * _height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; images are stored top row first.
    std::vector<uint8_t> out(rows.size());
    const size_t stride = static_cast<size_t>(_width) * 4;
    for (int y = 0; y < _height; ++y)
        std::copy_n(&rows[static_cast<size_t>(_height - 1 - y) * stride], stride,
                    &out[static_cast<size_t>(y) * stride]);
    return out;
}

}  // namespace render
