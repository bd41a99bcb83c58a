/*
 * Appends zeroed events to one vector in call order and filters or counts them by kind with a
 * linear scan.
 */
#include "tools/engine3d_recording/recording_log.h"

#include <cstring>

C3DRecordEvent& C3DRecordLog::Add(C3DRecordKind kind)
{
    C3DRecordEvent event;
    std::memset(&event, 0, sizeof(event));
    event.m_eKind = kind;
    m_aEvents.push_back(event);
    // The reference holds only until the next Add or Clear, as growing the vector may move its
    // events.
    return m_aEvents.back();
}

std::vector<C3DRecordEvent> C3DRecordLog::OfKind(C3DRecordKind kind) const
{
    std::vector<C3DRecordEvent> events;
    for (const C3DRecordEvent& event : m_aEvents)
    {
        if (event.m_eKind == kind)
            events.push_back(event);
    }
    return events;
}

size_t C3DRecordLog::Count(C3DRecordKind kind) const
{
    size_t count = 0;
    for (const C3DRecordEvent& event : m_aEvents)
        count += event.m_eKind == kind ? 1 : 0;
    return count;
}
