#pragma once
// The kinds of item that hang in the sky during a flight; the order is the order of the
// collectable manager's templates and of a pointer's per-kind images.
enum class CollectableType { LootBox = 0, VipLootBox = 1, Star = 2 };
