/*
 * Computes world values lazily from the parent chain and keeps the object tree in order. A change
 * only marks caches stale, through Invalidate(); the next read calls Recompute(), which first
 * brings the parent up to date. World setters convert their value into the parent's space and go
 * through the local setters, so both kinds of write share one path for invalidation and layout
 * notice.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

void Transform::Recompute() const {
    Mat4 local = glm::translate(Mat4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                 glm::scale(Mat4(1), _localScale);
    if (_parent) {
        const WorldCache& p = _parent->World();
        _world.matrix = p.matrix * local;
        _world.rotation = p.rotation * _localRotation;
        // Scales multiply per axis and ignore rotation between levels, so under a rotated,
        // unevenly scaled parent this only approximates what the matrix does.
        _world.scale = p.scale * _localScale;
    } else {
        _world.matrix = local;
        _world.rotation = _localRotation;
        _world.scale = _localScale;
    }
    _world.valid = true;
    // The inverse is left for InverseTransformPoint() to work out on demand, since many transforms
    // may never need it.
    _world.inverseValid = false;
    ++_world.version;
}

void Transform::NoteLayoutInput() {
    const GameObject::UiParts& ui = _owner->uiParts();
    if (ui.rect || ui.canvas) RectTransform::Touched(this);
}

void Transform::Invalidate() {
    _world.valid = false;
    // A stale child can be skipped with its whole subtree: computing any descendant would have
    // made that child valid too.
    for (Transform* c : _children)
        if (c->_world.valid) c->Invalidate();
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

Vec3 Transform::lossyScale() const {
    return World().scale;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    const WorldCache& w = World();
    if (!w.inverseValid) {
        _world.inverse = glm::inverse(w.matrix);
        _world.inverseValid = true;
    }
    return Vec3(_world.inverse * Vec4(p, 1));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    SetRotation(LookRotation(target - position(), up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    // World values and the active state must be read before the links change, while they still
    // describe the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = _owner->activeInHierarchy();
    if (_parent) {
        auto& sib = _parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    GameObject::ShapeChanged();
    Invalidate();
    RectTransform::LayoutChanged();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
        // Divides the new parent's scale out per axis: a world scale of 2 under a parent of 4
        // becomes 0.5 locally. Where the parent's scale is 0 the world value is used as it is,
        // avoiding a division by zero.
        _localScale = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z);
        Changed();
    }
    _owner->OnReparented(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        // Takes one name per round and the first child that matches, without going back to try a
        // later sibling of the same name. An empty path ends on this transform itself and gives
        // null.
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->_owner->name() == head) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& sib = _parent->_children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& sib = _parent->_children;
    const int was = GetSiblingIndex();
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts places after this transform was taken out, so moving A to 1 in A, B, C
    // gives B, A, C. Too large an index means last, which SetAsLastSibling() relies on.
    size_t i = index < 0 ? 0 : std::min(static_cast<size_t>(index), sib.size());
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(i), this);
    if (static_cast<size_t>(was) != i) GameObject::ShapeChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

}  // namespace engine
