#include "render/gl/Renderer.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace render {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Init() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    engine::Log::Info(std::string("renderer: ") + (version ? version : "?") + " on " +
                      (device ? device : "?"));
    if (!_scene.Init() || !_ui.Init()) {
        engine::Log::Error("renderer: the shaders could not be built; nothing is drawn");
        return false;
    }
    const SpriteCell& glow = _ui.sprites().Find("glow");
    _scene.SetParticleSprite(
        _ui.spriteTexture(), &_ui.sprites(),
        {glow.x + 0.5f, glow.y + 0.5f, glow.x + glow.size - 0.5f, glow.y + glow.size - 0.5f});
    // Icons of parts and planets are drawn from their meshes the first frame they show.
    if (_icons.Init(SpriteAtlas::kCell))
        _ui.iconPainter = [this](const std::string& id) { return _icons.Paint(id); };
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
    _ui.SyncSprites();
    _scene.Draw(engine, _width, _height);
    // World-space labels go into the scene's depth before the overlay covers it.
    _ui.DrawWorld(engine, _width, _height);
    _ui.Draw(engine, _width, _height);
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
