#pragma once
// A label bound to a live float value (see ValueTextSetter).
#include "game/economy/ValueTextSetter.h"

class FloatValueTextSetter : public ValueTextSetter<float> {};
