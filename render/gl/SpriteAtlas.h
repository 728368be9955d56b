#pragma once
// The UI's sprites, drawn in code at start into one RGBA atlas: "rounded" (the default look
// of an Image without a sprite: a rounded rectangle stretched by its 9-slice border), "white",
// "circle", "ring", "glow", "arrow", "hand", "coin", "diamond", "gear", "switch_on",
// "switch_off", "star". Part and planet icons
// use "icon/" + a mesh id of the mesh library ("icon/booster/5", "icon/fueltank/12",
// "icon/planet/3"); each gets a cell on first use, a coloured square until the renderer has
// drawn the mesh into it (pendingIcons()). GL-free: the renderer uploads pixels() whenever
// version() changes.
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
    static constexpr int kMaxHeight = 4096;  // grows from 1024 as icons need cells
    static constexpr int kCell = 128;

    SpriteAtlas();
    /// The cell of a sprite id; an empty id is "rounded"; an unknown id is logged once and
    /// drawn as "rounded".
    const SpriteCell& Find(const std::string& id);
    /// Whether the id names a built-in sprite or an icon.
    bool Knows(const std::string& id) const;
    /// Writes an icon picture (kCell x kCell RGBA, rows top to bottom) into the icon's cell.
    void SetIcon(const std::string& id, const std::vector<uint8_t>& rgba);

    /// Icons that still show their placeholder, oldest first; the renderer clears the list.
    std::vector<std::string>& pendingIcons() { return _pending; }

    const std::vector<uint8_t>& pixels() const { return _pixels; }
    uint64_t version() const { return _version; }
    int width() const { return kWidth; }
    int height() const { return _height; }

private:
    SpriteCell& Allocate(const std::string& id, float border);
    void DrawPlaceholderIcon(const std::string& id, const SpriteCell& c);

    std::vector<uint8_t> _pixels;
    std::unordered_map<std::string, SpriteCell> _cells;
    std::unordered_set<std::string> _warned;
    std::vector<std::string> _pending;
    int _next = 0;
    int _height = 1024;
    uint64_t _version = 1;
};

}  // namespace render
