/*
 * Holds one process-wide output size, starting at the reference size; SetSize changes both
 * dimensions or, if either is not positive, neither.
 */
#include "engine/render/Screen.h"

namespace engine {
namespace {
int g_width = Screen::kReferenceWidth;
int g_height = Screen::kReferenceHeight;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    g_width = width;
    g_height = height;
}

void Screen::Reset() {
    g_width = kReferenceWidth;
    g_height = kReferenceHeight;
}

}  // namespace engine
