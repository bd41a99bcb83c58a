/*
 * Takes a world through its life with fake modules: parameters, registration, loading, frames,
 * resizing and unloading. Results are read from three places: the recorded call list, the observed
 * log lines and the world's private data. The engine text is the built-in one where a test needs a
 * normal load, and an empty or tiny one where defaults or single keys matter. The frame tests add
 * a clock that moves a fixed step with each reading, which makes the timer factor predictable.
 * Load failures are checked for their code and for giving back what was already made.
 */
#include "app/builtin_settings.h"
#include "core/clock_source.h"
#include "core/program_key.h"
#include "core/text.h"
#include "core/timer_factor.h"
#include "tests/core/world_fakes.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
std::string BuiltinEngineText()
{
    // The size is passed along, so the bytes need no terminator.
    return std::string(reinterpret_cast<const char*>(BUILTIN_ENGINE_SETTINGS), BUILTIN_ENGINE_SETTINGS_SIZE);
}

// Keeps the calls in their recorded order. Prefixes match by text alone, so "engine.Release" also
// picks up "engine.ReleaseDisplayMode".
std::vector<std::string> CallsStartingWith(const std::vector<std::string>& prefixes)
{
    std::vector<std::string> out;
    for (const std::string& call : FakeCalls::calls)
        for (const std::string& prefix : prefixes)
            if (call.compare(0, prefix.size(), prefix) == 0)
            {
                out.push_back(call);
                // Without this, a call that fits two prefixes would be listed twice.
                break;
            }
    return out;
}
} // namespace

// All modules are created before the first one is loaded, and the recorded camera calls come only
// after the engine's own setup. The whole list is compared, so an additional recorded call fails
// the test as well as a missing one.
TEST_F(WorldTest, LoadCreatesLoadsAndSetsUpInOrder)
{
    MakeWorld(BuiltinEngineText(), true, true);
    ASSERT_EQ(LoadBaseWorld(), RESULT_OK);

    const std::vector<std::string> expected = {"engine.Create",
                                               "audio.Create",
                                               "network.Create",
                                               "engine.Load",
                                               "audio.Load",
                                               "network.Load",
                                               "engine.FogingInit",
                                               "engine.PointSpriteInit",
                                               "engine.LightingInit 4294967295",
                                               "camera.ResetView",
                                               "camera.SetRotation 1",
                                               "camera.SetViewport 0 0 1024 768"};
    EXPECT_EQ(FakeCalls::calls, expected);

    // No virtual size and factors of 1: the virtual and the real size are the window's.
    CWorldPrivate* p = Private();
    EXPECT_EQ(p->m_nVirtualWidth, 1024);
    EXPECT_EQ(p->m_nVirtualHeight, 768);
    EXPECT_EQ(p->m_nRealWidth, 1024);
    EXPECT_EQ(p->m_nRealHeight, 768);
    EXPECT_EQ(p->m_n3DReady, 1u);
    EXPECT_EQ(p->m_nColorDepth, 32);
    EXPECT_EQ(p->m_bVSync, 1);
    EXPECT_NE(p->m_p3DMath, nullptr);
    EXPECT_NE(p->m_pTimerFactor, nullptr);
    // The data folder is the storage's (SetStorage): the base Load keeps none.
    EXPECT_EQ(p->m_szDataFolder[0], 0);
    // 1024 / 768 is 1.333, printed as 1.33 for the virtual and the real size.
    EXPECT_TRUE(
        Logged(u"# Resolutions: virtual (1024x768:32 [1.33]) / real (1024x768 [1.33]) / factor (1.00 x "
               u"1.00) / resizable=0 / vsync=1\n"));
    // Every log line is passed with logging off (checked by the observer).
    EXPECT_FALSE(FakeCalls::logLines.empty());
}

