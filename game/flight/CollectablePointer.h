#pragma once
// What a collectable needs of its on-screen pointer: whether the rocket is on course for it, and
// what its manager needs to set a new one up. The pointer itself (its ring around the rocket,
// its colours and the collection on reaching the item) lives with the other HUD pointers.
#include "engine/Component.h"

class Collectable;
class RocketController;

class CollectablePointer : public engine::Component {
public:
    /// Whether the rocket's nose points at the item.
    virtual bool IsCorrect() const = 0;
    /// Gives the pointer its item and the rocket.
    virtual void SetTargetAndRocket(Collectable* target, RocketController* rocket) = 0;
    /// Back to the colour of an item off course.
    virtual void DefaultIndicatorColor() = 0;
    /// Collects the item now (as on reaching it on course).
    virtual void Collect() = 0;
};
