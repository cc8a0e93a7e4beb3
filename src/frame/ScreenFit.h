#pragma once

class QWidget;

namespace ScreenFit {
// Shrinks the window, as far as its minimum size allows, to the available
// area of its screen and moves it inside that area.
void FitIntoScreen(QWidget &window);
} // namespace ScreenFit
