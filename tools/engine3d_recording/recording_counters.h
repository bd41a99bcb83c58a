#pragma once
// Live counts of the recording back end's resources, kept by their constructors and destructors.

struct C3DRecordingCounters
{
    int m_nObjects;
    int m_nIndices;
    int m_nTextures;
    int m_nShaders;
    int m_nShadows;
};

// Counts one live item for as long as it exists.
class C3DLiveCount
{
public:
    explicit C3DLiveCount(int* counter) : m_pCounter(counter) { ++*m_pCounter; }
    ~C3DLiveCount() { --*m_pCounter; }
    C3DLiveCount(const C3DLiveCount&) = delete;
    C3DLiveCount& operator=(const C3DLiveCount&) = delete;

private:
    int* m_pCounter;
};
