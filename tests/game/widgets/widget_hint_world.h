#pragma once
// The world of the widget tests: the scene-element world on the recording 3D module with the game's data
// block, the game and external settings texts given by the test, a timer factor of 1 and a 1024 x 768
// virtual screen. Pictures are cell grids of distinct colours.
#include "core/param_text.h"
#include "game/world/game_data.h"
#include "tests/present/element_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A PNG of cells x cells squares of side pixels, cell i of colour 0xFF000000 | (i + 1) << 16.
std::string GridPng(uint32_t cells, uint32_t side);

class WidgetWorldTest : public testing::Test
{
protected:
    WidgetWorldTest();
    ~WidgetWorldTest() override;

    // Game settings text (CR LF lines) and an external one, or none.
    void UseSettings(const std::string& game, const std::string& external = std::string());
    CWorldPrivate* Private() { return m_World.Private(); }
    C3DEngineRecording* Engine() { return m_World.Engine(); }
    std::vector<C3DRecordEvent> DrawsOf(const C3DObject* object);

    CElementWorld m_World;
    std::unique_ptr<HiddenObjectsGameData> m_pData;
    std::string m_szGame;
    std::string m_szExternal;
    std::unique_ptr<CParamText> m_pGame;
    std::unique_ptr<CParamText> m_pExternal;
};
