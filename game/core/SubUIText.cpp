/*
 * Moves the string into the label, fetched here if Awake has not run.
 */
#include "game/core/SubUIText.h"

void SubUIText::SetValue(std::string value) {
    if (!component) component = GetComponent<engine::Text>();
    if (component) component->text = std::move(value);
}
