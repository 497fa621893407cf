/*
 * Keeps both sides at least 1, so Aspect never divides by zero.
 */
#include "engine/Screen.h"

namespace engine {

void Screen::SetSize(int width, int height)
{
    m_width = width > 0 ? width : 1;
    m_height = height > 0 ? height : 1;
}

} // namespace engine
