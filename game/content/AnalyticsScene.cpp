#include "game/content/AnalyticsScene.h"

void BuildAnalytics(engine::GameObject*) {}
