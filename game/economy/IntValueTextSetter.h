#pragma once
// A label bound to a live int value (see ValueTextSetter).
#include "game/economy/ValueTextSetter.h"

class IntValueTextSetter : public ValueTextSetter<int> {};
