/*
 * Builds the world the tooltip tests run in and takes it down again. The constructor attaches a
 * recording screen and writes an archive of panel models, which the world is then pointed at.
 * Tests add scenes first, then tooltips, whose ids follow the number already kept. Clicks and
 * fades are driven by hand, and what a panel draws is read back from the recording engine's log.
 */
#include "tests/game/levels/tooltip_world.h"

#include "core/format_string.h"
#include "core/math3d.h"
#include "core/packer.h"
#include "core/program_key.h"
#include "core/stream_memory.h"
#include "engine3d/object.h"
#include "tests/game/recording_screen.h"
#include "tests/present/element_world.h"
#include "tools/file_writers/pak_writer.h"

#include <cstring>

namespace
{
std::string PanelModel()
{
    std::vector<ElementQuad> quads = {{0.0f, 0.0f, 400.0f, 100.0f, 0.5f, ""}};
    // The background is already part 0, so i is one less than the part number: i = 2 makes part 3,
    // from x 200 to 280.
    for (uint32_t i = 0; i < kTooltipParts - 1; ++i)
        quads.push_back({100.0f * i, 0.0f, 100.0f * i + 80.0f, 80.0f, 0.0f, ""});
    return QuadModel(quads);
}
} // namespace

TooltipWorldTest::TooltipWorldTest() : m_pEngine(nullptr)
{
    m_pEngine = AttachRecordingScreen(&m_world);
    C3DMath* math = m_world.m_p3DMath;
    m_pData->m_fBackgroundTextureWidth = 1024.0f;
    m_pData->m_fBackgroundTextureHeight = 768.0f;
    m_pData->m_fObjectsFadeOutSpeed = 0.25f;
    math->MatrixIdentity(m_pData->m_mCamera);
    math->MatrixIdentity(m_pData->m_mFitView);
    // The copy includes the terminating null, and the folder must match the prefix of the
    // archive's entry names below.
    std::memcpy(m_pData->m_szRawFolder, u"_raw.test/", sizeof(u"_raw.test/"));

    std::vector<PakInput> entries;
    // Only ids 0 to 3 get models, so a test has room for four tooltips.
    for (int id = 0; id < 4; ++id)
        for (const char* suffix : {".obj.3dx", ".col.3dx"})
            entries.push_back({"_raw.test/_tooltip_" + std::to_string(id) + suffix, PanelModel()});
    m_data.Write("tooltips.pak", BuildPak(entries, PROGRAM_KEY));
    m_world.SetParameters(nullptr, nullptr, nullptr, m_data.WideFile("tooltips.pak").c_str(), 0,
                          FindPackerEntry, nullptr);
}

TooltipWorldTest::~TooltipWorldTest()
{
    for (auto& element : m_elements)
        element->Release();
    DetachRecordingScreen(&m_world, m_pEngine);
    // The archive and the math object go with the world's unload; the sounds belong to the test.
    m_world.m_pSoundEngine = nullptr;
    m_world.m_pSoundsManager = nullptr;
    // The qualified name runs CWorld's own Unload, not an override.
    m_world.CWorld::Unload();
}

CTestScene* TooltipWorldTest::AddScene(uint32_t parts, uint32_t params)
{
    auto scene = std::make_unique<CTestScene>(m_world.m_pPrivate, static_cast<uint16_t>(m_levels.size()));
    CTestScene* raw = scene.get();
    LevelRecordInput record = LevelRecord(parts, 2);
    record.params.resize(params);
    // A failed read is reported, but the scene is still kept and returned.
    EXPECT_EQ(RESULT_OK, LoadRecord(raw, BuildLevelRecord(record)));
    raw->m_nKind = 0x4001;
    KeepLevel(std::move(scene));
    if (m_world.m_nCurrentLevel < 0)
        m_world.m_nCurrentLevel = 0;
    return raw;
}

TooltipHeadInput TooltipWorldTest::PanelHead()
{
    TooltipHeadInput head;
    const uint32_t kinds[kTooltipParts] = {11, 4, 2, 2};
    for (uint32_t kind : kinds)
    {
        ElementPartInput part;
        part.objectKind = kind;
        // The button gets 0x1 | 0x2 = 0x3, the other parts 0x1.
        part.flags = 0x1 | (kind == 4 ? 0x2 : 0);
        part.objectId = 0xFFFFFFFFu;
        head.element.parts.push_back(part);
    }
    return head;
}

CTooltip* TooltipWorldTest::Keep(std::unique_ptr<CTooltip> tooltip, const std::string& body)
{
    CTooltip* raw = tooltip.get();
    // On failure the unique_ptr destroys the tooltip before it is kept, so callers must check for
    // null.
    if (Failed(raw->Load()) || Failed(LoadRecord(raw, body)))
        return nullptr;
    return KeepTooltip(std::move(tooltip));
}

CSimpleTooltip* TooltipWorldTest::AddSimple(const SimpleTooltipInput& record)
{
    const auto id = static_cast<uint16_t>(m_tooltips.size());
    return static_cast<CSimpleTooltip*>(
        Keep(std::make_unique<CSimpleTooltip>(m_world.m_pPrivate, id), BuildSimpleTooltipRecord(record)));
}

CConditionalTooltip* TooltipWorldTest::AddConditional(const ConditionalTooltipInput& record)
{
    const auto id = static_cast<uint16_t>(m_tooltips.size());
    return static_cast<CConditionalTooltip*>(
        Keep(std::make_unique<CConditionalTooltip>(m_world.m_pPrivate, id),
             BuildConditionalTooltipRecord(record)));
}

// Only coordinates are set; the test calls the tooltip's click handler itself.
void TooltipWorldTest::SetClick(float pressX, float pressY, float releaseX, float releaseY)
{
    CWorldPrivate* p = m_world.m_pPrivate;
    p->m_fPressX = pressX;
    p->m_fPressY = pressY;
    p->m_fMouseX = releaseX;
    p->m_fMouseY = releaseY;
}

uint32_t TooltipWorldTest::RunFades(int frames)
{
    uint32_t answer = 0;
    for (int frame = 0; frame < frames; ++frame)
    {
        // Starting afresh each frame drops earlier answers: 1 and then 0 over two frames returns
        // 0. With no frames the result is 0 too.
        answer = 0;
        for (CManagedObject3D* element : m_tooltips)
            answer |= static_cast<CTooltip*>(element)->UpdateFade();
    }
    return answer;
}

std::vector<std::pair<uint32_t, uint8_t>> TooltipWorldTest::DrawnParts(CTooltip* tooltip)
{
    // Clearing first keeps earlier draws out of the result.
    m_pEngine->m_Log.Clear();
    tooltip->RenderParts();
    std::vector<std::pair<uint32_t, uint8_t>> drawn;
    for (const C3DRecordEvent& event : m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset))
        if (event.m_pObject == tooltip->m_pSceneObject)
            drawn.emplace_back(event.m_nSubset, static_cast<uint8_t>(event.m_nColor >> 24));
    // Pairs stay in log order, with alpha taken from the colour's top byte: 0x80FFFFFF gives 128.
    return drawn;
}
