#pragma once
// The game's renderer: the 3D scene through the main camera with the world-space canvases in
// it, then the overlay UI on top.
// Front-ends (desktop window, browser) own the GL context; they call Init() once it is
// current, Resize() when the framebuffer changes and Draw() from the engine's draw callback.
// Only OpenGL ES 3.0 calls are made, so the same code runs on WebGL2.
#include <memory>
#include <string>
#include <vector>

#include "render/gl/IconPainter.h"
#include "render/gl/SceneRenderer.h"
#include "render/gl/ShaderProgram.h"
#include "render/gl/UiRenderer.h"

namespace engine {
class Engine;
}

namespace render {

class Renderer {
public:
    Renderer();
    ~Renderer();
    /// Makes the buffers and uploads the atlases; false (logged) when GL refuses. Each program
    /// is built the first time a frame needs it.
    bool Init();
    /// The framebuffer is now `width` x `height` pixels.
    void Resize(int width, int height);
    /// Draws one frame of the engine's scene and UI.
    void Draw(engine::Engine& engine);
    /// Draws the 3D scene at `scale` (0.5..1) of the framebuffer's size and stretches it up,
    /// while the UI stays at full resolution: a slow GPU fills fewer pixels and the text stays
    /// sharp. 1 (the default) draws the scene straight into the framebuffer.
    void SetSceneScale(float scale);
    float sceneScale() const { return _sceneScale; }
    /// Samples per pixel of the scaled scene (0..4, at most what GL offers; 4 by default): 0 for
    /// a framebuffer made without multisampling, whose GPU cannot afford it at a lower size either.
    void SetSceneSamples(int samples);
    /// Reads the framebuffer as RGBA rows, top row first (screenshots).
    std::vector<uint8_t> ReadPixels() const;

    int width() const { return _width; }
    int height() const { return _height; }
    /// The UI's sprite atlas (icons can be written into it).
    SpriteAtlas& sprites() { return _ui.sprites(); }
    /// Glyphs drawn in the last frame.
    size_t lastGlyphCount() const { return _ui.lastGlyphCount(); }
    /// Characters of the last frame the game's font lacked.
    size_t lastFallbackGlyphs() const { return _ui.lastFallbackCount(); }
    /// Mesh draw calls of the last frame.
    int lastMeshDraws() const { return _scene.lastMeshDraws(); }

private:
    bool PrepareSceneTarget(int width, int height);
    void ReleaseSceneTarget();
    void DrawSceneTarget();
    // Lets the GPU start on what is queued (in the browser; a no-op elsewhere).
    void StartGpu();

    SceneRenderer _scene;
    UiRenderer _ui;
    IconPainter _icons;
    bool _iconsTried = false, _iconsReady = false;
    int _width = 1, _height = 1;
    bool _ready = false;
    // The scaled scene: drawn multisampled into _msFbo and resolved into _texture (or, without
    // samples, drawn into _texture itself with _texDepth), then stretched over the framebuffer
    // by _blit.
    float _sceneScale = 1.f;
    int _sceneSamples = 4;
    int _targetWidth = 0, _targetHeight = 0, _targetSamples = -1;
    GLuint _msFbo = 0, _msColor = 0, _msDepth = 0, _resolveFbo = 0, _texture = 0, _texDepth = 0;
    GLuint _quad = 0;
    ShaderProgram _blit;
    bool _blitReady = false, _targetFailed = false;
};

}  // namespace render
