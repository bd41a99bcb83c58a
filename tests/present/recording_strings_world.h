#pragma once
// The strings world with the 3D math, textures of up to 2,048 texels and a loaded recording 3D module as
// its engine, and game settings from a text.
#include "core/math3d.h"
#include "core/param_text.h"
#include "core/world_private.h"
#include "tests/present/strings_world.h"
#include "tools/engine3d_recording/engine_recording.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class RecordingStringsWorldTest : public StringsWorldTest
{
protected:
    void SetUp() override
    {
        StringsWorldTest::SetUp();
        m_pPrivate->m_p3DMath = &m_Math;
        m_pPrivate->m_nMaxTextureWidth = 2048;
        m_pPrivate->m_nMaxTextureHeight = 2048;
        m_pPrivate->m_pWorld = m_pWorld;
        BeforeEngineLoad();
        m_pEngine = std::make_unique<C3DEngineRecording>(m_pPrivate);
        ASSERT_EQ(m_pEngine->Load(nullptr), RESULT_OK);
        m_pWorld->m_p3DEngine = m_pEngine.get();
    }
    void TearDown() override
    {
        m_pWorld->m_p3DEngine = nullptr;
        m_pEngine->Release();
        m_pEngine.reset();
        m_pPrivate->m_pParamPath = nullptr;
        m_pPrivate->m_p3DMath = nullptr;
        StringsWorldTest::TearDown();
    }

    // What the world needs before the engine's camera is made (its virtual size, the timer).
    virtual void BeforeEngineLoad() {}

    // The game settings from the text, kept for the test.
    void UseSettings(const std::string& text)
    {
        m_szSettings = text;
        m_pParam =
            std::make_unique<CParamText>(m_szSettings.data(), static_cast<uint32_t>(m_szSettings.size()));
        m_pPrivate->m_pParamPath = m_pParam.get();
    }

    C3DMath m_Math;
    std::unique_ptr<C3DEngineRecording> m_pEngine;
    std::string m_szSettings;
    std::unique_ptr<CParamText> m_pParam;
};
