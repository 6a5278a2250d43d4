/*
 * Keeps one deque per channel with the newest value at the front. Init must run before Push, since
 * until then there are no channels and every call is ignored.
 */
#include "movingaverage.h"

#include <cstddef>

void CMovingAverage::Init(int channels, int window)
{
    m_window = window < 1 ? 1 : window;
    // Clearing before resizing empties windows that already existed, not only the new ones.
    m_windows.clear();
    m_windows.resize(channels > 0 ? std::size_t(channels) : 0);
}

void CMovingAverage::Push(int channel, double value)
{
    if (!valid(channel))
        return;
    auto& w = m_windows[std::size_t(channel)];
    if (int(w.size()) >= m_window)
        w.pop_back();
    w.push_front(value);
}

double CMovingAverage::Mean(int channel) const
{
    if (!valid(channel))
        return 0.0;
    const auto& w = m_windows[std::size_t(channel)];
    if (w.empty())
        return 0.0;
    // Oldest first, so that the sum runs in the order the values came.
    double sum = 0.0;
    for (auto it = w.rbegin(); it != w.rend(); ++it)
        sum += *it;
    return sum / double(w.size());
}

int CMovingAverage::CentreOffset(int channel) const
{
    if (!valid(channel))
        return 0;
    const int n = int(m_windows[std::size_t(channel)].size());
    // Two values give offset 1 and five give 3, so the mean sits near the middle of the window.
    return n > 1 ? (n + 1) / 2 : 0;
}

int CMovingAverage::Count(int channel) const
{
    return valid(channel) ? int(m_windows[std::size_t(channel)].size()) : 0;
}
