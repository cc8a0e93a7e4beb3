#include "views/MonitorPlot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
const QColor kSeriesColours[CMonitorPlot::kSeries] = {QColor(47, 122, 217), QColor(217, 130, 47)};
constexpr int kGridLines = 4;
} // namespace

CMonitorPlot::CMonitorPlot(QWidget *parent) : QWidget(parent), m_ring(kCapacity)
{
    setMinimumHeight(80);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMonitorPlot::AddSample(const std::array<double, kSeries> &values)
{
    m_ring[size_t(m_nNext)] = values;
    m_nNext = (m_nNext + 1) % kCapacity;
    m_nCount = std::min(m_nCount + 1, kCapacity);
    update();
}

void CMonitorPlot::Clear()
{
    m_nCount = 0;
    m_nNext = 0;
    update();
}

double CMonitorPlot::Sample(int series, int age) const
{
    const int at = ((m_nNext - 1 - age) % kCapacity + kCapacity) % kCapacity;
    return m_ring[size_t(at)][size_t(series)];
}

double CMonitorPlot::scaleOf(int series) const
{
    double scale = m_floors[size_t(series)];
    for (int age = 0; age < m_nCount; ++age)
        scale = std::max(scale, Sample(series, age));
    return scale;
}

void CMonitorPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.fillRect(rect(), palette().base());
    painter.setPen(QPen(palette().mid().color(), 0, Qt::DotLine));
    for (int line = 1; line < kGridLines; ++line) {
        const double y = area.top() + area.height() * line / kGridLines;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // The newest sample stands at the right edge; older ones scroll to the left.
    const double step = area.width() / (kCapacity - 1);
    for (int series = 0; series < kSeries; ++series) {
        const double scale = scaleOf(series);
        QPainterPath path;
        for (int age = 0; age < m_nCount; ++age) {
            const QPointF point(area.right() - age * step,
                                area.bottom() - area.height() * std::clamp(Sample(series, age) / scale, 0.0, 1.0));
            age == 0 ? path.moveTo(point) : path.lineTo(point);
        }
        painter.setPen(QPen(kSeriesColours[series], 1.5));
        painter.drawPath(path);
    }
    painter.setPen(palette().mid().color());
    painter.drawRect(area);
}
