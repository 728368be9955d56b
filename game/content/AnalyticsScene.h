#pragma once
// The analytics clients and the play log, kept across level loads on the boot scene's game object.
namespace engine {
class GameObject;
}
class LogList;
struct AnalyticsSettings;

/// Adds the analytics components to the boot scene's `game` object, set up from `settings`.
void BuildAnalytics(engine::GameObject* game, const AnalyticsSettings& settings);
/// The play-log asset (lives for the whole process).
LogList& PlayLog();
