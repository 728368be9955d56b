#pragma once
// `orbit-garage --demo`: a small scene that shows what the renderer draws (lit and emissive
// meshes with rim light, a fuel column's blend shape, particles, a trail, a sky, and a canvas
// with images, fills, a button and Chinese labels) without the game. Handy when working on
// the renderer or checking a machine's GL.
namespace engine {
class Engine;
}

/// Registers the demo as scene 0 and loads it.
void BuildDemoScene(engine::Engine& engine);
