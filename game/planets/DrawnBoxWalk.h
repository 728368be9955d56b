#pragma once
// The boxes a player sees under a few scene objects: every shown widget with a visible picture
// or a visible, non-empty label, leaving out full-screen pictures (dims, vignettes), the objects
// named to skip and those the caller leaves out (the collectables' pointers, all but one). The
// pointers ask for these boxes every frame; the objects and their UI parts are listed once and
// listed again only when the scene's shape changes, so a frame only reads what can change without
// it (shown flags, enabled flags, colours, fades, texts and rectangles).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Rect.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class DrawnBoxWalk {
public:
    /// Whether the walk leaves out `go` and what lies under it, for the walk made for `self`.
    using LeaveOut = bool (*)(const engine::GameObject* go, const void* self);

    /// Lists the objects under `roots` (in order, each depth first) again unless the roots,
    /// `skip`, `leaveOut`, `self` and the scene's shape are those of the last listing. Left out,
    /// with what lies under them: the objects in `skip` and those `leaveOut` names.
    void List(const std::vector<engine::Transform*>& roots,
              const std::vector<engine::GameObject*>& skip, LeaveOut leaveOut, const void* self);
    /// Appends the boxes (screen pixels) of the listed objects that show now. A root counts when
    /// it is active in the hierarchy (`wholeChain`) or else when its own flag is on. With `ink`
    /// a label counts by the width of its characters rather than its box. `screen` is the
    /// screen's size.
    void Collect(std::vector<engine::Rect>& out, engine::Vec2 screen, bool ink, bool wholeChain);

private:
    struct Node {
        engine::GameObject* go = nullptr;
        engine::Canvas* canvas = nullptr;
        engine::RectTransform* rect = nullptr;
        engine::Image* image = nullptr;
        engine::Text* text = nullptr;
        // The nearest object at or above this one with a canvas group (its fade is this
        // object's fade), as an index into _groupHolders, or -1.
        int fade = -1;
        // One past the last node under this one.
        uint32_t end = 0;
        // The last label text measured by its characters, and their count.
        std::string measured;
        bool measuredRich = false;
        size_t characters = 0;
        bool measuredOnce = false;
    };
    void Add(engine::Transform* t);
    int FadeOf(engine::GameObject* go);

    std::vector<Node> _nodes;
    std::vector<uint32_t> _rootStarts;  // where each root's nodes begin
    std::vector<engine::GameObject*> _groupHolders;
    std::vector<float> _fades;  // per group holder within one Collect; negative: not read yet
    // What the list was made from.
    std::vector<engine::Transform*> _roots;
    std::vector<engine::GameObject*> _skip;
    LeaveOut _leaveOut = nullptr;
    const void* _self = nullptr;
    uint64_t _shape = 0;
};
