// The element's construction record and its state and snapshot records in the profile.
#include "present/managed_object3d.h"

#include "core/stream.h"
#include "present/element_game_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Parts reserved before the first is read: a count from the file allocates no more than it brings.
constexpr uint32_t kPartReserve = 256;

// Reads as many bytes as the type has in memory, so the type of each field fixes the record's
// layout; widening a field would shift everything read after it.
template <typename T> bool ReadItem(CStream* stream, T* value)
{
    return stream->Read(value, sizeof(T), 1);
}

template <typename T> bool WriteItem(CStream* stream, const T& value)
{
    return stream->Write(&value, sizeof(T), 1);
}

// The fields in record order: the flags come before the object id, and the alpha is not stored.
bool ReadPart(CStream* stream, CManagedPart* part)
{
    // The chain stops at the first failed read and leaves the part half filled, so the caller has
    // to drop it.
    return ReadItem(stream, &part->m_nTag) && ReadItem(stream, &part->m_nObjectKind) &&
           ReadItem(stream, &part->m_nFlags) && ReadItem(stream, &part->m_nObjectId) &&
           stream->Read(part->m_vCenter, sizeof(float), 3) &&
           stream->Read(part->m_vAnchor, sizeof(float), 3) && ReadItem(stream, &part->m_bWholeBlocks) &&
           ReadItem(stream, &part->m_fRadius) && ReadItem(stream, &part->m_nTooltip) &&
           ReadItem(stream, &part->m_fParallaxX) && ReadItem(stream, &part->m_fParallaxY) &&
           ReadItem(stream, &part->m_nAux) && ReadItem(stream, &part->m_nMask);
}

template <typename T> T* CopyToHeap(const std::vector<T>& items)
{
    // Allocated with calloc because FreeArrays releases it with free. Needs a non-empty list,
    // which LoadFromRaw ensures by returning early on a count of 0.
    T* copy = static_cast<T*>(std::calloc(items.size(), sizeof(T)));
    if (copy != nullptr)
        std::memcpy(copy, items.data(), items.size() * sizeof(T));
    return copy;
}

// One item read whole into its place; a short read leaves the place as it was.
template <typename T> bool ReadInto(CStream* stream, T* place)
{
    T value;
    if (!ReadItem(stream, &value))
        return false;
    *place = value;
    return true;
}
} // namespace

ResultCode CManagedObject3D::LoadFromRaw(CStream* stream)
{
    // The base class reads its flag byte first, as it stands at the front of the record.
    if (Failed(CManagedObject::LoadFromRaw(stream)))
        return RESULT_FAIL;
    uint32_t count = 0;
    // These go straight into the members, while the count waits in a local. If the record ends
    // here, the parts already held are still in place.
    if (!ReadItem(stream, &m_fRefWidth) || !ReadItem(stream, &m_fRefHeight) ||
        !ReadItem(stream, &m_nRecordValue) || !ReadItem(stream, &count))
        return RESULT_FAIL;

    // A record read again replaces the parts of the one before.
    FreeArrays();
    // FreeArrays leaves the count alone, so it is cleared here. A failure further down then leaves
    // an element with no parts and a count of 0, which agree with each other.
    m_nPartCount = 0;
    if (ElementGameData* data = GetElementGameData(m_pPrivate))
        data->m_nPartTotal += count;
    // A record without parts is valid and ends here: no order list is read and both arrays stay
    // null.
    if (count == 0)
        return RESULT_OK;

    std::vector<CManagedPart> parts;
    // A count of 1000 reserves room for 256 parts, and the vector grows as further parts really
    // arrive.
    parts.reserve(std::min(count, kPartReserve));
    for (uint32_t i = 0; i < count; ++i)
    {
        // Starts from empty braces so that fields the record does not hold, such as the alpha,
        // have a defined value.
        CManagedPart part = {};
        if (!ReadPart(stream, &part))
            return RESULT_FAIL;
        parts.push_back(part);
    }
    // Sized by the count only now, when that many parts have been read; a count larger than the
    // stream bears out has already failed above.
    std::vector<uint16_t> order(count);
    if (!stream->Read(order.data(), sizeof(uint16_t), count))
        return RESULT_FAIL;
    for (uint16_t index : order)
    {
        // Each entry is used as a part number, so with 3 parts the order 2, 0, 1 passes and an
        // entry of 3 refuses the record.
        if (index >= count)
            return RESULT_FAIL;
    }

    m_pParts = CopyToHeap(parts);
    m_pPartOrder = CopyToHeap(order);
    // Both copies are tested together; FreeArrays copes with one of them being null and frees the
    // other.
    if (m_pParts == nullptr || m_pPartOrder == nullptr)
    {
        FreeArrays();
        return RESULT_OUT_OF_MEMORY;
    }
    // Set last, once both arrays exist, so the count never promises parts that are not there.
    m_nPartCount = count;
    return RESULT_OK;
}

