// Registration, counted releases, display-mode hooks, lights and the shutdown of the engine.
#include "engine3d/container_object.h"
#include "engine3d/engine.h"
#include "engine3d/object_index.h"
#include "engine3d/shader.h"
#include "engine3d/stencil_shadow.h"
#include "engine3d/texture.h"
#include "tests/engine3d/engine_test_helpers.h"
#include "tools/engine3d_recording/object_recording.h"

#include <gtest/gtest.h>

namespace
{
// Drives the engine through a recording world: the tests create, look up, release and reconfigure
// engine items, then read what was noted in counters, an event log and device counts kept per
// object. The test framework builds a new fixture for each test, so lists, counters and the last
// error do not carry over from one test to the next. Within a test they do, which is why the log
// or the last error is cleared before a step whose effect is measured.
class EngineTest : public ::testing::Test
{
protected:
    C3DEngineRecording* Engine() { return m_World.Engine(); }
    CRecordingWorld m_World;
};

TEST_F(EngineTest, CreateObjectNeedsAVertexFormat)
{
    struct Case
    {
        uint32_t m_nFormat;
        bool m_bMade;
    };
    // Each accepted format has at least one of the bits 0x2, 0x4, 0x8 and 0x10: 0x28010 and
    // 0x10011 both contain 0x10. The refused ones have none of them, since 0x8001 holds just
    // 0x8000 and 0x1.
    const Case cases[] = {{0x2, true},     {0x4, true},  {0x8, true},     {0x10, true},
                          {0x28010, true}, {0x0, false}, {0x8001, false}, {0x10011, true}};
    for (const Case& c : cases)
    {
        // The two refused formats follow each other, so without this reset the error left by 0x0
        // would satisfy the check for 0x8001.
        m_World.Private()->m_nLastError = 0;
        C3DObject* object = Engine()->CreateObject(c.m_nFormat, 0);
        EXPECT_EQ(object != nullptr, c.m_bMade) << std::hex << c.m_nFormat;
        if (object == nullptr)
        {
            EXPECT_EQ(m_World.Private()->m_nLastError, RESULT_BAD_FORMAT);
        }
        else
        {
            ASSERT_NE(Engine()->m_plistObjects.Find(object), nullptr);
            // Bit 0 of the format ends up as the list flag: 0x10011 gives 1, the other accepted
            // formats give 0.
            EXPECT_EQ(Engine()->m_plistObjects.GetFlag(), c.m_nFormat & 1);
        }
    }
}

TEST_F(EngineTest, ReleasesAnswerFailureForNullUnlistedAndRefusedItems)
{
    EXPECT_EQ(Engine()->ReleaseObject(nullptr), RESULT_FAIL);
    EXPECT_EQ(Engine()->ReleaseObjectIndex(nullptr), RESULT_FAIL);
    EXPECT_EQ(Engine()->ReleaseShader(nullptr), RESULT_FAIL);
    EXPECT_EQ(Engine()->ReleaseStencilShadow(nullptr), RESULT_FAIL);
    EXPECT_EQ(Engine()->ReleaseContainer(nullptr), RESULT_FAIL);
    EXPECT_EQ(Engine()->ReleaseContainerChildren(nullptr), RESULT_FAIL);
    EXPECT_EQ(Engine()->RegisterObject(nullptr, 0x10, 0), RESULT_FAIL);
    EXPECT_EQ(Engine()->RegisterTexture(nullptr, 0, 0), RESULT_FAIL);

    C3DObject* object = Engine()->CreateObject(0x10, 0);
    EXPECT_EQ(Engine()->ReleaseObject(object), RESULT_OK);
    EXPECT_EQ(Engine()->m_Counters.m_nObjects, 0);
    EXPECT_EQ(Engine()->ReleaseObject(object), RESULT_FAIL);

    // An index buffer of an unknown kind is refused and stays listed.
    C3DObjectIndex* index = Engine()->CreateObjectIndex(6, INDEX_KIND_16);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(Engine()->CreateObjectIndex(6, 3), nullptr);
    index->m_nKind = 3;
    EXPECT_EQ(Engine()->ReleaseObjectIndex(index), RESULT_FAIL);
    EXPECT_NE(Engine()->m_plistObjectsIndex.Find(index), nullptr);
    // With the kind back to a known one the same buffer can be released, and the index count of 0
    // shows that the refused creation left nothing behind either.
    index->m_nKind = INDEX_KIND_16;
    EXPECT_EQ(Engine()->ReleaseObjectIndex(index), RESULT_OK);
    EXPECT_EQ(Engine()->m_Counters.m_nIndices, 0);

    C3DShader* shader = Engine()->CreateShader(1, 0);
    EXPECT_EQ(Engine()->ReleaseShader(shader), RESULT_OK);
    EXPECT_EQ(Engine()->ReleaseShader(shader), RESULT_FAIL);
    C3DStencilShadow* shadow = Engine()->CreateStencilShadow(2, 5);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->m_nCasterCount, 2u);
    EXPECT_EQ(shadow->m_nValue, 5u);
    EXPECT_EQ(Engine()->ReleaseStencilShadow(shadow), RESULT_OK);
    EXPECT_EQ(Engine()->m_Counters.m_nShaders + Engine()->m_Counters.m_nShadows, 0);
}

