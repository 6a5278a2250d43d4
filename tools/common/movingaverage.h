#pragma once
// Sliding-window mean per channel, used to smooth plotted series.
#include <deque>
#include <vector>

class CMovingAverage {
public:
    // Sets the channel count and window length (a length below 1 counts
    // as 1) and empties every window.
    void Init(int channels, int window);
    // Adds a value as the newest of the channel's window, dropping the
    // oldest one when the window is full. Unknown channels are ignored.
    void Push(int channel, double value);
    // Mean of the values the window holds; 0.0 when empty or unknown.
    double Mean(int channel) const;
    // Samples back from the newest value at which the mean is plotted:
    // (n + 1) / 2 for n > 1 values held, else 0.
    int CentreOffset(int channel) const;
    // Number of values the window holds.
    int Count(int channel) const;

    int Window() const { return m_window; }
    int Channels() const { return int(m_windows.size()); }

private:
    bool valid(int channel) const { return channel >= 0 && channel < int(m_windows.size()); }

    int m_window = 1;
    std::vector<std::deque<double>> m_windows;
};
