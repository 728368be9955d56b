#pragma once
// The rate-us check: when created it compares the lift-off count with the review level and reads
// whether the prompt was opened before. It shows nothing and writes nothing.
#include "engine/Component.h"
#include "game/core/RemoteVariable.h"

class RateUs : public engine::Component {
public:
    /// The lift-off count from which a review may be asked for (remote; set in the scene).
    RemoteIntegerSO* appstoreReviewLevel = nullptr;

    /// Reads the lift-off count and the prompt flag.
    void Awake() override;

    /// Whether the stored lift-off count had reached the review level when created.
    bool reachedReviewLevel() const { return _reachedReviewLevel; }
    /// The stored prompt flag read when created.
    bool isRateUsOpen() const { return _isRateUsOpen; }

private:
    bool _reachedReviewLevel = false;
    bool _isRateUsOpen = false;
};
