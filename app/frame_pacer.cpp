/*
 * Turns the start of a run and its frame counter into due times in clock counts, so that
 * CountsToNextFrame and FrameStarted judge each frame against one fixed grid.
 */
#include "app/frame_pacer.h"

void CFramePacer::SetRate(int64_t frequency, int32_t framesPerSecond)
{
    if (frequency == m_nFrequency && framesPerSecond == m_nRate)
        return;
    m_nFrequency = frequency;
    m_nRate = framesPerSecond;
    Restart();
}

int64_t CFramePacer::Due(int64_t frame) const
{
    // Whole seconds apart from the rest: no rounding builds up and the product stays small.
    const int64_t seconds = frame / m_nRate;
    const int64_t rest = frame % m_nRate;
    // Frame 61 at rate 60 and 10,000,000 counts per second is due 10,000,000 + 166,666 counts
    // after the first.
    return m_nFirst + seconds * m_nFrequency + rest * m_nFrequency / m_nRate;
}

int64_t CFramePacer::CountsToNextFrame(int64_t now) const
{
    if (!m_bRunning || m_nRate <= 0 || m_nFrequency <= 0)
        return 0;
    const int64_t due = Due(m_nFrame + 1);
    return due > now ? due - now : 0;
}

void CFramePacer::FrameStarted(int64_t now)
{
    // A start before the frame after next is due keeps the grid; a later one becomes frame 0.
    if (m_bRunning && m_nRate > 0 && m_nFrequency > 0 && now < Due(m_nFrame + 2))
    {
        ++m_nFrame;
        return;
    }
    m_bRunning = true;
    m_nFirst = now;
    m_nFrame = 0;
}

void CFramePacer::Restart()
{
    m_bRunning = false;
}
