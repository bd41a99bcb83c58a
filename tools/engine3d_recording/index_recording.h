/*
 * Keeps indices in a vector instead of a device buffer, so they can be filled, read back and
 * checked. Create sizes the vector, SetIndex and GetIndex work within that size, and DrawBatch
 * only logs the batch it was given.
 */
#pragma once
// Recording index buffer of 16- or 32-bit indices held in memory.
#include "engine3d/object_index.h"
#include "tools/engine3d_recording/recording_counters.h"
#include "tools/engine3d_recording/recording_log.h"

#include <vector>

template <typename Index> class C3DObjectIndexRecording : public C3DObjectIndex
{
public:
    C3DObjectIndexRecording(CWorldPrivate* privateBlock, C3DRecordLog* log, int* liveCounter)
        : C3DObjectIndex(privateBlock), m_nDeviceResetCount(0), m_nDeviceLostCount(0), m_pLog(log),
          m_Live(liveCounter)
    {
    }

    // After this GetIndices gives null and GetIndex its out-of-range value until Create runs
    // again.
    ResultCode Release() override
    {
        m_aIndices.clear();
        return C3DObjectIndex::Release();
    }

    void* GetIndices(uint8_t* indexSize) override
    {
        if (indexSize != nullptr)
            *indexSize = static_cast<uint8_t>(sizeof(Index));
        // The null is explicit because data() of an empty vector need not be null.
        return m_aIndices.empty() ? nullptr : m_aIndices.data();
    }

    ResultCode DrawBatch(const C3DBatch* batch) override
    {
        C3DRecordEvent& event = m_pLog->Add(C3DRecordKind::DrawBatch);
        // The batch is copied, so the event survives later changes to it. A null batch is still
        // logged, with the event's own initial batch.
        if (batch != nullptr)
            event.m_Batch = *batch;
        return RESULT_OK;
    }

    ResultCode Create(uint32_t batchCount, uint32_t indexCount) override
    {
        const ResultCode created = C3DObjectIndex::Create(batchCount, indexCount);
        if (Failed(created))
            return created;
        // Indices start at 0, and creating again discards the old ones.
        m_aIndices.assign(indexCount, 0);
        return RESULT_OK;
    }

    void SetIndex(uint32_t position, uint32_t value) override
    {
        if (position < m_aIndices.size())
            m_aIndices[position] = static_cast<Index>(value);
    }

    uint32_t GetIndex(uint32_t position) override
    {
        // A 16-bit buffer cannot hold this value, so there it always means a position past the
        // end.
        return position < m_aIndices.size() ? m_aIndices[position] : 0xFFFFFFFFu;
    }

    ResultCode OnDeviceReset() override
    {
        ++m_nDeviceResetCount;
        return RESULT_OK;
    }

    ResultCode OnDeviceLost() override
    {
        ++m_nDeviceLostCount;
        return RESULT_OK;
    }

    std::vector<Index> m_aIndices;
    uint32_t m_nDeviceResetCount;
    uint32_t m_nDeviceLostCount;

private:
    C3DRecordLog* m_pLog;
    C3DLiveCount m_Live;
};
