#pragma once
// The analytics clients and the play log, kept across level loads on the boot scene's game object.
namespace engine {
class GameObject;
}
class LogList;

/// Adds the analytics components to the boot scene's `game` object.
void BuildAnalytics(engine::GameObject* game);
/// The play-log asset (lives for the whole process).
LogList& PlayLog();
