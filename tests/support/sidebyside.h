#pragma once

#include <QList>

#include <algorithm>
#include <chrono>

namespace testsupport {

// Two timings taken side by side for a benchmark, one of each in every iteration, so that the
// load of the machine weighs on both alike; compared by their medians, which a disturbed
// iteration does not move.
class SideBySide {
public:
    using Clock = std::chrono::steady_clock;

    // Runs `measured`, then `against`; returns the first's seconds.
    template<typename Measured, typename Against> double time(Measured measured, Against against)
    {
        Clock::time_point start = Clock::now();
        measured();
        const double once = secondsSince(start);
        start = Clock::now();
        against();
        m_measured << once;
        m_against << secondsSince(start);
        return once;
    }

    double measuredMs() const { return 1000 * median(m_measured); }
    double againstMs() const { return 1000 * median(m_against); }
    double ratio() const { return median(m_measured) / median(m_against); }

private:
    static double secondsSince(Clock::time_point start)
    {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    static double median(QList<double> values)
    {
        if (values.isEmpty())
            return 0;
        std::sort(values.begin(), values.end());
        const qsizetype middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    QList<double> m_measured;
    QList<double> m_against;
};

} // namespace testsupport
