/*
 * Keeps the latest samples of two values in a ring and plots them against time. AddSample
 * overwrites the oldest sample once the ring is full and asks for a repaint; paintEvent then works
 * out the scales from the samples held and draws legend, axes and curves. Everything reads samples
 * by age, 0 being the newest, and the CSV text comes from the same accessors. No scale is stored,
 * so the axes grow and shrink with what the ring holds.
 */
#include "views/MonitorPlot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
// Indexed by series: raising kSeries without adding a colour would leave an invalid QColor here.
const QColor kSeriesColours[CMonitorPlot::kSeries] = {QColor(47, 122, 217), QColor(217, 130, 47)};
constexpr double kTickLength = 4.0;
constexpr double kLegendSwatch = 16.0;

// A tick label with no trailing zeros: "2.5 Hz", "40 Hz".
QString tickLabel(double value, double step, const QString &unit)
{
    // The decimals follow from the step, which must be above 0: a step of 20 needs none, 0.5 needs
    // one and 0.02 needs two.
    const int decimals = std::clamp(int(std::ceil(-std::log10(step))), 0, 6);
    return QString::number(value, 'f', decimals) + u' ' + unit;
}

QString csvField(const QString &text)
{
    // A field with a comma, a quote or a line break is put in quotes and its own quotes are
    // doubled, so a name holding a comma stays one column.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}
} // namespace

// The ends may come in either order. For 0 to 50 the raw step is 12.5, which is rounded up to 20,
// and the ends move outward to multiples of it: 0 to 60 in three steps.
AxisScale AxisScale::Spanning(double from, double to)
{
    if (to < from)
        std::swap(from, to);
    // The lower limit keeps the logarithm finite when both ends are equal.
    const double raw = std::max(to - from, 1e-9) / kTicks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    // norm lies between 1 and 10 and is rounded up, never down, so a range spans at most about
    // kTicks steps before its ends are moved outward.
    const double step = (norm <= 1.0 ? 1.0 : norm <= 2.0 ? 2.0 : norm <= 5.0 ? 5.0 : 10.0) * magnitude;
    AxisScale scale{std::floor(from / step) * step, std::ceil(to / step) * step, step};
    // Equal ends that are a multiple of the step would give an empty range, and the painting code
    // divides by high - low.
    if (scale.high <= scale.low)
        scale.high = scale.low + step;
    return scale;
}

std::vector<double> AxisScale::Ticks() const
{
    std::vector<double> ticks;
    // Rounded, because the division may come out just below a whole number and truncating would
    // lose the last tick. Both ends get a tick: 0 to 60 by 20 gives four.
    const int count = int(std::lround((high - low) / step));
    for (int i = 0; i <= count; ++i)
        ticks.push_back(low + i * step);
    return ticks;
}

CMonitorPlot::CMonitorPlot(const std::array<PlotSeries, kSeries> &series, const QString &timeName, QWidget *parent)
    : QWidget(parent), m_series(series), m_timeName(timeName), m_ring(kCapacity)
{
    // Room for the legend, the time labels and a few ticks, but no more, so the
    // window still fits a small screen at twice the scale.
    setMinimumHeight(100);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CMonitorPlot::AddSample(double seconds, const std::array<double, kSeries> &values)
{
    // Samples that come while paused are dropped, not queued; after resuming, the curve joins the
    // two sides of the gap with a straight line.
    if (m_bPaused)
        return;
    m_ring[size_t(m_nNext)] = {seconds, values};
    m_nNext = (m_nNext + 1) % kCapacity;
    m_nCount = std::min(m_nCount + 1, kCapacity);
    update();
}

void CMonitorPlot::Clear()
{
    // Only the counters are reset. The old points stay in the ring but lie beyond m_nCount, where
    // the loops over ages don't reach.
    m_nCount = 0;
    m_nNext = 0;
    update();
}

const CMonitorPlot::Point &CMonitorPlot::at(int age) const
{
    // m_nNext is the slot to be written next, so the newest sample is one before it. In C++ the
    // remainder of a negative number is negative, hence the added kCapacity: with m_nNext 2 and
    // age 5, -4 becomes slot 296. age must be from 0 to m_nCount - 1.
    return m_ring[size_t(((m_nNext - 1 - age) % kCapacity + kCapacity) % kCapacity)];
}

double CMonitorPlot::Sample(int series, int age) const
{
    return at(age).values[size_t(series)];
}

double CMonitorPlot::SampleTime(int age) const
{
    return at(age).seconds;
}

AxisScale CMonitorPlot::TimeScale() const
{
    if (m_nCount == 0)
        return AxisScale::Spanning(0.0, 1.0);
    // Samples are expected in order of time, so the oldest and the newest give the ends. At least
    // one second is spanned: a single sample at 12 s gives 12 to 13.
    return AxisScale::Spanning(SampleTime(m_nCount - 1), std::max(SampleTime(0), SampleTime(m_nCount - 1) + 1.0));
}

AxisScale CMonitorPlot::ValueScale(int series) const
{
    // Zero is always within the range, and small values don't blow up the axis, as it reaches at
    // least to floor. A peak holds the axis high until its sample leaves the ring.
    double low = 0.0;
    double high = m_series[size_t(series)].floor;
    for (int age = 0; age < m_nCount; ++age) {
        low = std::min(low, Sample(series, age));
        high = std::max(high, Sample(series, age));
    }
    return AxisScale::Spanning(low, high);
}

QString CMonitorPlot::CsvText() const
{
    QString text = csvField(m_timeName);
    for (const PlotSeries &series : m_series)
        text += u',' + csvField(series.Legend());
    text += u'\n';
    // Counts the age down to write the oldest sample first. QString::number uses a decimal point
    // in every locale, so the comma stays free as separator.
    for (int age = m_nCount - 1; age >= 0; --age) {
        text += QString::number(SampleTime(age), 'f', 3);
        for (int series = 0; series < kSeries; ++series)
            text += u',' + QString::number(Sample(series, age), 'f', m_series[size_t(series)].decimals);
        text += u'\n';
    }
    return text;
}

QRectF CMonitorPlot::plotArea() const
{
    const QFontMetricsF metrics(font());
    // Both sides get the width of a long sample label, the top one and a half text lines for the
    // legend, the bottom one line for the time labels.
    const double side = metrics.horizontalAdvance(QStringLiteral("0000.0 Hz")) + kTickLength + 4;
    return QRectF(rect()).adjusted(side, metrics.height() * 1.5 + 4, -side, -(metrics.height() + kTickLength + 4));
}

void CMonitorPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRectF area = plotArea();
    const AxisScale time = TimeScale();
    // The grid goes under the curves and the frame over them. Antialiasing is on only for the
    // curves, which keeps the straight lines crisp.
    paintLegend(painter, area);
    paintTimeAxis(painter, area, time);
    for (int series = 0; series < kSeries; ++series)
        paintValueAxis(painter, area, series);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int series = 0; series < kSeries; ++series)
        paintSeries(painter, area, time, series);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(palette().mid().color());
    painter.drawRect(area);
}

