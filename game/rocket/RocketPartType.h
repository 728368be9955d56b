#pragma once
// The part kinds and desk-slot states live with the desk rules.
#include "game/rules/RocketPartType.h"
