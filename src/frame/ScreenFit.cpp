/*
 * Fits a window to its screen in two steps: first the size is limited, then the frame is measured
 * again and moved, so the position is worked out from the new size.
 */
#include "frame/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void ScreenFit::FitIntoScreen(QWidget &window)
{
    const QScreen *display = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect area = display->availableGeometry();
    // The window frame takes its share of the area too.
    const QSize decoration = window.frameGeometry().size() - window.size();
    const QSize size = window.size().boundedTo(area.size() - decoration).expandedTo(window.minimumSize());
    if (size != window.size())
        window.resize(size);
    const QRect frame = window.frameGeometry();
    // With an area from 0 to 1919 and a frame 800 wide, left may reach 1919 - 800 + 1 = 1120. For
    // a frame wider than the area, max keeps clamp's bounds in order and the left edge stays
    // visible.
    const int x = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1));
    const int y = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1));
    if (x != frame.left() || y != frame.top())
        window.move(x, y);
}
