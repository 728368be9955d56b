#pragma once
// The UI's sprites, drawn in code into one RGBA atlas, each the first time it is asked for:
// "rounded" (the default look of an Image without a sprite: a rounded rectangle stretched by its
// 9-slice border), "white", "circle", "ring", "glow", "arrow", "hand", "coin", "diamond", "gear",
// "switch_on", "switch_off", "star". Part and planet icons use "icon/" + a mesh id of the mesh
// library ("icon/booster/5", "icon/fueltank/12", "icon/planet/3"); each gets a cell on first use, a
// coloured square until the renderer has drawn the mesh into it (pendingIcons()). GL-free: the
// pixels are kept per cell in use (no picture of the empty rest of the atlas), and the renderer
// uploads the cells that changed (takeDirtyCells()) whenever version() changes, all of them when
// height() grew.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"

namespace render {

/// Where a sprite lies in the atlas (texels, origin top left) and its 9-slice border.
struct SpriteCell {
    int x = 0, y = 0, size = 0;
    float border = 0;  // texels kept unstretched at each edge; 0 stretches the whole sprite
};

class SpriteAtlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kMinHeight = 256;   // room for the built-in sprites and a few icons
    static constexpr int kMaxHeight = 4096;  // grows as icons need cells
    static constexpr int kCell = 128;
    static constexpr int kCellsPerRow = kWidth / kCell;

    SpriteAtlas();
    /// The cell of a sprite id, painted on first use; an empty id is "rounded"; an unknown id
    /// is logged once and drawn as "rounded".
    const SpriteCell& Find(const std::string& id);
    /// Whether the id names a built-in sprite or an icon.
    bool Knows(const std::string& id) const;
    /// Writes an icon picture (kCell x kCell RGBA, rows top to bottom) into the icon's cell.
    void SetIcon(const std::string& id, const std::vector<uint8_t>& rgba);

    /// Icons that still show their placeholder, oldest first; the renderer clears the list.
    std::vector<std::string>& pendingIcons() { return _pending; }

    /// Number of cells in use; they are numbered from 0, row by row.
    int cellCount() const { return static_cast<int>(_cellPixels.size()); }
    /// The pixels of cell `index` (< cellCount()): kCell x kCell RGBA, rows top to bottom.
    const std::vector<uint8_t>& cellPixels(int index) const {
        return _cellPixels[static_cast<size_t>(index)];
    }
    /// Top-left texel of cell `index` in the atlas.
    static int CellX(int index) { return (index % kCellsPerRow) * kCell; }
    static int CellY(int index) { return (index / kCellsPerRow) * kCell; }
    /// One channel (0 red .. 3 alpha) of the texel at atlas column x, row y (0 outside the
    /// cells in use).
    uint8_t At(int x, int y, int channel) const;
    /// Cells whose pixels changed since the last call, each once, in the order they changed.
    std::vector<int> takeDirtyCells();

    uint64_t version() const { return _version; }
    int width() const { return kWidth; }
    int height() const { return _height; }

private:
    SpriteCell& Allocate(const std::string& id, float border);
    // Paints a built-in sprite into a new cell; null when the id names none.
    const SpriteCell* PaintBuiltIn(const std::string& id);
    void DrawPlaceholderIcon(const std::string& id, const SpriteCell& c);
    // Pixels of the cell at c, and the cell marked as changed.
    uint8_t* Touch(const SpriteCell& c);

    std::vector<std::vector<uint8_t>> _cellPixels;
    std::vector<int> _dirty;
    std::vector<bool> _isDirty;
    std::unordered_map<std::string, SpriteCell> _cells;
    std::unordered_set<std::string> _warned;
    std::vector<std::string> _pending;
    int _next = 0;
    int _height = kMinHeight;
    uint64_t _version = 1;
};

}  // namespace render
