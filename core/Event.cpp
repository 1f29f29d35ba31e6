/*
 * Clears both key arrays and the modifiers, so a new keyboard state reports nothing pressed.
 */
#include "core/Event.h"

#include <cstring>

KeyboardState::KeyboardState() : modifiers(0)
{
    std::memset(down, 0, sizeof down);
    std::memset(typed, 0, sizeof typed);
}
