#pragma once
// The analytics clients and the play log, kept across level loads on the boot scene's game object.
namespace engine {
class GameObject;
}

/// Adds the analytics components to the boot scene's `game` object.
void BuildAnalytics(engine::GameObject* game);
