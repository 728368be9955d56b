#include "engine/BillboardSet.h"
