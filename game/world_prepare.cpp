// The construction file: the levels and tooltips of the game by kind, their records and the tutorial
// table.
#include "core/format_string.h"
#include "core/little_endian.h"
#include "core/log.h"
#include "core/random.h"
#include "game/hidden_objects_world.h"
#include "game/world_helpers.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// The value is written only once all four bytes are in, so a short read leaves the caller's
// variable as it was. The bytes are combined by position, whatever the machine's byte order: 01 02
// 00 00 gives 513.
bool ReadU32(CStream* stream, uint32_t* value)
{
    uint8_t bytes[4];
    if (!ReadStreamBytes(stream, bytes, 4))
        return false;
    *value = LoadLittleEndian32(bytes);
    return true;
}

// A count of u32 kinds; a short read fails. The list grows with what was read, so a damaged count
// never allocates more than the file holds.
bool ReadKinds(CStream* stream, std::vector<uint32_t>* kinds)
{
    uint32_t count = 0;
    if (!ReadU32(stream, &count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t kind = 0;
        if (!ReadU32(stream, &kind))
            return false;
        kinds->push_back(kind);
    }
    return true;
}

// Zeroed slots let a load that stops halfway leave null pointers behind it. An empty list still
// gets one slot, so a null result here means that memory ran out, not that there were no kinds.
CManagedObject3D** AllocateElements(size_t count)
{
    return static_cast<CManagedObject3D**>(std::calloc(count > 0 ? count : 1, sizeof(CManagedObject3D*)));
}
} // namespace

// The index is passed to every format; one without a %d, such as the construction file's, ignores
// it. Null is returned after the log line, so callers need not log a missing file themselves.
CStream* CHiddenObjectsWorld::OpenRawFile(const WCHAR* format, int32_t index)
{
    WCHAR name[MAX_PATH];
    FormatStringN(name, MAX_PATH, format, GameData()->m_szRawFolder, static_cast<int>(index));
    // The tag is the application name that the storage set up before the first file is read.
    CStream* stream = LoadRawFile(name, RAW_FILE_VERSION, m_szAppNameA, 0);
    if (stream == nullptr)
        Log(m_pPrivate->m_szLogPath, 0,
            u"# CHiddenObjectsWorld::OnPrepareGame failed! \"%s\" is missing !!!\n", name);
    return stream;
}

// An unhandled kind and a failed allocation both give null, and OnPrepareGame fails on either: one
// unhandled kind in the construction file stops the whole load.
CManagedObject3D* CHiddenObjectsWorld::CreateElement(uint32_t kind, uint16_t index)
{
    switch (kind)
    {
    case ELEMENT_KIND_3D:
        return new (std::nothrow) CManagedObject3D(m_pPrivate, index);
    default:
        return nullptr;
    }
}

// Answers -1 without game data or for a page outside the table, so -1 must stay reserved for "no
// string".
int32_t CHiddenObjectsWorld::GetTutorialString(uint32_t page) const
{
    const HiddenObjectsGameData* data = GameData();
    return data != nullptr && page < TUTORIAL_TABLE_SIZE ? static_cast<int32_t>(data->m_anTutorial[page])
                                                         : -1;
}

ResultCode CHiddenObjectsWorld::OnPrepareGame(uint32_t)
{
    CWorldPrivate* p = m_pPrivate;
    HiddenObjectsGameData* data = GameData();
    SeedRandom(p, RandomSeedFromClock());

    std::vector<uint32_t> levelKinds;
    std::vector<uint32_t> tooltipKinds;
    {
        CStreamHolder construct(OpenRawFile(u"%s_construct.raw", 0));
        CStream* stream = construct.Get();
        if (stream == nullptr)
            return RESULT_FAIL;
        uint32_t build = 0;
        uint8_t flags[2];
        // The reads follow the file's layout, so their order must not change. The fields below are
        // set only after the last one succeeds.
        if (!ReadU32(stream, &build) || !ReadKinds(stream, &levelKinds) ||
            !ReadKinds(stream, &tooltipKinds) || !ReadStreamBytes(stream, flags, 2))
            return RESULT_FAIL;
        data->m_nConstructVersion = build;
        data->m_bToolFlag1 = flags[0];
        data->m_bToolFlag2 = flags[1];
    }

    // The references bind to the world's own members, so one loop fills both lists, levels first.
    struct ElementList
    {
        const std::vector<uint32_t>& kinds;
        CManagedObject3D**& elements;
        uint32_t& count;
        const WCHAR* record;
    };
    const ElementList lists[] = {{levelKinds, m_ppLevels, m_nLevelCount, u"%s_level_%d.raw"},
                                 {tooltipKinds, m_ppTooltips, m_nTooltipCount, u"%s_tooltip_%d.raw"}};
    for (const ElementList& list : lists)
    {
        list.elements = AllocateElements(list.kinds.size());
        if (list.elements == nullptr)
            return RESULT_FAIL;
        // The count is set before the elements exist. If element 2 of 5 fails, the count stays 5
        // and slots 3 and 4 are null, so code that walks the array must expect nulls.
        list.count = static_cast<uint32_t>(list.kinds.size());
        for (uint32_t i = 0; i < list.count; ++i)
        {
            CManagedObject3D* element = CreateElement(list.kinds[i], static_cast<uint16_t>(i));
            // Stored before it is checked, so that an element whose load fails is still reachable
            // through the list.
            list.elements[i] = element;
            if (element == nullptr || Failed(element->Load()))
                return RESULT_FAIL;
            CStreamHolder record(OpenRawFile(list.record, static_cast<int32_t>(i)));
            if (record.Get() == nullptr || Failed(element->LoadFromRaw(record.Get())))
                return RESULT_FAIL;
        }
    }

    // The HUD labels ("%s_labels_%d.raw") and clock ("%s_timer_%d.raw") are made here with their classes.

    CStreamHolder tutorial(OpenRawFile(u"%s_menu_tuto.raw", 0));
    if (tutorial.Get() == nullptr)
        return RESULT_FAIL;
    uint8_t table[TUTORIAL_TABLE_SIZE * 4];
    // The whole table is read before an entry is stored, so a short file changes none. Page 3
    // comes from bytes 12 to 15.
    if (!ReadStreamBytes(tutorial.Get(), table, sizeof table))
        return RESULT_FAIL;
    for (uint32_t i = 0; i < TUTORIAL_TABLE_SIZE; ++i)
        data->m_anTutorial[i] = LoadLittleEndian32(table + i * 4);
    return RESULT_OK;
}
