#pragma once
// A font on the recording 3D module, reached through a world as the game reaches it, with a glyph table
// the test fills: reference size 10 over an atlas 100 texels wide, so a glyph's advance at scale 1 is its
// cell width in tenths of the atlas.
#include "core/world.h"
#include "present/zelph_font.h"
#include "tools/engine3d_recording/object_recording.h"
#include "tools/engine3d_recording/recording_world.h"

#include <gtest/gtest.h>

#include <string>

class CFontFixture : public ::testing::Test
{
protected:
    CFontFixture()
    {
        m_World.m_p3DEngine = m_Recording.Engine();
        P()->m_pWorld = &m_World;
    }
    ~CFontFixture() override
    {
        m_Font.Release();
        m_World.m_p3DEngine = nullptr;
    }

    CWorldPrivate* P() { return m_Recording.Private(); }
    C3DRecordLog& Log() { return m_Recording.Engine()->m_Log; }
    C3DObjectRecording* Quads() { return dynamic_cast<C3DObjectRecording*>(m_Font.m_pQuadObject); }

    // Loads the font for screen quads and fills the table: A and B advance 1, W 2, i and ! 0.5, the
    // space 1; every other code has no glyph.
    void LoadTestFont(uint32_t maxQuads = FONT_DEFAULT_MAX_QUADS)
    {
        ASSERT_EQ(m_Font.Load(FONT_LOAD_SCREEN, maxQuads), RESULT_OK);
        *m_Font.m_pMetrics = FontMetrics{10, {0, 0, 0}, 100.0f, 64.0f};
        const struct
        {
            char16_t code;
            float uMin, uMax;
        } cells[] = {{u'A', 0.0f, 0.1f},   {u'W', 0.1f, 0.3f},  {u'i', 0.3f, 0.35f},
                     {u' ', 0.35f, 0.45f}, {u'!', 0.45f, 0.5f}, {u'B', 0.5f, 0.6f}};
        for (const auto& cell : cells)
            m_Font.SetGlyphRect(cell.code, GlyphRect{cell.uMin, 0.25f, cell.uMax, 0.5f});
    }

    C3DVector3 Measure(const std::u16string& text, float scaleX, float lineHeight)
    {
        C3DVector3 size{};
        m_Font.MeasureText(&size, text.c_str(), scaleX, lineHeight);
        return size;
    }

    CRecordingWorld m_Recording;
    CWorld m_World;
    CZelphFont m_Font{m_Recording.Private()};
};
