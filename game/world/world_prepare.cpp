// The construction file: the levels and tooltips of the game by kind, their records and the tutorial
// table.
#include "core/format_string.h"
#include "core/log.h"
#include "core/random.h"
#include "game/levels/conditional_tooltip.h"
#include "game/levels/game_timer.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/labels.h"
#include "game/levels/simple_tooltip.h"
#include "game/minigames/jigsaw_level.h"
#include "game/minigames/match3.h"
#include "game/minigames/shoot_level.h"
#include "game/minigames/sliding.h"
#include "game/world/construct_file.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/world_helpers.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"

#include <cstdlib>
#include <new>

namespace
{
CManagedObject3D** AllocateElements(size_t count)
{
    // A list of no elements still gets one entry: calloc of zero bytes may return null, which the
    // caller takes for a failure. The zeroed entries let ReleaseElements skip elements that were
    // never made, and the table must be given back with free.
    return static_cast<CManagedObject3D**>(std::calloc(count > 0 ? count : 1, sizeof(CManagedObject3D*)));
}
} // namespace

CStream* CHiddenObjectsWorld::OpenRawFile(const WCHAR* format, int32_t index)
{
    WCHAR name[MAX_PATH];
    // The format receives the folder and then the index: "%s_level_%d.raw" with 3 ends in
    // "_level_3.raw". Formats without a number ignore the index.
    FormatStringN(name, MAX_PATH, format, GameData()->m_szRawFolder, static_cast<int>(index));
    return OpenConstructionFile(name, u"OnPrepareGame");
}

// Returns a stream that the caller owns, or null after logging why. The operation is only the
// method name for that log line.
CStream* CHiddenObjectsWorld::OpenConstructionFile(const WCHAR* name, const WCHAR* operation)
{
    // The tag is the application name that the storage set up before the first file is read.
    CStream* stream = LoadRawFile(name, RAW_FILE_VERSION, m_szAppNameA, 0);
    if (stream != nullptr)
        return stream;
    // The read has failed already; this plain open only tells an unreadable file from a missing
    // one for the log, and its stream is closed and deleted at once.
    CStream* found = OpenFile(name, 0);
    const bool there = found != nullptr;
    if (there)
    {
        found->Close();
        delete found;
    }
    Log(m_pPrivate->m_szLogPath, 0,
        there ? u"# CHiddenObjectsWorld::%s failed! \"%s\" cannot be read !!!\n"
              : u"# CHiddenObjectsWorld::%s failed! \"%s\" is missing !!!\n",
        operation, name);
    return nullptr;
}

// Always returns RESULT_FAIL, so a caller can return it directly. Format and index must be those
// the file was opened with, or the box names another file.
ResultCode CHiddenObjectsWorld::FailOnRawFile(const WCHAR* format, int32_t index)
{
    // A file that opened but could not be read: the error box names it, unless the failing step left a
    // text of its own.
    CWorldPrivate* p = m_pPrivate;
    if (p->m_szLastError[0] == 0)
    {
        WCHAR name[MAX_PATH];
        FormatStringN(name, MAX_PATH, format, GameData()->m_szRawFolder, static_cast<int>(index));
        FormatStringN(p->m_szLastError, MAX_PATH, u"Cannot read file: %s", name);
    }
    return RESULT_FAIL;
}

// Makes the element without loading it; the caller owns it. Null means either an unknown kind or
// no memory, and OnPrepareGame stops the load on both.
CManagedObject3D* CHiddenObjectsWorld::CreateElement(uint32_t kind, uint16_t index)
{
    switch (kind)
    {
    case ELEMENT_KIND_MATCH3:
        return new (std::nothrow) CMatch3(m_pPrivate, index);
    case ELEMENT_KIND_SLIDING:
        return new (std::nothrow) CSliding(m_pPrivate, index);
    case ELEMENT_KIND_SIMPLE_TOOLTIP:
        return new (std::nothrow) CSimpleTooltip(m_pPrivate, index);
    case ELEMENT_KIND_CONDITIONAL_TOOLTIP:
        return new (std::nothrow) CConditionalTooltip(m_pPrivate, index);
    case ELEMENT_KIND_JIGSAW:
        return new (std::nothrow) CJigsaw(m_pPrivate, index);
    case ELEMENT_KIND_SHOOT:
        return new (std::nothrow) CShoot(m_pPrivate, index);
    case ELEMENT_KIND_HIDDEN_OBJECTS_SCENE:
        return new (std::nothrow) CHiddenObjectsScene(m_pPrivate, index);
    default:
        return nullptr;
    }
}

