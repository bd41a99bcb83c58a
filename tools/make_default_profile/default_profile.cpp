/*
 * Puts a loaded world into the state of a new game and lets the world's own writer turn it into
 * bytes held in memory. SetStartObjectives changes params inside the world, so it has to run
 * before BuildDefaultProfile if its changes are to reach the writer. Both leave the world changed
 * after they return.
 */
#include "tools/make_default_profile/default_profile.h"

#include "core/stream.h"
#include "game/levels/level.h"
#include "game/levels/level_param.h"
#include "game/world/hidden_objects_world.h"
#include "tools/file_writers/element_record_writer.h"

namespace
{
// Collects what is written.
class CBytesStream : public CStream
{
public:
    CBytesStream() : CStream(STREAM_WRITE) {}
    ResultCode Open() override { return RESULT_OK; }
    ResultCode Close() override { return RESULT_OK; }
    bool Write(const void* buffer, uint32_t itemSize, uint32_t count) override
    {
        // The size is widened before the product: 65536 items of 65536 bytes would wrap to 0 in 32
        // bits.
        m_szBytes.append(static_cast<const char*>(buffer), static_cast<size_t>(itemSize) * count);
        return true;
    }

    std::string m_szBytes;
};

// The fit zoom of the camera.
constexpr float FIT_ZOOM = -1.0f;
} // namespace

bool SetStartObjectives(CHiddenObjectsWorld* world, const std::vector<StartObjective>& objectives,
                        std::string* error)
{
    // Objectives are applied in order, so a later one for the same param replaces an earlier one.
    // When one fails, those before it stay set.
    for (const StartObjective& objective : objectives)
    {
        if (objective.m_nLevel >= world->m_nLevelCount)
        {
            *error = "there is no level " + std::to_string(objective.m_nLevel);
            return false;
        }
        // An element that stands in for a level of a kind still to come has no params to start.
        CLevel* level = LevelOf(world->m_ppLevels[objective.m_nLevel]);
        if (level == nullptr)
            continue;
        CLevelParam* param = level->GetParam(objective.m_nParam);
        if (param == nullptr)
        {
            *error = "level " + std::to_string(objective.m_nLevel) + " has no param " +
                     std::to_string(objective.m_nParam);
            return false;
        }
        // The whole message is reset first, so nothing of the objective loaded with the param
        // stays beside the new id.
        param->m_StartObjective = LevelMessage{};
        param->m_StartObjective.m_nId = objective.m_nMessage;
    }
    return true;
}

std::string BuildDefaultProfile(CHiddenObjectsWorld* world)
{
    // A game that has not started: nothing played, no best time, no date, no tutorial seen.
    std::vector<PlayTime> levelTimes(world->m_nLevelCount, PlayTime{0.0f, 0, 0});
    ProfileData record = {};
    record.m_PlayTime = PlayTime{0.0f, 0, 0};
    record.m_BestTime = PlayTimeNone();
    // Points into the local vector, which has one entry per level and has to outlive the
    // SaveProfile call.
    record.m_pLevelTimes = levelTimes.data();

    world->m_nCurrentLevel = -1;
    world->m_nNextLevel = -1;
    world->m_nNextParam = -1;
    world->m_fAbuseTimer = 0.0f;
    world->m_nAbuseCount = 0;
    world->m_fZoom = FIT_ZOOM;
    world->m_vCamera[0] = 0.0f;
    world->m_vCamera[1] = 0.0f;
    world->m_nObjectiveMessage = -1;

    CBytesStream stream;
    char appName[WORLD_NAME_SIZE] = {};
    world->GetAppNameA(appName);
    // The header goes in before the writer runs, because Write only appends.
    stream.m_szBytes = BuildRawFileHeader(appName);
    // The header is dropped as well, so an empty result tells the caller of the failure.
    if (Failed(world->SaveProfile(&stream, &record)))
        return {};
    return stream.m_szBytes;
}
