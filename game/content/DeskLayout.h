#pragma once
// Where the desk's slots and the sell slot stand, read from game/content/data/desk.json. A missing
// or damaged file, or a damaged value, is logged and replaced by the built-in layout (the one the
// shipped file holds).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Math.h"

struct DeskLayout {
    engine::Vec3 deskPosition{0, 0, 0};
    engine::Vec3 frontRow{0, 1.0f, -6.2f};
    int columns = 4;
    int rows = 3;
    float columnSpacing = 0.95f;
    float rowSpacing = 0.9f;
    float rowRise = 0.25f;
    engine::Vec3 slotSize{0.8f, 0.1f, 0.8f};
    engine::Vec3 sellSlot{2.05f, 1.5f, -4.4f};
    engine::Vec3 rayDetectOffset{0, 40, 0};
    // While a part is held: the colour of a slot it can go to, of the slot or mount under it
    // when the drop would be taken, and when it would be refused. A plate takes the colour as
    // its tint and `plateGlow` of it as glow, a marked slot's part `partGlow` of it as glow, a
    // marked mount's glow the colour at `markAlpha`.
    engine::Vec3 litColor{0.35f, 1, 0.5f};
    engine::Vec3 targetColor{1, 0.72f, 0.1f};
    engine::Vec3 refusedColor{1, 0.3f, 0.25f};
    float plateGlow = 0.35f;
    float partGlow = 0.45f;
    float markAlpha = 0.95f;

    /// World positions of the desk slots, front row first, left to right (index = save index).
    std::vector<engine::Vec3> SlotPositions() const;

    /// Reads desk.json from the game's content folder.
    static DeskLayout LoadDefault();
    /// Reads one file; missing or unreadable: the built-in layout (logged).
    static DeskLayout LoadFile(const std::filesystem::path& file);
    /// Parses JSON text; `source` names it in log lines.
    static DeskLayout LoadText(const std::string& text, const std::string& source);
};
