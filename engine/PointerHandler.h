#pragma once
// Pointer events sent by the EventSystem to a UI object. A component that wants them derives
// from Component and from PointerHandler and overrides the calls it needs.
#include "engine/Math.h"

namespace engine {

class GameObject;

/// What a pointer event carries; positions are screen pixels (origin at the bottom left).
struct PointerEventData {
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 delta{0, 0};
    int button = 0;
    bool dragging = false;
    GameObject* pointerPress = nullptr;  // object that got the pointer-down
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The pointer went down over this object.
    virtual void OnPointerDown(const PointerEventData&) {}
    /// The pointer that went down over this object was released (anywhere).
    virtual void OnPointerUp(const PointerEventData&) {}
    /// The pointer went down and up over this object.
    virtual void OnPointerClick(const PointerEventData&) {}
    /// The pressed pointer moved past the drag threshold.
    virtual void OnBeginDrag(const PointerEventData&) {}
    /// The pressed pointer moved while dragging.
    virtual void OnDrag(const PointerEventData&) {}
    /// The dragging pointer was released.
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
