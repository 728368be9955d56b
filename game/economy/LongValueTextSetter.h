#pragma once
// A label bound to a live int64_t value (see ValueTextSetter).
#include "game/economy/ValueTextSetter.h"

class LongValueTextSetter : public ValueTextSetter<int64_t> {};
