#pragma once
// Reads collectables.json into plain tuning values: how often stars and VIP boxes come, the
// items' size and the pointers' ring. Nothing here throws: a damaged file or value is logged and
// the built-in value kept.
#include <filesystem>
#include <string>
#include <vector>

#include "game/rules/CollectRules.h"

/// The collectables' tuning (collectables.json).
struct CollectableTuning {
    int starSpawnRatio = 5;
    int vipSpawnRatio = 3;
    float itemScale = 3;
    float ringRadius = 4;
    float pointerSize = 150;
    float pointerMargin = 10;
    float pointerMinRadius = 0;
    float safeTop = 0.03f, safeBottom = 0.02f;
    std::vector<std::string> pointerKeepOut = {"UI/Screens/Ingame", "UI/Tutorial/HandCanvas"};
    std::vector<std::string> pointerKeepOutSkip = {"UI/Screens/Ingame/FlightOverlay/Collected"};
    /// How far below an item the rocket must come for it to close in, and how long that takes.
    float approachDistance = 50;
    float approachSeconds = 2;
    /// How near an on-course item is collected, and when its pointer steps aside.
    rules::CollectTuning collect;
    /// The cosine the rocket's nose must beat: at the start of the approach, and at the item.
    float aimStrictest = 0.999f;
    float aimLoosest = 0.95f;
};

class CollectableContent {
public:
    CollectableContent() = delete;

    /// collectables.json from `dir` (empty: the shipped folder), checked.
    static CollectableTuning Load(const std::filesystem::path& dir);
    /// The tuning in `text`; each bad value is logged and keeps its built-in value.
    static CollectableTuning Parse(const std::string& text);
};