ResultCode CHiddenObjectsWorld::PrepareHudElement(CManagedObject3D* element, const WCHAR* record,
                                                  const WCHAR* scene)
{
    // Callers pass the result of a nothrow new untested; a failed allocation is caught here.
    if (element == nullptr || Failed(element->Load()))
        return RESULT_FAIL;
    CStreamHolder stream(OpenRawFile(record, 0));
    if (stream.Get() == nullptr)
        return RESULT_FAIL;
    if (Failed(element->LoadFromRaw(stream.Get())))
        return FailOnRawFile(record, 0);
    // By now the record has been read, so a failing Show is put down to the scene file and not to
    // the record.
    return Failed(element->Show()) ? FailOnRawFile(scene, 0) : RESULT_OK;
}

int32_t CHiddenObjectsWorld::GetTutorialString(uint32_t page) const
{
    const HiddenObjectsGameData* data = GameData();
    // Valid pages run from 0 to TUTORIAL_TABLE_SIZE - 1. A negative number passed in turns into a
    // huge unsigned one and gives -1 as well.
    return data != nullptr && page < TUTORIAL_TABLE_SIZE ? static_cast<int32_t>(data->m_anTutorial[page])
                                                         : -1;
}

// Reads the construction file for the kinds of levels and tooltips, makes and loads each one with
// its own record, then adds the labels, the clock and the tutorial table. The parameter is
// ignored. On failure the elements made so far stay in the world's members, where UnloadWorld
// finds them.
ResultCode CHiddenObjectsWorld::OnPrepareGame(uint32_t)
{
    CWorldPrivate* p = m_pPrivate;
    HiddenObjectsGameData* data = GameData();
    // Seeded before any element is made, so random draws during their loading already use the new
    // seed.
    SeedRandom(p, RandomSeedFromClock());

    ConstructFile construct;
    {
        // The inner block ends the holder's life before the level records are opened; what was
        // read lives on in construct.
        CStreamHolder stream(OpenRawFile(u"%s_construct.raw", 0));
        if (stream.Get() == nullptr)
            return RESULT_FAIL;
        if (!ReadConstructFile(stream.Get(), &construct))
            return FailOnRawFile(u"%s_construct.raw", 0);
    }
    data->m_nConstructVersion = construct.m_nBuild;
    data->m_bToolFlag1 = construct.m_bToolFlag1;
    data->m_bToolFlag2 = construct.m_bToolFlag2;

    struct ElementList
    {
        // References, so the one loop below fills the world's own tables and counts. The kinds
        // refer to construct, which must outlive the lists.
        const std::vector<uint32_t>& kinds;
        CManagedObject3D**& elements;
        uint32_t& count;
        const WCHAR* record;
    };
    const ElementList lists[] = {
        {construct.m_aLevelKinds, m_ppLevels, m_nLevelCount, u"%s_level_%d.raw"},
        {construct.m_aTooltipKinds, m_ppTooltips, m_nTooltipCount, u"%s_tooltip_%d.raw"}};
    for (const ElementList& list : lists)
    {
        // Expects the tables to have been released before: a table still held here would be
        // overwritten and lost.
        list.elements = AllocateElements(list.kinds.size());
        if (list.elements == nullptr)
            return RESULT_FAIL;
        // Set before the first element is made, so that after a failure the release walks the
        // whole table, with null in the entries not reached.
        list.count = static_cast<uint32_t>(list.kinds.size());
        for (uint32_t i = 0; i < list.count; ++i)
        {
            CManagedObject3D* element = CreateElement(list.kinds[i], static_cast<uint16_t>(i));
            // Stored before it is tested or loaded, so an element that fails in Load is still
            // released by UnloadWorld.
            list.elements[i] = element;
            if (element == nullptr || Failed(element->Load()))
                return RESULT_FAIL;
            // Load comes before the record is read. The index is the element's place in its own
            // list, so levels and tooltips both count from 0.
            CStreamHolder record(OpenRawFile(list.record, static_cast<int32_t>(i)));
            if (record.Get() == nullptr)
                return RESULT_FAIL;
            if (Failed(element->LoadFromRaw(record.Get())))
                return FailOnRawFile(list.record, static_cast<int32_t>(i));
        }
    }

    // The HUD labels and clock, shown at once.
    m_pLabels = new (std::nothrow) CLabels(m_pPrivate, 0);
    if (Failed(PrepareHudElement(m_pLabels, u"%s_labels_%d.raw", u"%s_labels_%d.obj.3dx")))
        return RESULT_FAIL;
    auto* timer = new (std::nothrow) CGameTimer(m_pPrivate, 0);
    // Kept in the member before it is prepared, so the unload can release a clock that failed
    // halfway.
    m_pGameTimer = timer;
    if (Failed(PrepareHudElement(timer, u"%s_timer_%d.raw", u"%s_timer_%d.obj.3dx")))
        return RESULT_FAIL;

    CStreamHolder tutorial(OpenRawFile(u"%s_menu_tuto.raw", 0));
    if (tutorial.Get() == nullptr)
        return RESULT_FAIL;
    // Fills the table that GetTutorialString reads.
    return ReadTutorialTable(tutorial.Get(), data->m_anTutorial) ? RESULT_OK
                                                                 : FailOnRawFile(u"%s_menu_tuto.raw", 0);
}
