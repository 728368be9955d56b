/*
 * Holds the running tweens and advances them once per Update, on scaled or real time. Callbacks
 * may add or kill tweens during a pass, so removal is left to Compact, which waits until no pass
 * is running. Until then dead tweens stay in the list, and the queries have to filter them out.
 */
#include "engine/TweenManager.h"

#include <algorithm>

#include "engine/Tween.h"

namespace engine {

TweenManager::~TweenManager() {
    // Nothing of the game is left to call back into when the manager goes.
    for (auto& t : _tweens) t->Die(false);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    // Negative and NaN deltas count as 0. Tweens are still advanced by 0, so an instant one
    // without delay finishes even then.
    const double scaled = scaledDelta > 0 ? static_cast<double>(scaledDelta) : 0;
    const double unscaled = unscaledDelta > 0 ? static_cast<double>(unscaledDelta) : 0;
    ++_updating;
    // Only the tweens present when the pass starts; new ones are appended behind `n`.
    for (size_t i = 0, n = _tweens.size(); i < n; ++i) {
        std::shared_ptr<Tween> t = _tweens[i];  // a copy: the vector may grow meanwhile
        if (t->_nested || !t->Running()) continue;
        t->Advance(t->_ignoreTimeScale ? unscaled : scaled);
    }
    --_updating;
    Compact();
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

int TweenManager::Kill(const void* target, bool complete) {
    // Tweens without a target or link hold null there, so a null search would match them.
    if (!target) return 0;
    std::vector<std::shared_ptr<Tween>> hit;
    for (const auto& t : _tweens)
        if (!t->_dead && !t->_nested && (t->_target == target || t->_linkObject == target))
            hit.push_back(t);
    // Runs on a separate list because callbacks may add tweens to _tweens, which would break
    // iteration over it.
    for (const auto& t : hit) t->Kill(complete);
    Compact();
    return static_cast<int>(hit.size());
}

void TweenManager::KillAll(bool complete) {
    // Works on a copy, so tweens started by callbacks during the loop survive.
    std::vector<std::shared_ptr<Tween>> all = _tweens;
    for (const auto& t : all)
        if (!t->_nested) t->Kill(complete);
    Compact();
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& t) {
        return !t->_dead && !t->_nested && (t->_target == target || t->_linkObject == target);
    });
}

size_t TweenManager::Count() const {
    return static_cast<size_t>(std::count_if(
        _tweens.begin(), _tweens.end(), [](const auto& t) { return !t->_dead && !t->_nested; }));
}

void TweenManager::Compact() {
    // Erasing during a pass would shift the indexes Update is walking; it calls Compact again when
    // it is done.
    if (_updating > 0) return;
    std::erase_if(_tweens, [](const auto& t) { return t->_dead || t->_nested; });
}

}  // namespace engine
