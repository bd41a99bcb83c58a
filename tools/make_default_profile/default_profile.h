#pragma once
// The default profile of a loaded world: the world put at the start of a new game, then its profile body
// written by the world's own writer behind the construction-file header.
#include <cstdint>
#include <string>
#include <vector>

class CHiddenObjectsWorld;

// The objective a level's param sets when it starts (a game string id).
struct StartObjective
{
    uint32_t m_nLevel;
    uint32_t m_nParam;
    int32_t m_nMessage;
};

// False with a line on error when a level or a level's param is missing; an element that is not a
// level yet is passed over.
bool SetStartObjectives(CHiddenObjectsWorld* world, const std::vector<StartObjective>& objectives,
                        std::string* error);
// The header (version 263, the 8-bit application name) and the body of a game that has not started:
// no level current or chosen, no times played, the fit zoom. Empty when the writer failed.
std::string BuildDefaultProfile(CHiddenObjectsWorld* world);
