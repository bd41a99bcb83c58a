#pragma once
// The schedule of frames at a fixed rate: frame n of a run is due n periods after the run's first, so
// that late wake-ups do not shift the frames after them. A frame that starts more than a period late
// begins a new run.
#include <cstdint>

class CFramePacer
{
public:
    // Counts of the clock per second and frames per second; a change begins a new run.
    void SetRate(int64_t frequency, int32_t framesPerSecond);
    // Counts from now until the next frame is due (0: due now).
    int64_t CountsToNextFrame(int64_t now) const;
    // A frame starts now.
    void FrameStarted(int64_t now);
    // The next frame is due at once.
    void Restart();

private:
    int64_t Due(int64_t frame) const;

    int64_t m_nFrequency = 0;
    int32_t m_nRate = 0;
    bool m_bRunning = false;
    int64_t m_nFirst = 0;
    int64_t m_nFrame = 0;
};
