#pragma once
// Brings a tab (a widget among its siblings) to the front by moving it to the position
// `tabCount` among its siblings; a count past the last sibling puts it last, drawn on top.
#include "engine/Component.h"

namespace engine {
class Transform;
}

class TabController : public engine::Component {
public:
    int tabCount = 0;

    /// Moves `tabObject` to position `tabCount` among its siblings.
    void SetTabFront(engine::Transform* tabObject);
};
