#pragma once

#include <QWidget>

#include <array>
#include <vector>

// A scrolling plot of the last samples of a few monitored values, each drawn
// against its own scale. The samples live in a ring of fixed size, so a
// monitor that runs for hours holds no more than one that just started.
class CMonitorPlot : public QWidget
{
public:
    static constexpr int kSeries = 2;
    static constexpr int kCapacity = 300;

    explicit CMonitorPlot(QWidget *parent);

    // One value per series; the scale is the largest value of the series in
    // view, at least its floor.
    void AddSample(const std::array<double, kSeries> &values);
    void SetFloors(const std::array<double, kSeries> &floors) { m_floors = floors; }
    void Clear();
    int SampleCount() const { return m_nCount; }
    // The sample that is age samples old (0: the newest).
    double Sample(int series, int age) const;

    QSize sizeHint() const override { return {240, 120}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double scaleOf(int series) const;

    std::vector<std::array<double, kSeries>> m_ring;
    int m_nNext = 0;
    int m_nCount = 0;
    std::array<double, kSeries> m_floors{1.0, 1.0};
};
