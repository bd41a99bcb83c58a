/*
 * Builds levels and tooltips in memory and lists them in a world for tests to load, save and play.
 * The Add methods construct an element whose id is its coming list index, fill it in and pass it
 * through Keep, which takes ownership and has Sync republish the lists. The world gets bare
 * pointers into the fixture's vectors, so the destructor detaches them before it releases the
 * elements. Save helpers return strings of bytes that the matching load helpers can read back.
 */
#include "tests/game/levels/level_world.h"

#include "core/random.h"
#include "core/stream_memory.h"
#include "game/levels/simple_tooltip.h"
#include "present/element_kind.h"
#include "present/managed_part.h"

#include <cstdlib>

LevelWorldTest::LevelWorldTest()
{
    // A fixed seed makes the random sequence repeat from run to run.
    SeedRandom(m_world.m_pPrivate, 1);
    m_pData->m_nPlayMode = PLAY_MODE_NORMAL;
    m_pData->m_fMaxZoomRatio = 2.0f;
    m_world.m_pPrivate->m_dTimerFactor = 1.0;
}

LevelWorldTest::~LevelWorldTest()
{
    // The elements belong to the test.
    m_world.m_ppLevels = nullptr;
    m_world.m_nLevelCount = 0;
    m_world.m_ppTooltips = nullptr;
    m_world.m_nTooltipCount = 0;
    for (auto& element : m_elements)
        element->Release();
    // Goes after the elements' release, so the sounds still exist while the elements let go of
    // what they hold.
    m_pSoundTable.reset();
}

void LevelWorldTest::Keep(std::unique_ptr<CManagedObject3D> element, std::vector<CManagedObject3D*>* list)
{
    // The raw pointer is taken before the move below, which leaves element null.
    list->push_back(element.get());
    m_elements.push_back(std::move(element));
    Sync();
}

// Needed after every change to either vector: push_back may move the storage, which would leave
// the world with a dangling array and an old count.
void LevelWorldTest::Sync()
{
    m_world.m_ppLevels = m_levels.data();
    m_world.m_nLevelCount = static_cast<uint32_t>(m_levels.size());
    m_world.m_ppTooltips = m_tooltips.data();
    m_world.m_nTooltipCount = static_cast<uint32_t>(m_tooltips.size());
}

CTestLevel* LevelWorldTest::AddLevel(uint32_t kind)
{
    auto level = std::make_unique<CTestLevel>(m_world.m_pPrivate, static_cast<uint16_t>(m_levels.size()));
    level->m_nKind = kind;
    return KeepLevel(std::move(level));
}

CManagedObject3D* LevelWorldTest::AddTooltip(uint32_t parts)
{
    auto tooltip =
        std::make_unique<CSimpleTooltip>(m_world.m_pPrivate, static_cast<uint16_t>(m_tooltips.size()));
    tooltip->m_nKind = ELEMENT_KIND_TOOLTIP;
    tooltip->m_pParts = static_cast<CManagedPart*>(std::calloc(parts, sizeof(CManagedPart)));
    tooltip->m_nPartCount = parts;
    return KeepTooltip(std::move(tooltip));
}

CSimpleTooltip* LevelWorldTest::AddSimpleTooltip(const std::vector<TooltipPart>& records)
{
    const uint32_t count = static_cast<uint32_t>(records.size());
    auto tooltip =
        std::make_unique<CSimpleTooltip>(m_world.m_pPrivate, static_cast<uint16_t>(m_tooltips.size()));
    // An empty record list still allocates one part, so the array isn't a zero-size request; the
    // part count stays 0.
    tooltip->m_pParts = static_cast<CManagedPart*>(std::calloc(count > 0 ? count : 1, sizeof(CManagedPart)));
    tooltip->m_nPartCount = count;
    tooltip->m_nTooltipParts = count;
    EXPECT_EQ(RESULT_OK, tooltip->AllocStateBlock());
    EXPECT_EQ(RESULT_OK, tooltip->AllocParts());
    for (uint32_t i = 0; i < count; ++i)
        *static_cast<TooltipPart*>(tooltip->GetPart(i)) = records[i];
    // Read before KeepTooltip adds this one, so the size is its own index: 90 for the first
    // tooltip, 91 for the second, with those from AddTooltip counted too.
    tooltip->Block()->m_nDoneMessage = static_cast<int32_t>(90 + m_tooltips.size());
    tooltip->m_nTooltipState = TOOLTIP_CLOSED;
    return KeepTooltip(std::move(tooltip));
}

ResultCode LevelWorldTest::LoadRecord(CManagedObject3D* element, const std::string& body)
{
    CStreamMemory stream(STREAM_READ, body.data(), static_cast<uint32_t>(body.size()));
    // An empty body skips Open, so the element is handed a stream that was never opened.
    if (!body.empty() && Failed(stream.Open()))
        return RESULT_FAIL;
    return element->LoadFromRaw(&stream);
}

CTestLevel* LevelWorldTest::AddLoadedLevel(const LevelRecordInput& record, uint32_t kind)
{
    CTestLevel* level = AddLevel(kind);
    // The level is already listed when its record is read, so a failed load marks the test failed
    // but still returns a listed level.
    EXPECT_EQ(RESULT_OK, LoadRecord(level, BuildLevelRecord(record)));
    return level;
}

void LevelWorldTest::UseSounds(uint16_t count)
{
    // Must run before Sound(), which dereferences this table.
    m_pSoundTable = std::make_unique<FakeSoundTable>(&m_world, count);
    m_pSounds = m_pSoundTable->Manager();
}

std::string LevelWorldTest::SaveState(CManagedObject3D* element)
{
    StringStream stream;
    EXPECT_EQ(RESULT_OK, element->SaveState(&stream));
    return stream.m_szBytes;
}

std::string LevelWorldTest::SaveSnapshot(CManagedObject3D* element)
{
    StringStream stream;
    EXPECT_EQ(RESULT_OK, element->SaveSnapshot(&stream));
    return stream.m_szBytes;
}

ResultCode LevelWorldTest::LoadState(CManagedObject3D* element, const std::string& bytes)
{
    CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Open();
    return element->LoadState(&stream, 79);
}

ResultCode LevelWorldTest::LoadSnapshot(CManagedObject3D* element, const std::string& bytes)
{
    CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Open();
    return element->LoadSnapshot(&stream, 79);
}

LevelRecordInput LevelRecord(uint32_t parts, uint32_t objectKind)
{
    LevelRecordInput record;
    for (uint32_t i = 0; i < parts; ++i)
    {
        ElementPartInput part;
        part.objectKind = objectKind;
        part.flags = PART_SHOWN | PART_ACTIVE;
        // Ids follow the part index: three parts get 0, 1 and 2.
        part.objectId = i;
        record.element.parts.push_back(part);
    }
    record.params.resize(1);
    return record;
}
