/*
 * Turns a few scene subtrees into the screen rectangles of their visible widgets, in two stages.
 * List flattens the subtrees into one depth-first array, where each node stores the index just
 * past its descendants, so a hidden branch can be jumped over without recursion. Collect then
 * scans that array and reads the live flags, fades, texts and rectangles. List has to run first,
 * and again after the scene's shape changes, because the nodes hold plain pointers to objects and
 * their UI parts.
 */
#include "game/planets/DrawnBoxWalk.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"

void DrawnBoxWalk::List(const std::vector<engine::Transform*>& roots,
                        const std::vector<engine::GameObject*>& skip, LeaveOut leaveOut,
                        const void* self) {
    const uint64_t shape = engine::GameObject::ShapeVersion();
    if (shape == _shape && roots == _roots && skip == _skip && leaveOut == _leaveOut &&
        self == _self)
        return;
    _shape = shape;
    _roots = roots;
    _skip = skip;
    _leaveOut = leaveOut;
    _self = self;
    _nodes.clear();
    _rootStarts.clear();
    _groupHolders.clear();
    for (engine::Transform* root : roots) {
        _rootStarts.push_back(static_cast<uint32_t>(_nodes.size()));
        // A null root still gets its start index, so its range is empty and Collect passes over
        // it.
        if (root) Add(root);
    }
}

void DrawnBoxWalk::Add(engine::Transform* t) {
    engine::GameObject* go = t->gameObject();
    if (std::find(_skip.begin(), _skip.end(), go) != _skip.end()) return;
    if (_leaveOut && _leaveOut(go, _self)) return;
    const engine::GameObject::UiParts& ui = go->uiParts();
    // The index outlives the recursion, while the reference `n` may not: adding children can
    // reallocate `_nodes`. For a root with two leaf children the ends become 3, 2 and 3.
    const size_t at = _nodes.size();
    Node& n = _nodes.emplace_back();
    n.go = go;
    n.canvas = ui.canvas;
    n.rect = ui.rect;
    n.image = ui.image;
    n.text = ui.text;
    n.fade = FadeOf(go);
    for (engine::Transform* child : t->children()) Add(child);
    _nodes[at].end = static_cast<uint32_t>(_nodes.size());
}

int DrawnBoxWalk::FadeOf(engine::GameObject* go) {
    // The climb goes on past the listed root, so a group above it fades its widgets too.
    for (engine::Transform* t = go->transform(); t; t = t->parent()) {
        engine::GameObject* at = t->gameObject();
        if (!at->uiParts().group) continue;
        const auto found = std::find(_groupHolders.begin(), _groupHolders.end(), at);
        if (found != _groupHolders.end()) return static_cast<int>(found - _groupHolders.begin());
        _groupHolders.push_back(at);
        return static_cast<int>(_groupHolders.size() - 1);
    }
    return -1;
}

void DrawnBoxWalk::Collect(std::vector<engine::Rect>& out, engine::Vec2 screen, bool ink,
                           bool wholeChain) {
    // An object without a group of its own fades as the nearest holder of one above it: each
    // holder's product of group alphas is read once a walk.
    _fades.assign(_groupHolders.size(), -1.f);
    auto fade = [&](int holder) {
        if (holder < 0) return 1.f;
        float& f = _fades[static_cast<size_t>(holder)];
        // Alphas below zero mark holders not yet read, so widgets sharing a holder cost one climb
        // per Collect.
        if (f < 0)
            f = engine::CanvasGroup::EffectiveAlpha(_groupHolders[static_cast<size_t>(holder)]);
        return f;
    };
    const auto count = static_cast<uint32_t>(_nodes.size());
    for (size_t k = 0; k < _rootStarts.size(); ++k) {
        const uint32_t begin = _rootStarts[k];
        const uint32_t stop = k + 1 < _rootStarts.size() ? _rootStarts[k + 1] : count;
        if (begin == stop) continue;
        if (wholeChain && !_nodes[begin].go->activeInHierarchy()) continue;
        for (uint32_t i = begin; i < stop;) {
            Node& n = _nodes[i];
            // A hidden object or a switched-off canvas hides everything under it.
            if (!n.go->activeSelf() || (n.canvas && !n.canvas->enabled())) {
                i = n.end;
                continue;
            }
            // Steps to the next node, not past the subtree: children of an object with no
            // rectangle or picture are still looked at.
            ++i;
            engine::RectTransform* rt = n.rect;
            if (!rt) continue;
            // Whether anything shows comes first: only a drawn widget's box is asked for.
            bool drawn = false;
            if (engine::Image* img = n.image)
                drawn = img->enabled() && img->DrawAlpha(fade(n.fade)) > 0.02f;
            engine::Text* label = nullptr;
            // A widget with a visible picture keeps its whole box; `label` stays null, so `ink`
            // never narrows it.
            if (!drawn)
                if (engine::Text* txt = n.text; txt && txt->enabled() &&
                                                txt->DrawAlpha(fade(n.fade)) > 0.02f &&
                                                !txt->text.empty()) {
                    drawn = true;
                    label = txt;
                }
            if (!drawn) continue;
            engine::Rect r = rt->ScreenRect();
            if (label && ink && rt->rect().width > 0) {
                // PlainText is asked for again only when the text or its rich flag changes;
                // relisting drops the stored count.
                if (!n.measuredOnce || n.measured != label->text ||
                    n.measuredRich != label->richText) {
                    n.measured = label->text;
                    n.measuredRich = label->richText;
                    n.characters = label->PlainText().size();
                    n.measuredOnce = true;
                }
                // Screen pixels per local unit. Five characters at font size 20 and scale 2 give 5
                // * 0.6 * 20 * 2 = 120 pixels, centred in the box and never wider than it.
                const float s = r.width / rt->rect().width;
                const float w = std::min(
                    r.width, static_cast<float>(n.characters) * 0.6f * label->fontSize * s);
                r = engine::Rect{r.center().x - w / 2, r.y, w, r.height};
            }
            // Both sides must reach 90% of the screen, so a full-width bar of small height is
            // still reported.
            const bool full = r.width >= 0.9f * screen.x && r.height >= 0.9f * screen.y;
            if (!full && r.width > 0.5f && r.height > 0.5f) out.push_back(r);
        }
    }
}
