#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <vector>

// The range and tick spacing of one axis: low and high are multiples of step,
// which is 1, 2 or 5 times a power of ten, so the tick labels stay short.
struct AxisScale
{
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;

    // The scale that holds [from, to] with about kTicks steps.
    static AxisScale Spanning(double from, double to);
    std::vector<double> Ticks() const;
    static constexpr int kTicks = 4;
};

// A monitored value as the plot names it: "Speed (Hz)".
struct PlotSeries
{
    QString name;
    QString unit;
    int decimals = 0;   // written to the CSV text
    double floor = 1.0; // the value axis reaches at least this high
    QString Legend() const { return name + QStringLiteral(" (") + unit + u')'; }
};

// A scrolling plot of the last samples of a few monitored values against
// time: time runs along the bottom, the first value's axis stands at the
// left and the second's at the right, each in its unit, with a legend above.
// The samples live in a ring of fixed size, so a monitor that runs for hours
// holds no more than one that just started.
class CMonitorPlot : public QWidget
{
public:
    static constexpr int kSeries = 2;
    static constexpr int kCapacity = 300;

    CMonitorPlot(const std::array<PlotSeries, kSeries> &series, const QString &timeName, QWidget *parent);

    // seconds: since the monitor started; ignored while paused.
    void AddSample(double seconds, const std::array<double, kSeries> &values);
    void SetPaused(bool paused) { m_bPaused = paused; }
    bool IsPaused() const { return m_bPaused; }
    void Clear();
    int SampleCount() const { return m_nCount; }
    // The sample that is age samples old (0: the newest).
    double Sample(int series, int age) const;
    double SampleTime(int age) const;
    const PlotSeries &Series(int series) const { return m_series[size_t(series)]; }

    AxisScale TimeScale() const;
    AxisScale ValueScale(int series) const;
    // The samples in view, oldest first, as comma-separated text with a header.
    QString CsvText() const;

    QSize sizeHint() const override { return {320, 180}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Point
    {
        double seconds = 0.0;
        std::array<double, kSeries> values{};
    };
    const Point &at(int age) const;
    QRectF plotArea() const;
    void paintLegend(QPainter &painter, const QRectF &area) const;
    void paintTimeAxis(QPainter &painter, const QRectF &area, const AxisScale &time) const;
    void paintValueAxis(QPainter &painter, const QRectF &area, int series) const;
    void paintSeries(QPainter &painter, const QRectF &area, const AxisScale &time, int series) const;

    std::array<PlotSeries, kSeries> m_series;
    QString m_timeName;
    std::vector<Point> m_ring;
    int m_nNext = 0;
    int m_nCount = 0;
    bool m_bPaused = false;
};
