#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the tree of
// objects. World values are computed from the parent chain when asked for and kept until this
// transform or one of its ancestors changes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : _owner(owner) {}

    /// The object this transform belongs to.
    GameObject* gameObject() const { return _owner; }

    // Local values (relative to the parent).
    const Vec3& localPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& p) {
        if (p == _localPosition) return;  // layout writes every frame; most writes change nothing
        _localPosition = p;
        Changed();
    }
    const Quat& localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q) {
        const Quat n = glm::normalize(q);
        if (n == _localRotation) return;
        _localRotation = n;
        Changed();
    }
    const Vec3& localScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s) {
        if (s == _localScale) return;
        _localScale = s;
        Changed();
    }
    Vec3 localEulerAngles() const { return EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vec3& e) {
        _localRotation = Euler(e);
        Changed();
    }

    // World values.
    Vec3 position() const { return Vec3(World().matrix[3]); }
    void SetPosition(const Vec3& p);
    Quat rotation() const { return World().rotation; }
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Euler(e)); }
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    /// Changes each time the world values are worked out again, so a cache of something
    /// computed from them can tell it is still current.
    uint64_t worldVersion() const { return World().version; }
    /// Matrix from this object's space to world space.
    const Mat4& localToWorldMatrix() const { return World().matrix; }
    /// A point of this object's space in world space.
    Vec3 TransformPoint(const Vec3& p) const { return Vec3(World().matrix * Vec4(p, 1)); }
    /// A world point in this object's space.
    Vec3 InverseTransformPoint(const Vec3& p) const;
    /// A direction of this object's space in world space (no scale).
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    /// Moves by `delta` in world space.
    void Translate(const Vec3& delta) { SetPosition(position() + delta); }
    /// Turns to face a world point.
    void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));

    // The tree.
    Transform* parent() const { return _parent; }
    /// Reparents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    /// A direct child by name, or a descendant by a path "A/B/C"; null when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
    /// The topmost ancestor (itself for a root).
    Transform* root();

private:
    friend class Engine;
    friend class RectTransform;
    // The world values, valid while `valid` is set. A transform whose cache is stale has stale
    // descendants too, so marking stops at the first one already marked.
    struct WorldCache {
        Mat4 matrix{1};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        Mat4 inverse{1};
        bool valid = false;
        bool inverseValid = false;
        uint64_t version = 0;  // counts the recomputations
    };
    const WorldCache& World() const {
        if (!_world.valid) Recompute();
        return _world;
    }
    void Recompute() const;
    void Changed() {
        if (_world.valid) Invalidate();
        NoteLayoutInput();
    }
    // A UI object's transform is an input of the rectangle layout: tell it.
    void NoteLayoutInput();
    void Invalidate();

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition{0, 0, 0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1, 1, 1};
    mutable WorldCache _world;
    // The layout clock (RectTransform::LayoutVersion()) at the last change of a layout input in
    // this subtree, so a canvas lays out again only when something under it changed.
    uint64_t _layoutStamp = 0;
};

}  // namespace engine