TEST_F(EngineTest, RegistrationStoresArgumentsAndInitialises)
{
    C3DObject* object = Engine()->CreateObject(0x10 | 0x8000, RENDER_OBJECT_COLOR | RENDER_ALPHA_BLEND);
    EXPECT_EQ(object->GetFormat(), 0x10u | 0x8000 | OBJECT_FORMAT_DYNAMIC);
    EXPECT_EQ(object->GetRenderFlags(), static_cast<uint32_t>(RENDER_OBJECT_COLOR | RENDER_ALPHA_BLEND));
    EXPECT_EQ(object->GetMatrix(), object->GetOwnMatrix());
    EXPECT_TRUE(m_World.Math()->MatrixIsIdentity(object->GetMatrix()));
    EXPECT_FLOAT_EQ(object->m_fPointSize, 63.0f); // (64 - 1) x 1

    // The object bit never reaches the stored flags, but gives the object hold.
    C3DTexture* texture = Engine()->CreateTexture(TEXTURE_SHARED | TEXTURE_OBJECT, 0x52);
    EXPECT_EQ(texture->GetFlags(), static_cast<uint32_t>(TEXTURE_SHARED));
    EXPECT_EQ(texture->GetFormat(), 0x52u);
    EXPECT_EQ(Engine()->m_plistTextures.GetRefCount2(texture), 1u);
    EXPECT_FALSE(texture->IsCreated());
}

TEST_F(EngineTest, LightingInitAppliesTheRequestedLights)
{
    struct Case
    {
        uint32_t m_nCount;
        std::vector<uint32_t> m_aLights;
    };
    // The count 0xFFFFFFFF is not taken literally but selects two lights, 0 and 1. A count of 3
    // sets lights 0 to 2, and 0 succeeds without setting one.
    const Case cases[] = {{0xFFFFFFFFu, {0, 1}}, {3, {0, 1, 2}}, {0, {}}};
    for (const Case& c : cases)
    {
        // The log grows across calls: uncleared, the second case would read 0, 1, 0, 1, 2 instead
        // of 0, 1, 2.
        Engine()->m_Log.Clear();
        EXPECT_EQ(Engine()->LightingInit(c.m_nCount), RESULT_OK);
        std::vector<uint32_t> lights;
        for (const C3DRecordEvent& event : Engine()->m_Log.OfKind(C3DRecordKind::SetLight))
            lights.push_back(event.m_nValue);
        EXPECT_EQ(lights, c.m_aLights);
    }
}

