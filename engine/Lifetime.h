#pragma once
// Destruction watching. Every scene object and component owns a shared life flag;
// anything that may outlive it (a Ref<T>, an event listener, a tween) keeps a copy of the
// flag and reads it before touching the object.
#include <memory>

namespace engine {

/// The shared flag; `alive` turns false once, when the owner is destroyed.
struct LifeFlag {
    bool alive = true;
};

/// A read-only copy of an owner's flag.
using LifeToken = std::shared_ptr<const LifeFlag>;

/// Base of everything that can be watched for destruction.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { _life->alive = false; }

    /// A token that reads false once this object is destroyed.
    LifeToken Life() const { return _life; }
    /// Whether this object has not been destroyed yet.
    bool IsAlive() const { return _life->alive; }

protected:
    /// Called by the runtime when the object is destroyed (before its memory goes).
    void MarkDestroyed() { _life->alive = false; }

private:
    std::shared_ptr<LifeFlag> _life = std::make_shared<LifeFlag>();
};

}  // namespace engine
