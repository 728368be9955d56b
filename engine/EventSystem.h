#pragma once
// Routes the one touch to the overlay UI. One per scene; each Update reads the engine's input:
//   - on the down frame it finds the topmost widget under the pointer and sends pointer-down
//     to the first PointerHandler (a Button, a Slider, a game component) on that widget or
//     above it, and remembers it as pressed;
//   - while held, movement past dragThreshold pixels starts a drag (OnBeginDrag, OnDrag...);
//   - on the up frame the pressed handler gets pointer-up, then a click when the pointer is
//     released over the same handler, then end-drag if it was dragging. A handler switched
//     off (or destroyed) while pressed ends the press: it gets nothing more.
// Topmost: overlay canvases by sortingOrder (higher first; equal orders: later created first),
// inside a canvas later siblings before earlier ones and children before their parent. Only
// active, enabled Images and Texts with raycastTarget count, on enabled canvases, and not
// under an enabled CanvasGroup with blocksRaycasts false.
#include "engine/Component.h"
#include "engine/PointerHandler.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;
class Graphic;

class EventSystem : public Component {
public:
    /// Pixels the pressed pointer must move before a drag starts.
    float dragThreshold = 10;

    /// The event system of the running scene, or null.
    static EventSystem* current();
    /// Whether the pointer is over a UI raycast target now (game touch input ignores those).
    static bool IsPointerOverUI();
    /// The topmost raycast target under a screen point, or null.
    static Graphic* RaycastUI(Vec2 screen);

    /// The object whose handler got the current press, or null.
    GameObject* pressed() const;
    /// The object pressed last (kept after release, like a selection), or null.
    GameObject* currentSelectedGameObject() const;
    /// Forgets the selection.
    void SetSelectedGameObject(GameObject* go);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Target {
        Component* component = nullptr;
        PointerHandler* handler = nullptr;
    };
    static Target HandlerFor(GameObject* hit);
    bool PressAlive() const;

    Ref<Component> _pressComponent;
    PointerHandler* _pressHandler = nullptr;
    Ref<GameObject> _selected;
    PointerEventData _data;
    bool _dragging = false;
};

}  // namespace engine