TEST_F(WorldTest, MissingMainModuleFailsWithItsText)
{
    // Made by hand and not with MakeWorld, so no module is registered: the platform choice fails,
    // and Load then finds no 3D module to create.
    m_pWorld.reset(new FakeGameWorld());
    ASSERT_EQ(ValidPlatform(2, 2, 0, 1, Private()), RESULT_FAIL);

    EXPECT_EQ(LoadBaseWorld(), RESULT_MISSING);
    // The failure is kept in three forms: the code, the bare text, and a log line that puts the
    // name of the failing operation before that text.
    EXPECT_EQ(Private()->m_nLastError, RESULT_MISSING);
    EXPECT_EQ(std::u16string(Private()->m_szLastError), u"The main module is not correctly registered");
    EXPECT_TRUE(Logged(u"# CWorld::Load failed! The main module is not correctly registered\n"));
}

TEST_F(WorldTest, LoadFailuresAnswerTheirCodeAndLine)
{
    struct Case
    {
        const char* name;
        // Runs on a world that is made but not yet loaded, so it can swap a selected factory or
        // flip a switch in time.
        std::function<void(WorldTest*)> arrange;
        ResultCode result;
        std::u16string line;
    };
    // The code alone does not name the failing step: RESULT_FAIL comes from the audio factory, the
    // engine's Load, an absent camera and FogingInit alike. The log line tells them apart, except
    // that a failed engine Load and an absent camera share one line.
    const std::vector<Case> cases = {
        {"3D factory gives nothing",
         [](WorldTest* t) { t->Private()->m_aSelectedModules[MODULE_3D].m_pfnCreate = CreateNothing; },
         RESULT_OUT_OF_MEMORY, u"# CWorld::Load failed! Can't install MODULE_3D !!!\n"},
        // What the 3D slot made is no 3D module: it is destroyed, never called.
        {"3D factory makes an audio module",
         [](WorldTest* t) { t->Private()->m_aSelectedModules[MODULE_3D].m_pfnCreate = CreateFakeAudio; },
         RESULT_OUT_OF_MEMORY, u"# CWorld::Load failed! Can't install MODULE_3D !!!\n"},
        {"audio factory gives nothing",
         [](WorldTest* t) { t->Private()->m_aSelectedModules[MODULE_AUDIO].m_pfnCreate = CreateNothing; },
         RESULT_FAIL, u"# CWorld::Load failed! Can't install MODULE_AUDIO !!!\n"},
        {"engine Load fails", [](WorldTest*) { FakeSwitches::engineLoad = RESULT_FAIL; }, RESULT_FAIL,
         u"# CWorld::Load failed! m_p3DEngine failed !!!\n"},
        {"engine without camera", [](WorldTest*) { FakeSwitches::makeCamera = false; }, RESULT_FAIL,
         u"# CWorld::Load failed! m_p3DEngine failed !!!\n"},
        {"FogingInit fails", [](WorldTest*) { FakeSwitches::fogingInit = RESULT_FAIL; }, RESULT_FAIL,
         u"# CWorld::Load failed! m_p3DEngine->FogingInit failed !!!\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fixture ran SetUp only once for the whole test. Each case needs empty lists and
        // default switches again, before its arrange step changes them.
        SetUp();
        MakeWorld(BuiltinEngineText(), true, true);
        c.arrange(this);
        EXPECT_EQ(LoadBaseWorld(), c.result);
        EXPECT_TRUE(Logged(c.line));
        if (c.result == RESULT_OUT_OF_MEMORY)
        {
            EXPECT_EQ(Private()->m_nLastError, RESULT_OUT_OF_MEMORY);
        }
        // Unload gives back whatever was made, also after a failure half-way.
        EXPECT_EQ(m_pWorld->Unload(), RESULT_OK);
        // The counts are compared with each other and not with a fixed number, because the cases
        // with a replaced 3D factory never make an engine: there 0 equals 0.
        EXPECT_EQ(FakeCalls::Count("engine.Create"), FakeCalls::Count("engine.Destroy"));
        EXPECT_EQ(FakeCalls::Count("audio.Create"), FakeCalls::Count("audio.Destroy"));
        EXPECT_EQ(m_pWorld->m_p3DEngine, nullptr);
        // The world goes before the next round, whose MakeWorld replaces the readers that this
        // world was given.
        m_pWorld.reset();
    }
}

// A module that exists but cannot load is only a warning, while a factory that makes nothing fails
// the whole Load. The world still releases and destroys the module it drops, and sets its pointer
// to null.
TEST_F(WorldTest, OptionalModuleThatFailsToLoadIsDroppedAsAWarning)
{
    MakeWorld(BuiltinEngineText(), true, true);
    // Setting this after MakeWorld works because the fake reads the switch only when its own Load
    // runs.
    FakeSwitches::audioLoad = RESULT_FAIL;

    ASSERT_EQ(LoadBaseWorld(), RESULT_OK);
    EXPECT_EQ(m_pWorld->m_pSoundEngine, nullptr);
    EXPECT_NE(m_pWorld->m_pNetworkEngine, nullptr);
    EXPECT_EQ(CallsStartingWith({"audio."}),
              (std::vector<std::string>{"audio.Create", "audio.Load", "audio.Release", "audio.Destroy"}));
    EXPECT_TRUE(Logged(u"# CWorld::Load warning! No audio device was found\n"));
    EXPECT_EQ(std::u16string(Private()->m_szLastWarning), u"No audio device was found");
    // The error text and code stay clean, so that the saves at exit are not blocked.
    EXPECT_EQ(Private()->m_szLastError[0], 0);
    EXPECT_EQ(Private()->m_nLastError, RESULT_OK);
    // Loading went on without it.
    EXPECT_TRUE(FakeCalls::Has("camera.SetViewport 0 0 1024 768"));
}

// Loads twice to tell the built-in settings from the defaults in the code. Fog, for example, is
// off with the built-in text and on with an empty one, and the second light differs in the same
// way.
TEST_F(WorldTest, BuiltInEngineTextAgainstEmptyText)
{
    MakeWorld(BuiltinEngineText());
    ASSERT_EQ(LoadBaseWorld(), RESULT_OK);
    CWorldPrivate* p = Private();
    EXPECT_EQ(p->m_Fog.m_bEnable, 0);
    EXPECT_EQ(p->m_aLights[0].m_bEnable, 1);
    EXPECT_EQ(p->m_aLights[1].m_bEnable, 0);
    EXPECT_EQ(p->m_nClearColor, 0u);
    // Values with a remark give the default.
    EXPECT_EQ(p->m_aLights[0].m_nType, 1u);
    EXPECT_EQ(p->m_nGammaInitial, 128u);
    EXPECT_FLOAT_EQ(p->m_aLights[0].m_fPosZ, -5000.0f);
    EXPECT_FLOAT_EQ(p->m_fPointSpriteMaxSize, 10.0f);
    EXPECT_EQ(p->m_bText, 1);
    EXPECT_EQ(p->m_nTextColor, 0x0000FFFFu);

    // Runs the fixture's steps by hand so that the second world starts without traces of the
    // first. The private pointer has to be fetched again afterwards, since the old one belonged to
    // the world that is now gone.
    TearDown();
    SetUp();
    MakeWorld("");
    ASSERT_EQ(LoadBaseWorld(), RESULT_OK);
    p = Private();
    EXPECT_EQ(p->m_Fog.m_bEnable, 1);
    EXPECT_EQ(p->m_Fog.m_bEnableSetting, 1);
    EXPECT_EQ(p->m_aLights[0].m_bEnable, 1);
    EXPECT_EQ(p->m_aLights[1].m_bEnable, 1);
    EXPECT_EQ(p->m_nClearColor, 0x00969696u);
    EXPECT_EQ(p->m_nAmbientColor, 0x007F7F7Fu);
    // This default has a top byte of 0xFF, while the clear, ambient and wireframe colours have 0
    // there, so a comparison between them must not ignore that byte.
    EXPECT_EQ(p->m_Fog.m_nColor, 0xFFD4DDEEu);
    EXPECT_EQ(p->m_nWireframeColor, 0x00009600u);
    EXPECT_FLOAT_EQ(p->m_aLights[0].m_fPosX, -5000.0f);
    EXPECT_FLOAT_EQ(p->m_aLights[0].m_fMaterialSpecular, 12.0f);
    EXPECT_FLOAT_EQ(p->m_aLights[1].m_fPosY, 8000.0f);
    EXPECT_FLOAT_EQ(p->m_fPointSpriteAttenuation2, 0.00001f);
    EXPECT_FLOAT_EQ(p->m_fViewFar, 20000.0f);
    EXPECT_EQ(p->m_bText, 0);
    EXPECT_EQ(p->m_StencilShadows.m_bCurrent, 1);
    // A sum of 2 stands for two switches that are each 1.
    EXPECT_EQ(p->m_Switch5.m_bCurrent + p->m_Switch6.m_bSetting, 2);
    EXPECT_EQ(p->m_Fog.m_nRenderer[0], 1u);
    EXPECT_EQ(p->m_Fog.m_nRenderer[1], 0u);
    EXPECT_EQ(p->m_Fog.m_nRenderer[2], 1u);
    // Load also fills the saved copies of the fog and the lights, and at this point they have to
    // match the live values.
    EXPECT_EQ(p->m_FogSaved.m_nColor, p->m_Fog.m_nColor);
    EXPECT_FLOAT_EQ(p->m_aLightsSaved[1].m_fPosY, 8000.0f);
    // Gamma correction is off without the key.
    EXPECT_FALSE(FakeCalls::Has("camera.SetGammaRamp"));
}

TEST_F(WorldTest, ColourPackingAndGammaCorrection)
{
    MakeWorld("\r\n[LIGHT]\r\nCOLOR_CLEAR_A=1\r\nCOLOR_CLEAR_R=2\r\nCOLOR_CLEAR_G=3\r\nCOLOR_CLEAR_B=4\r\n"
              "[GAMMA_CORRECTION]\r\nGAMMA_CORRECTION_ENABLE=1\r\n");
    ASSERT_EQ(LoadBaseWorld(), RESULT_OK);
    // The parts are packed as A, R, G, B from the top byte down: 1 << 24 | 2 << 16 | 3 << 8 | 4.
    EXPECT_EQ(Private()->m_nClearColor, 0x01020304u);
    // The gamma ramp is set before the view is reset, and it appears only because the text
    // switches it on.
    EXPECT_EQ(CallsStartingWith({"camera."}),
              (std::vector<std::string>{"camera.SetGammaRamp", "camera.ResetView", "camera.SetRotation 1",
                                        "camera.SetViewport 0 0 1024 768"}));
}

TEST_F(WorldTest, UnloadReleasesModulesInOrderAndFreesTheLists)
{
    MakeWorld(BuiltinEngineText(), true, true);
    ASSERT_EQ(LoadBaseWorld(), RESULT_OK);
    // Drops the calls made while loading, so that the list holds only those of Unload.
    FakeCalls::calls.clear();
    ASSERT_EQ(m_pWorld->Unload(), RESULT_OK);
    // Each module is released and destroyed before the next one is touched, the engine first. The
    // "engine.Release" prefix would also catch ReleaseDisplayMode, so the list shows that Unload
    // does not call it here.
    EXPECT_EQ(CallsStartingWith({"engine.Release", "engine.Destroy", "audio.", "network."}),
              (std::vector<std::string>{"engine.Release", "engine.Destroy", "audio.Release", "audio.Destroy",
                                        "network.Release", "network.Destroy"}));
    EXPECT_EQ(Private()->m_pTimerFactor, nullptr);
    EXPECT_EQ(Private()->m_p3DMath, nullptr);
    // A second Unload has nothing left to give back.
    EXPECT_EQ(m_pWorld->Unload(), RESULT_OK);
}

TEST_F(WorldTest, SetParametersWithMissingOrDamagedArchive)
{
    m_pWorld.reset(new FakeGameWorld());
    // Null readers are accepted, as the successful call at the end shows, so this result comes
    // from the archive alone.
    EXPECT_EQ(m_pWorld->SetParameters(nullptr, nullptr, nullptr, u"no/such/archive.pak", 0, FindPackerEntry,
                                      u"x.log"),
              RESULT_ARCHIVE_MISSING);
    EXPECT_EQ(Private()->m_nLastError, RESULT_ARCHIVE_MISSING);
    EXPECT_EQ(std::u16string(Private()->m_szLastError), u"Missing file: no/such/archive.pak");
    EXPECT_TRUE(Logged(u"# CWorld::SetParameters failed! (\"no/such/archive.pak\")\n"));
    // The log path is stored even though the call fails.
    EXPECT_EQ(std::u16string(Private()->m_szLogPath), u"x.log");

    // An archive that is there but holds no whole entries is not kept open and is named as unreadable.
    TempDir dir;
    const std::u16string path = dir.WideFile("main.pak");
    // One round uses an empty file, the other the first 12 bytes of a valid archive. Both answer
    // RESULT_ARCHIVE_MISSING just like an absent file, so only the error text separates unreadable
    // from missing.
    for (const std::string& bytes : {std::string(), BuildPak({{"a.txt", "text"}}, PROGRAM_KEY).substr(0, 12)})
    {
        dir.Write("main.pak", bytes);
        EXPECT_EQ(
            m_pWorld->SetParameters(nullptr, nullptr, nullptr, path.c_str(), 0, FindPackerEntry, nullptr),
            RESULT_ARCHIVE_MISSING);
        // A file kept open here could stand in the way when the next round writes the same path
        // again.
        EXPECT_EQ(Private()->m_MainPacker.m_pFile, nullptr);
        EXPECT_EQ(std::u16string(Private()->m_szLastError), u"Cannot read file: " + path);
    }

    dir.Write("main.pak", BuildPak({{"a.txt", "text"}}, PROGRAM_KEY));
    EXPECT_EQ(m_pWorld->SetParameters(nullptr, nullptr, nullptr, path.c_str(), 0, FindPackerEntry, nullptr),
              RESULT_OK);
    EXPECT_NE(Private()->m_MainPacker.m_pFile, nullptr);
    // Called here because dir is destroyed at the end of the test body, before TearDown would get
    // to unload the world.
    m_pWorld->Unload();
    EXPECT_EQ(Private()->m_MainPacker.m_pFile, nullptr);
}

TEST_F(WorldTest, SetResolutionBeforeLoadMakesFramesDraw)
{
    m_pWorld.reset(new FakeGameWorld());
    // No engine and no virtual size yet: nothing to divide by, nothing to apply.
    EXPECT_EQ(m_pWorld->SetResolution(800, 600, 1), RESULT_OK);
    // This state is 2 after SetResolution, while a plain Load leaves it at 1.
    EXPECT_EQ(Private()->m_n3DReady, 2u);
    EXPECT_EQ(Private()->m_nRealWidth, 800);
    EXPECT_FLOAT_EQ(Private()->m_fScaleX, 1.0f);
}

TEST_F(WorldTest, SetResolutionScalesAndAppliesTheViewport)
{
    MakeWorld(BuiltinEngineText());
    ASSERT_EQ(LoadBaseWorld(), RESULT_OK);
    FakeCalls::calls.clear();

    EXPECT_EQ(m_pWorld->SetResolution(1280, 960, 1), RESULT_OK);
    // The virtual size stays at the 1024 x 768 taken over by Load: 1280 / 1024 and 960 / 768 both
    // give 1.25.
    EXPECT_FLOAT_EQ(Private()->m_fScaleX, 1.25f);
    EXPECT_FLOAT_EQ(Private()->m_fScaleY, 1.25f);
    EXPECT_TRUE(FakeCalls::Has("camera.SetViewport 0 0 1280 960"));

    // Minimised: a size of 0 x 0 gives factors of 0.
    EXPECT_EQ(m_pWorld->SetResolution(0, 0, 0), RESULT_OK);
    // 0 / 1024 is 0, so code that divides by this factor has to expect zero. The camera is not
    // handed the empty size.
    EXPECT_FLOAT_EQ(Private()->m_fScaleX, 0.0f);
    EXPECT_EQ(FakeCalls::Count("camera.SetViewport 0 0 0 0"), 0u);
}

class WorldFrameTest : public WorldTest
{
protected:
    // Ends with a loaded world and an empty call list, so a test sees only the calls of its own
    // frames. The clock is replaced before loading, because Load creates the frame timer and all
    // its readings should come from the same clock.
    void SetUp() override
    {
        WorldTest::SetUp();
        // The counter is static and would otherwise carry on from the previous test.
        s_counter = 0;
        SetClockSource(&m_clock);
        MakeWorld(BuiltinEngineText());
        ASSERT_EQ(LoadBaseWorld(), RESULT_OK);
        FakeCalls::calls.clear();
    }
    // The world goes first and the clock source after it. m_clock is part of this fixture, so the
    // pointer to it must be taken back before the fixture is destroyed.
    void TearDown() override
    {
        WorldTest::TearDown();
        SetClockSource(nullptr);
    }

    // One key press and one left click waiting for the frame.
    void PressKeyAndClick()
    {
        MessageRecord key = {nullptr, WM_KEYDOWN, 'A', 0, {}};
        m_pWorld->CWorld::OnMessage(&key);
        MessageRecord click = {nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 20), {}};
        m_pWorld->CWorld::OnMessage(&click);
    }
    // 75 is the index of 'A' and 0 that of the left button, the two inputs sent by
    // PressKeyAndClick.
    bool InputKept() { return Private()->m_abKeyPressed[75] == 1 && Private()->m_abMousePressed[0] == 1; }

    // ClockSource holds plain functions without an object, so the counter and the functions that
    // use it are static. A step of 100 counts at 3000 per second is 1/30 s, and a frame that reads
    // the clock once gets a timer factor of 1.
    static inline int64_t s_counter = 0;
    static bool Counter(int64_t* value)
    {
        // Each reading is one thirtieth of a second later.
        s_counter += 100;
        *value = s_counter;
        return true;
    }
    static bool Frequency(int64_t* value)
    {
        *value = 3000;
        return true;
    }
    static uint32_t Tick() { return 1; }
    const ClockSource m_clock = {Counter, Frequency, Tick};
};

