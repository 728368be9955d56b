#pragma once
// A reference that may outlive its target: it reads null once the target is destroyed.
#include "engine/Lifetime.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target), _life(target ? target->Life() : nullptr) {}

    /// The target, or null once it has been destroyed.
    T* get() const { return (_life && _life->alive) ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* _ptr = nullptr;
    LifeToken _life;
};

}  // namespace engine
