#pragma once
// The designers' placement of the overlay's widgets: game/content/data/layout.json moves any
// widget of the level scene by its scene path (anchor, position, size, pivot on the 1080 x 1920
// reference canvas), so the screens are arranged in data rather than in the builders.
#include <filesystem>

namespace engine {
class Engine;
}

/// Applies layout.json from `contentDir` to the objects of the scene just built; a bad entry or
/// a path that names no widget is logged and skipped.
void ApplyWidgetPlacement(engine::Engine& engine, const std::filesystem::path& contentDir);