void CMonitorPlot::paintLegend(QPainter &painter, const QRectF &area) const
{
    const QFontMetricsF metrics(font());
    double x = area.left();
    // Half of the strip that plotArea leaves at the top, so the swatch and its text sit in its
    // middle.
    const double y = metrics.height() * 0.75 + 2;
    for (int series = 0; series < kSeries; ++series) {
        painter.setPen(QPen(kSeriesColours[series], 2));
        painter.drawLine(QPointF(x, y), QPointF(x + kLegendSwatch, y));
        x += kLegendSwatch + 4;
        const QString legend = m_series[size_t(series)].Legend();
        painter.setPen(palette().text().color());
        painter.drawText(QPointF(x, y + metrics.ascent() / 2 - 1), legend);
        x += metrics.horizontalAdvance(legend) + 2 * kLegendSwatch;
    }
}

void CMonitorPlot::paintTimeAxis(QPainter &painter, const QRectF &area, const AxisScale &time) const
{
    const QFontMetricsF metrics(font());
    for (double tick : time.Ticks()) {
        const double x = area.left() + area.width() * (tick - time.low) / (time.high - time.low);
        painter.setPen(QPen(palette().mid().color(), 0, Qt::DotLine));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(palette().text().color());
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + kTickLength));
        const QString label = tickLabel(tick, time.step, QStringLiteral("s"));
        // Within the plot's width, clear of the value axes' labels beside it.
        const double width = metrics.horizontalAdvance(label);
        // std::clamp needs its lower bound not above its upper one; the max keeps that true when a
        // label is wider than the plot.
        const double left = std::clamp(x - width / 2, area.left(), std::max(area.left(), area.right() - width));
        painter.drawText(QPointF(left, area.bottom() + kTickLength + metrics.ascent()), label);
    }
}

// The first series' axis at the left, the second's at the right, each in its colour.
void CMonitorPlot::paintValueAxis(QPainter &painter, const QRectF &area, int series) const
{
    const QFontMetricsF metrics(font());
    const AxisScale scale = ValueScale(series);
    const bool left = series == 0;
    const double edge = left ? area.left() : area.right();
    for (double tick : scale.Ticks()) {
        // Widget coordinates grow downward, so values are measured up from the bottom: 20 on a
        // scale of 0 to 60 lies a third of the way up.
        const double y = area.bottom() - area.height() * (tick - scale.low) / (scale.high - scale.low);
        // Only the left axis draws grid lines; the right one has its own step, and its lines would
        // fall between them.
        if (left) {
            painter.setPen(QPen(palette().mid().color(), 0, Qt::DotLine));
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        }
        painter.setPen(kSeriesColours[series]);
        painter.drawLine(QPointF(edge, y), QPointF(left ? edge - kTickLength : edge + kTickLength, y));
        const QString label = tickLabel(tick, scale.step, m_series[size_t(series)].unit);
        const double width = metrics.horizontalAdvance(label);
        const double x = left ? edge - kTickLength - 2 - width : edge + kTickLength + 2;
        // Keeps the label of a tick at the very top or bottom from being cut off by the widget's
        // edge.
        painter.drawText(QPointF(x, std::clamp(y + metrics.ascent() / 2, metrics.ascent(), double(height()))), label);
    }
}

void CMonitorPlot::paintSeries(QPainter &painter, const QRectF &area, const AxisScale &time, int series) const
{
    // The same scale as paintValueAxis works out, so the curve fits its ticks. The path runs from
    // the newest sample back to the oldest; a single sample gives no line yet.
    const AxisScale scale = ValueScale(series);
    QPainterPath path;
    for (int age = 0; age < m_nCount; ++age) {
        const QPointF point(area.left() + area.width() * (SampleTime(age) - time.low) / (time.high - time.low),
                            area.bottom()
                                - area.height() * (Sample(series, age) - scale.low) / (scale.high - scale.low));
        age == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    painter.setPen(QPen(kSeriesColours[series], 1.5));
    painter.drawPath(path);
}
