#pragma once
// The scenes of the build: 0 is the boot scene, then the level scenes. Scene objects that a
// player touches get stable paths ("Desk/Slot3", "Cockpit/BuyButton"), listed in the README.
namespace engine {
class Engine;
}

/// Registers every scene of the game with the engine.
void RegisterGameScenes(engine::Engine& engine);
/// Builds the boot scene: the flow managers on a root that survives scene loads.
void BuildBootScene();
/// Builds one level scene: the garage, the rocket, the sky and the overlay screens.
void BuildLevelScene();
