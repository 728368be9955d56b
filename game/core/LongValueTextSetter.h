#pragma once
// A label bound to a live int64_t value (see ValueTextSetter).
#include "game/core/ValueTextSetter.h"

class LongValueTextSetter : public ValueTextSetter<int64_t> {};
