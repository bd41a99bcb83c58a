// Reads fuzzed bytes as an element's construction record followed by its state and snapshot records;
// an accepted record has its part order inside the parts, and a refused one leaves no parts.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "present/managed_object3d.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    CManagedObject3D element(nullptr, 0);
    if (Failed(element.LoadFromRaw(&stream)))
    {
        Check(element.m_nPartCount == 0 && element.m_pParts == nullptr && element.m_pPartOrder == nullptr);
        stream.Close();
        return 0;
    }
    for (uint32_t i = 0; i < element.m_nPartCount; ++i)
        Check(element.m_pPartOrder[i] < element.m_nPartCount);
    if (!Failed(element.LoadState(&stream, 0)))
        Check(element.m_pParts != nullptr || element.m_nPartCount == 0);
    if (!Failed(element.LoadSnapshot(&stream, 0)) && element.m_pSnapshot != nullptr)
        Check(element.m_nSnapshotCount == element.m_nPartCount);
    element.RestoreSnapshot(1, -1);
    element.HitTestPart(0, 0, 0, nullptr, nullptr);
    stream.Close();
    return 0;
}
