#pragma once
// Marks a sub-element of a root screen: a direct child of the screen that carries one can be
// addressed by its object name (RootUIBase::SetSubValue).
#include "engine/Component.h"

class GenericUIBase : public engine::Component {};
