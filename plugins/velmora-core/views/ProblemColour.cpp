/*
 * Picks a light red when the window colour's lightness is below 128, else a dark one.
 */
#include "views/ProblemColour.h"

QColor ProblemColour(const QPalette &palette)
{
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    return dark ? QColor(0xFF, 0x8A, 0x80) : QColor(0xB0, 0x00, 0x20);
}