TEST_F(WorldFrameTest, DrawsAndClearsTheFrameInput)
{
    PressKeyAndClick();
    EXPECT_EQ(m_pWorld->Frame(), RESULT_OK);
    // The view is updated before BeginFrame, so the frame is drawn with the current camera, and
    // EndFrame closes what BeginFrame opened.
    EXPECT_EQ(FakeCalls::calls,
              (std::vector<std::string>{"camera.UpdateView", "engine.BeginFrame", "engine.EndFrame"}));
    EXPECT_DOUBLE_EQ(Private()->m_dTimerFactor, 1.0);
    EXPECT_EQ(Private()->m_abKeyPressed[75], 0);
    EXPECT_EQ(Private()->m_abMousePressed[0], 0);
    // Only the press is cleared. No key-up came, so the key still counts as held in the next
    // frame.
    EXPECT_EQ(Private()->m_abKeyDown[75], 1);
}

TEST_F(WorldFrameTest, MinimisedWindowOnlyRunsTheClock)
{
    PressKeyAndClick();
    Private()->m_bMinimized = 1;
    // Set to 0 so that the 1.0 checked later can only come from a timer update in this frame.
    Private()->m_dTimerFactor = 0.0;
    EXPECT_EQ(m_pWorld->Frame(), RESULT_OK);
    EXPECT_TRUE(FakeCalls::calls.empty());
    EXPECT_DOUBLE_EQ(Private()->m_dTimerFactor, 1.0);
    // The press and the click stay pending, so a frame that runs fully after the window is
    // restored can still act on them.
    EXPECT_TRUE(InputKept());
}

TEST_F(WorldFrameTest, FailingUpdateFailsTheFrameAndKeepsTheInput)
{
    PressKeyAndClick();
    m_pWorld->m_nUpdateResult = RESULT_FAIL;
    EXPECT_EQ(m_pWorld->Frame(), RESULT_FAIL);
    // The update comes before the drawing, so its failure ends the frame before BeginFrame is
    // reached.
    EXPECT_FALSE(FakeCalls::Has("engine.BeginFrame"));
    EXPECT_TRUE(InputKept());
}

TEST_F(WorldFrameTest, FailingBeginFrameSkipsTheDrawingOnly)
{
    PressKeyAndClick();
    FakeSwitches::beginFrame = RESULT_FAIL;
    // A failed BeginFrame does not fail the frame. The update has already run, so the input counts
    // as used and is cleared, and EndFrame is left out because no frame was begun.
    EXPECT_EQ(m_pWorld->Frame(), RESULT_OK);
    EXPECT_TRUE(FakeCalls::Has("engine.BeginFrame"));
    EXPECT_FALSE(FakeCalls::Has("engine.EndFrame"));
    EXPECT_FALSE(InputKept());
}
