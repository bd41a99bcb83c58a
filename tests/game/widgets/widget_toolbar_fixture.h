#pragma once
// The toolbar on the recording 3D module: a managed world with the built-in game settings, a main
// archive of the pictures that the sample tool draws, a font that measures ten units per character and
// records what it draws, and the toolbar's world, scene and inertia as fakes that count their calls.
#include "core/math3d.h"
#include "core/param_text.h"
#include "engine3d/vector.h"
#include "game/widgets/toolbar.h"
#include "game/widgets/toolbar_world.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"
#include "tests/support/log_capture.h"
#include "tests/support/stub_game_world.h"
#include "tests/support/temp_dir.h"
#include "tools/engine3d_recording/engine_recording.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Ten units per character times the x scale; the line height as the height.
class MeasuringFont : public CZelphFont
{
public:
    struct Drawn
    {
        std::u16string m_szText;
        C3DVector3 m_vPosition;
        uint16_t m_nFlags;
        uint32_t m_nColor;
        float m_fScaleX;
    };
    explicit MeasuringFont(CWorldPrivate* p) : CZelphFont(p) {}
    ResultCode MeasureText(C3DVector3* out, const WCHAR* text, float scaleX, float lineHeight) override
    {
        *out = {10.0f * static_cast<float>(std::u16string(text).size()) * scaleX, lineHeight, 0.0f};
        return RESULT_OK;
    }
    ResultCode DrawText(C3DVector3* out, const WCHAR* text, const C3DVector3* position, uint16_t flags,
                        uint32_t argb, float scaleX, float, const float*, const void*, uint32_t) override
    {
        m_aDrawn.push_back({text, *position, flags, argb, scaleX});
        *out = *position;
        return RESULT_OK;
    }
    std::vector<Drawn> m_aDrawn;
};

class FakeInertia : public CToolbarInertia
{
public:
    ResultCode Begin(float, float) override { return ++m_nBegin, RESULT_OK; }
    ResultCode Move(float, float) override { return ++m_nMove, RESULT_OK; }
    ResultCode End(float, float) override { return ++m_nEnd, RESULT_OK; }
    void GetDelta(float* out) override { out[0] = m_fDelta, out[1] = 0.0f, out[2] = 0.0f; }
    void Stop() override { ++m_nStop; }
    int m_nBegin = 0, m_nMove = 0, m_nEnd = 0, m_nStop = 0;
    float m_fDelta = 0.0f;
};

class FakeScene : public CToolbarScene
{
public:
    C3DObject* GetToolbarPicture() override { return m_pPicture; }
    void GetToolbarPictureCentre(uint32_t, float* out) override
    {
        for (int i = 0; i < 3; ++i)
            out[i] = m_vCentre[i];
    }
    C3DObject* m_pPicture = nullptr;
    // Where the pictures lie in the model.
    float m_vCentre[3] = {};
};

class FakeToolbarWorld : public CToolbarWorld
{
public:
    explicit FakeToolbarWorld(CWorldPrivate* p) : m_Font(p), m_Strings(p) {}
    CZelphFont* GetToolbarFont() override { return m_pFont; }
    CStringsManager* GetToolbarStrings() override { return &m_Strings; }
    uint32_t GetStringsMode() override { return 0; }
    void GetToolbarTextSize(float* width, float* height) override
    {
        *width = m_fTextWidth, *height = m_fTextHeight;
    }
    uint8_t GetStorageSource() override { return 2; }
    CToolbarScene* GetToolbarScene(uint32_t level) override { return level == 0 ? &m_Scene : nullptr; }
    bool HasObjective() override { return m_bObjective; }
    bool IsZoomDisabled() override { return m_bZoomDisabled; }
    bool IsDeveloper() override { return m_bDeveloper; }
    void ShowObjective() override { m_aCalls.push_back("objective"); }
    void RequestZoomToggle() override { m_aCalls.push_back("zoom"); }
    void DebugSkip() override { m_aCalls.push_back("skip"); }
    void ShowPauseMenu() override { m_aCalls.push_back("pause"); }
    CToolbarInertia* CreateToolbarInertia() override
    {
        m_pInertia = new FakeInertia();
        return m_pInertia;
    }
    // The game strings in order (no commons).
    void SetStrings(const std::vector<std::u16string>& strings);

    MeasuringFont m_Font;
    CZelphFont* m_pFont = &m_Font;
    float m_fTextWidth = 1.0f, m_fTextHeight = 30.0f;
    CStringsManager m_Strings;
    FakeScene m_Scene;
    FakeInertia* m_pInertia = nullptr;
    bool m_bObjective = false, m_bZoomDisabled = false, m_bDeveloper = false;
    std::vector<std::string> m_aCalls;
};

class ToolbarTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A main archive of the sample tool's pictures with the named entries left out or replaced.
    void OpenArchive(const std::vector<PakInput>& replaced = {}, const std::vector<std::string>& left = {});
    // The settings text: the built-in one with one value replaced by another.
    void UseSettings(const std::string& from = "", const std::string& to = "");
    // The loaded toolbar with the strings "Key", "Lamp", "Very long ..." and the fit-test limit 8.
    void LoadToolbar();
    // Frames of the toolbar's update at the fixed timer factor.
    void Frames(int count);
    ToolbarItem* Item(uint32_t stringId);

    TempDir m_dir;
    LogCapture m_log;
    CStubGameWorld* m_pWorld = nullptr;
    CWorldPrivate* m_pPrivate = nullptr;
    C3DMath m_Math;
    std::unique_ptr<C3DEngineRecording> m_pEngine;
    std::string m_szSettings;
    std::unique_ptr<CParamText> m_pParam;
    std::unique_ptr<FakeToolbarWorld> m_pFace;
    std::unique_ptr<CToolbar> m_pToolbar;
};
