/*
 * Sets up the ground that widget tests share: the constructor points the world at the fixture's
 * own game data, UseSettings swaps the settings texts, and DrawsOf picks one object's draws from
 * the engine's log. The destructor undoes the wiring, since the world must not keep pointers into
 * the fixture.
 */
#include "tests/game/widgets/widget_hint_world.h"

#include "core/math3d.h"
#include "tools/file_writers/image_writers.h"

std::string GridPng(uint32_t cells, uint32_t side)
{
    PngFixture png;
    png.width = png.height = cells * side;
    png.colorType = 6;
    for (uint32_t y = 0; y < png.height; ++y)
    {
        std::string row;
        for (uint32_t x = 0; x < png.width; ++x)
        {
            const uint32_t cell = (y / side) * cells + x / side;
            // Red holds the cell number plus one, so cell 0 is red 1. The list constructor keeps
            // the zero bytes.
            row += std::string{static_cast<char>(cell + 1), 0, 0, static_cast<char>(0xFF)};
        }
        png.rows.push_back(row);
    }
    return EncodePng(png);
}

WidgetWorldTest::WidgetWorldTest() : m_pData(std::make_unique<HiddenObjectsGameData>())
{
    CWorldPrivate* p = Private();
    C3DMath math;
    m_pData->m_fBackgroundTextureWidth = 1024.0f;
    m_pData->m_fBackgroundTextureHeight = 768.0f;
    math.MatrixIdentity(m_pData->m_mCamera);
    math.MatrixIdentity(m_pData->m_mFitView);
    p->m_pGameData = m_pData.get();
    p->m_pWorld = &m_World;
    p->m_dTimerFactor = 1.0;
    p->m_nVirtualWidth = 1024;
    p->m_nVirtualHeight = 768;
}

WidgetWorldTest::~WidgetWorldTest()
{
    Private()->m_pGameData = &m_World.m_GameData;
    Private()->m_pParamPath = nullptr;
    m_World.m_pParamExternal = nullptr;
}

void WidgetWorldTest::UseSettings(const std::string& game, const std::string& external)
{
    // Both texts stay in members because the parsers are built on their buffers.
    m_szGame = game;
    m_szExternal = external;
    m_pGame = std::make_unique<CParamText>(m_szGame.data(), static_cast<uint32_t>(m_szGame.size()));
    Private()->m_pParamPath = m_pGame.get();
    // Cleared first, so a call without external settings drops those of an earlier call.
    m_World.m_pParamExternal = nullptr;
    if (!external.empty())
    {
        m_pExternal =
            std::make_unique<CParamText>(m_szExternal.data(), static_cast<uint32_t>(m_szExternal.size()));
        m_World.m_pParamExternal = m_pExternal.get();
    }
}

std::vector<C3DRecordEvent> WidgetWorldTest::DrawsOf(const C3DObject* object)
{
    std::vector<C3DRecordEvent> draws;
    for (const C3DRecordEvent& event : Engine()->m_Log.OfKind(C3DRecordKind::DrawSubset))
        if (event.m_pObject == object)
            draws.push_back(event);
    return draws;
}
