/*
 * Colours a set of attached widgets with one state colour and text that stands out on it.
 * setStateColor just stores the colour; redrawAll then passes it to each widget through apply and
 * emits redrawn. attach applies the stored colour at once. The list holds QPointers, so a
 * destroyed widget turns into null instead of dangling.
 */
#include "pack/VisualManager.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {
struct Accent
{
    // The key that accentColor searches for, not a position in the array.
    int number;
    QRgb colour;
};

// Four clearly different hues, dark enough for white text.
constexpr std::array<Accent, 4> kAccents{{
    {0, 0xFF1F5FA8}, // blue: a project is open
    {2, 0xFF217346}, // green
    {4, 0xFFC2491D}, // orange
    {8, 0xFF0E7C86}, // teal
}};

QColor readableTextOn(const QColor &background)
{
    // Orange C2491D has lightness (194 + 29) / 2 / 255, about 0.44, and so gets white text.
    return background.lightnessF() > 0.6 ? QColor(Qt::black) : QColor(Qt::white);
}
} // namespace

VisualManager::VisualManager(QObject *parent) : QObject(parent), m_stateColor(accentColor(0)) {}

VisualManager &VisualManager::instance()
{
    static VisualManager manager;
    return manager;
}

QColor VisualManager::accentColor(int number)
{
    // Number 4 gives orange; 3 has no entry and falls back to the first, blue.
    const auto it = std::find_if(kAccents.begin(), kAccents.end(),
                                 [number](const Accent &a) { return a.number == number; });
    return QColor::fromRgb(it == kAccents.end() ? kAccents.front().colour : it->colour);
}

void VisualManager::attach(QWidget *widget)
{
    if (!widget || m_widgets.contains(widget))
        return;
    m_widgets.append(widget);
    apply(widget);
}

void VisualManager::detach(QWidget *widget)
{
    // The widget keeps the palette it was last given.
    m_widgets.removeAll(widget);
}

void VisualManager::redrawAll()
{
    // Entries of destroyed widgets must go first, because apply uses its pointer without a test.
    m_widgets.removeAll(nullptr);
    for (QWidget *widget : std::as_const(m_widgets)) {
        apply(widget);
        widget->update();
    }
    Q_EMIT redrawn(m_stateColor);
}

void VisualManager::apply(QWidget *widget) const
{
    // Only these roles are set, so the others keep following the theme.
    QPalette palette;
    const QColor text = readableTextOn(m_stateColor);
    palette.setColor(QPalette::Window, m_stateColor);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
    // A child widget does not paint its Window colour by default, so without this the background
    // would not show.
    widget->setAutoFillBackground(true);
}