ResultCode CManagedObject3D::SaveState(CStream* stream)
{
    // After Release the arrays are gone but the count remains, so the two differ and the save is
    // refused before a null array is indexed. An element that has no parts passes with 0 on both
    // sides and writes just the count.
    if (Failed(CManagedObject::SaveState(stream)) || PartsHeld() != m_nPartCount)
        return RESULT_FAIL;
    if (!WriteItem(stream, m_nPartCount))
        return RESULT_FAIL;
    for (uint32_t i = 0; i < m_nPartCount; ++i)
    {
        if (!WriteItem(stream, m_pParts[i].m_nFlags) || !WriteItem(stream, m_pParts[i].m_fAlpha))
            return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode CManagedObject3D::LoadState(CStream* stream, uint32_t version)
{
    if (Failed(CManagedObject::LoadState(stream, version)) || PartsHeld() != m_nPartCount)
        return RESULT_FAIL;
    uint32_t count = 0;
    // Compared before any part is written, so a record made for another number of parts leaves the
    // flags and alphas alone.
    if (!ReadItem(stream, &count) || count != m_nPartCount)
        return RESULT_FAIL;
    // Straight into the parts: a cut record keeps what it held before the cut.
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ReadInto(stream, &m_pParts[i].m_nFlags) || !ReadInto(stream, &m_pParts[i].m_fAlpha))
            return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode CManagedObject3D::SaveSnapshot(CStream* stream)
{
    if (Failed(CManagedObject::SaveSnapshot(stream)))
        return RESULT_FAIL;
    // Words are written only when the scene object has subsets and a snapshot is held. Otherwise
    // the 0 goes out alone, and LoadSnapshot takes it as no snapshot.
    const uint32_t count = SceneSubsetCount() > 0 && m_pSnapshot != nullptr ? m_nSnapshotCount : 0;
    if (!WriteItem(stream, count))
        return RESULT_FAIL;
    if (count > 0 && !stream->Write(m_pSnapshot, sizeof(uint32_t), count))
        return RESULT_FAIL;
    return RESULT_OK;
}

ResultCode CManagedObject3D::LoadSnapshot(CStream* stream, uint32_t version)
{
    if (Failed(CManagedObject::LoadSnapshot(stream, version)))
        return RESULT_FAIL;
    // The old snapshot goes before the new one is read, so after any failure below the element
    // holds none rather than an outdated one.
    FreeSnapshot();
    uint32_t count = 0;
    if (!ReadItem(stream, &count))
        return RESULT_FAIL;
    if (count == 0)
        return RESULT_OK;
    // An element with 12 parts refuses a count of 11 or 13. The test also bounds the allocation
    // below by the parts really held.
    if (count != SnapshotWords())
        return RESULT_FAIL;
    uint32_t* words = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
    if (words == nullptr)
        return RESULT_OUT_OF_MEMORY;
    // Read into a buffer of its own, so a short read is freed here and the members never point to
    // half a snapshot.
    if (!stream->Read(words, sizeof(uint32_t), count))
    {
        std::free(words);
        return RESULT_FAIL;
    }
    m_pSnapshot = words;
    m_nSnapshotCount = count;
    return RESULT_OK;
}
