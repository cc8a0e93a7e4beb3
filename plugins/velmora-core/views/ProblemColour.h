#pragma once

#include <QColor>
#include <QPalette>

// The colour of a problem's text on the palette's window: a red that reads
// on light and on dark themes alike.
QColor ProblemColour(const QPalette &palette);
