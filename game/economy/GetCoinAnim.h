#pragma once
// The little "+amount" label that floats up where a part was sold, then removes itself.
#include <cstdint>

#include "engine/Component.h"

namespace engine {
class Text;
}

class GetCoinAnim : public engine::Component {
public:
    /// Seconds the label floats before it removes itself.
    static constexpr float kLifetime = 0.9f;

    engine::Text* text = nullptr;

    /// Shows "+" and the lettered amount.
    void SetText(int coinAmount);
    /// Removes the label's object.
    void DestroyMe();

    void Start() override;
    void OnDisable() override;
};
