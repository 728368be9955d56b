#pragma once
// A screen sub-element that wraps one widget `C` of its own object behind a typed SetValue.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/core/GenericUIBase.h"

template <class T, class C>
class SubUIBase : public GenericUIBase {
public:
    /// The widget on the same object; set when the screen is built (taken from the object
    /// when left empty).
    C* component = nullptr;

    /// Shows `value` on the widget.
    virtual void SetValue(T value) = 0;

    void Awake() override {
        if (!component) component = GetComponent<C>();
        if (!component)
            engine::Log::Error(engine::Format(
                "sub-element \"%s\" has no widget of its kind; SetValue will do nothing",
                name().c_str()));
    }
};