TEST_F(EngineTest, DisplayModeStoresTheModeResetsDevicesAndSetsTheViewport)
{
    CWorldPrivate* p = m_World.Private();
    // With the sizes 801 and 601 both products end in a half, 1201.5 and 300.5, so the viewport
    // checks tell rounding down from rounding up.
    p->m_fScaleX = 1.5f;
    p->m_fScaleY = 0.5f;
    C3DObject* objects[2] = {Engine()->CreateObject(0x10, 0), Engine()->CreateObject(0x2, 0)};
    // Just the second object gets buffers, with 1 subset, 3 vertices and 3 indices; the reset must
    // reach the empty one as well.
    objects[1]->Create(1, 3, 3);
    HWND window = reinterpret_cast<HWND>(0x1234);
    Engine()->m_Log.Clear();

    EXPECT_EQ(Engine()->SetDisplayMode(window, 801, 601, 1, 32, 1), RESULT_OK);
    EXPECT_EQ(p->m_nVirtualWidth, 801);
    EXPECT_EQ(p->m_nVirtualHeight, 601);
    EXPECT_EQ(p->m_bFullscreen, 1);
    EXPECT_EQ(p->m_nColorDepth, 32);
    EXPECT_EQ(p->m_hWnd, window);
    for (C3DObject* object : objects)
        EXPECT_EQ(static_cast<C3DObjectRecording*>(object)->m_nDeviceResetCount, 1u);
    const std::vector<C3DRecordEvent> viewports = Engine()->m_Log.OfKind(C3DRecordKind::SetViewport);
    ASSERT_EQ(viewports.size(), 1u);
    EXPECT_EQ(viewports[0].m_anViewport[2], 1201); // floor(801 x 1.5)
    EXPECT_EQ(viewports[0].m_anViewport[3], 300);  // floor(601 x 0.5)

    // Without reset no object is asked; a failing reset stops at the first object.
    EXPECT_EQ(Engine()->SetDisplayMode(window, 800, 600, 0, 32, 0), RESULT_OK);
    Engine()->m_nDeviceResetResult = RESULT_FAIL;
    EXPECT_EQ(Engine()->SetDisplayMode(window, 800, 600, 0, 32, 1), RESULT_FAIL);
    // The first object goes from 1 to 2 because the failing call is counted too, while the second
    // stays at 1 as the walk ended before it.
    EXPECT_EQ(static_cast<C3DObjectRecording*>(objects[0])->m_nDeviceResetCount, 2u);
    EXPECT_EQ(static_cast<C3DObjectRecording*>(objects[1])->m_nDeviceResetCount, 1u);

    // The argument decides whether objects hear of the lost device: 0 leaves the count at 0, 1
    // raises it. The failing reset result set above does not affect this path, which still answers
    // RESULT_OK.
    EXPECT_EQ(Engine()->ReleaseDisplayMode(0), RESULT_OK);
    EXPECT_EQ(static_cast<C3DObjectRecording*>(objects[0])->m_nDeviceLostCount, 0u);
    EXPECT_EQ(Engine()->ReleaseDisplayMode(1), RESULT_OK);
    EXPECT_EQ(static_cast<C3DObjectRecording*>(objects[1])->m_nDeviceLostCount, 1u);
}

TEST_F(EngineTest, ReleaseDeletesLeftoversOfEveryListAndLogsOneLineEach)
{
    C3DEngineRecording* engine = Engine();
    C3DObject* object = MakeQuads(engine, 2);
    std::vector<uint8_t> image = RawImage();
    ASSERT_EQ(object->MakeTextureFromAddress(TEXTURE_SHARED, 0, image.data(),
                                             static_cast<uint32_t>(image.size()), 0, u"t/left.raw"),
              RESULT_OK);
    engine->CreateObjectIndex(4, INDEX_KIND_32);
    engine->MakeTextureFromAddress(0, 0, image.data(), static_cast<uint32_t>(image.size()), u"t/other.raw");
    engine->CreateShader(0, 0);
    engine->CreateStencilShadow(1, 0);
    C3DContainer* parent = engine->CreateContainer(1, 1);
    parent->AddChild(engine->CreateContainerObject(2, 0), 1);

    LogCapture capture;
    EXPECT_EQ(engine->Release(), RESULT_OK);
    // The loop below compares by position, so this is also the order in which Release has to
    // report the lists.
    const char16_t* expected[] = {
        u"# C3DEngine::m_plistObjects detected memory leaks !\n",
        u"# C3DEngine::m_plistObjectsIndex detected memory leaks !\n",
        u"# C3DEngine::m_plistTextures detected memory leaks !\n",
        u"# C3DEngine::m_plistShaders detected memory leaks !\n",
        u"# C3DEngine::m_listStencilShadow detected memory leaks !\n",
        u"# C3DEngine::m_listContainer detected memory leaks !\n",
    };
    // The object's own index buffer and its texture go with the object: only the extra ones leak.
    ASSERT_EQ(LogCapture::Lines().size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(LogCapture::Lines()[i].m_szLine, expected[i]);
        EXPECT_EQ(LogCapture::Lines()[i].m_bEnabled, 0);
    }
    const C3DRecordingCounters& counters = engine->m_Counters;
    EXPECT_EQ(counters.m_nObjects + counters.m_nIndices + counters.m_nTextures + counters.m_nShaders +
                  counters.m_nShadows,
              0);
    // Containers are not part of the counter sum, so their list is checked directly for being
    // empty.
    EXPECT_EQ(engine->m_listContainer.GetFirst(), nullptr);
    // The camera is gone after the first Release, so the second one has to cope without it.
    EXPECT_EQ(engine->GetCamera(), nullptr);

    // Nothing left: no line at all.
    LogCapture again;
    EXPECT_EQ(engine->Release(), RESULT_OK);
    // Lines is static and held six entries before, so an empty result also depends on the new
    // capture starting afresh.
    EXPECT_TRUE(LogCapture::Lines().empty());
}
} // namespace
