/*
 * Replaces the modules behind a world so that world code can run without a device, and turns what
 * happens into text that tests can compare. Factories registered by the fixture create the fakes;
 * the fakes add calls to one shared list and take their answers from shared switches. Both are
 * static, so they outlive a single world and have to be reset before each test. A test typically
 * makes the world, changes switches, loads, and then reads the recorded calls; TearDown unloads
 * whatever is left.
 */
#pragma once
// A recording 3D module and camera, optional modules that can be told to fail, and a world fixture that
// registers them, for the world tests.
#include "core/log.h"
#include "core/managed_world.h"
#include "core/module_registry.h"
#include "core/param_memory.h"
#include "core/world.h"
#include "core/world_3d_module.h"
#include "core/world_module.h"
#include "platform/win32/utf16.h"
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Calls seen by the fakes, in order ("engine.Load", "camera.SetViewport 0 0 1024 768", "audio.Release"...).
struct FakeCalls
{
    // Static, so that destructors running while a world goes away can still record.
    static inline std::vector<std::string> calls;
    static inline std::vector<std::u16string> logLines;

    static void Add(const std::string& call) { calls.push_back(call); }
    // Compares the whole text, arguments included: "engine.LightingInit" does not find
    // "engine.LightingInit 8".
    static bool Has(const std::string& call)
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }
    // Lets a test pair creations with destructions, where a plain yes or no is not enough.
    static size_t Count(const std::string& call)
    {
        size_t n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }
    // Called through a plain function pointer, so it has to stay static. The line is copied into
    // the list, which lives longer than the call.
    static void ObserveLog(const WCHAR*, uint8_t enabled, const WCHAR* line)
    {
        // Every line of the world is passed with logging off.
        EXPECT_EQ(enabled, 0) << Utf16ToUtf8(line);
        logLines.push_back(line);
    }
};

// What the fakes answer.
struct FakeSwitches
{
    // The switches are read when a fake is called or made, so a test can still change them between
    // MakeWorld and Load.
    static inline ResultCode engineLoad = RESULT_OK;
    static inline ResultCode fogingInit = RESULT_OK;
    static inline ResultCode beginFrame = RESULT_OK;
    static inline ResultCode releaseDisplayMode = RESULT_OK;
    static inline bool makeCamera = true;
    static inline uint32_t orientation = 1;
    static inline ResultCode audioLoad = RESULT_OK;
    static inline ResultCode networkLoad = RESULT_OK;

    // Every switch above needs its line here, or a value set by one test leaks into the next.
    static void Reset()
    {
        engineLoad = RESULT_OK;
        fogingInit = RESULT_OK;
        beginFrame = RESULT_OK;
        releaseDisplayMode = RESULT_OK;
        makeCamera = true;
        orientation = 1;
        audioLoad = RESULT_OK;
        networkLoad = RESULT_OK;
    }
};

class FakeCamera : public C3DModuleCamera
{
public:
    // Copies the switch once; changing it later does not reach a camera that already exists.
    explicit FakeCamera(CWorldPrivate* p) : C3DModuleCamera(p) { m_nOrientation = FakeSwitches::orientation; }

    // Operations that only return RESULT_OK leave no trace in the call list, so a test cannot see
    // whether they ran. Making one of them record would change every exact list that its call
    // falls into.
    ResultCode Load() override { return RESULT_OK; }
    ResultCode Release() override { return RESULT_OK; }
    ResultCode UpdateView() override { return Record("camera.UpdateView"); }
    ResultCode Set3DProjection() override { return RESULT_OK; }
    ResultCode Set2DProjection() override { return RESULT_OK; }
    ResultCode SetGammaRamp() override { return Record("camera.SetGammaRamp"); }
    ResultCode ResetView() override { return Record("camera.ResetView"); }
    ResultCode SetProjection() override { return RESULT_OK; }
    ResultCode SetOrientation(uint32_t) override { return RESULT_OK; }
    ResultCode SetRotation(uint32_t rotation) override
    {
        return Record("camera.SetRotation " + std::to_string(rotation));
    }
    ResultCode SetFullViewport() override { return RESULT_OK; }
    ResultCode SetViewport(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override
    {
        return Record("camera.SetViewport " + std::to_string(x) + " " + std::to_string(y) + " " +
                      std::to_string(width) + " " + std::to_string(height));
    }

private:
    static ResultCode Record(const std::string& call)
    {
        FakeCalls::Add(call);
        return RESULT_OK;
    }
};

class FakeEngine : public C3DModule
{
public:
    explicit FakeEngine(CWorldPrivate* p) : C3DModule(p) { FakeCalls::Add("engine.Create"); }
    // The engine owns the camera made in Load and deletes it before it records its own end.
    ~FakeEngine() override
    {
        delete m_p3DCamera;
        FakeCalls::Add("engine.Destroy");
    }

    ResultCode Load(HWND) override
    {
        FakeCalls::Add("engine.Load");
        // The camera is made even when engineLoad is a failure, so a failed Load still leaves
        // something to free. With makeCamera off, Load can answer RESULT_OK without a camera, a
        // state the world has to notice by itself.
        if (FakeSwitches::makeCamera)
            m_p3DCamera = new FakeCamera(m_pPrivate);
        return FakeSwitches::engineLoad;
    }
    ResultCode Release() override
    {
        FakeCalls::Add("engine.Release");
        return RESULT_OK;
    }
    ResultCode SetDisplayMode(HWND, uint16_t, uint16_t, uint8_t, uint8_t, uint8_t) override
    {
        return RESULT_OK;
    }
    ResultCode ReleaseDisplayMode(uint8_t) override
    {
        FakeCalls::Add("engine.ReleaseDisplayMode");
        return FakeSwitches::releaseDisplayMode;
    }
    ResultCode SetLight(uint32_t) override { return RESULT_OK; }
    // The count becomes part of the text, so comparing the call also checks the number that the
    // world passed.
    ResultCode LightingInit(uint32_t count) override
    {
        FakeCalls::Add("engine.LightingInit " + std::to_string(count));
        return RESULT_OK;
    }
    ResultCode PointSpriteInit() override
    {
        FakeCalls::Add("engine.PointSpriteInit");
        return RESULT_OK;
    }
    ResultCode FogingInit() override
    {
        FakeCalls::Add("engine.FogingInit");
        return FakeSwitches::fogingInit;
    }
    ResultCode BeginFrame() override
    {
        FakeCalls::Add("engine.BeginFrame");
        // EndFrame has no switch of its own: failing here is enough to see whether the world still
        // calls it.
        return FakeSwitches::beginFrame;
    }
    ResultCode EndFrame() override
    {
        FakeCalls::Add("engine.EndFrame");
        return RESULT_OK;
    }
};

// An optional module named by its kind ("audio", "network").
class FakeModule : public CWorldModule
{
public:
    // Takes the address of a switch, not its value, so the answer is looked up when Load runs and
    // not when the module is made. The switch has to outlive the module, which a static does.
    FakeModule(const std::string& name, const ResultCode* loadResult)
        : m_name(name), m_pLoadResult(loadResult)
    {
        FakeCalls::Add(m_name + ".Create");
    }
    ~FakeModule() override { FakeCalls::Add(m_name + ".Destroy"); }

    ResultCode Load(HWND) override
    {
        FakeCalls::Add(m_name + ".Load");
        return *m_pLoadResult;
    }
    ResultCode Release() override
    {
        FakeCalls::Add(m_name + ".Release");
        return RESULT_OK;
    }

private:
    std::string m_name;
    const ResultCode* m_pLoadResult;
};

// The factories return the common base type that registration expects and give the new object
// away. DestroyModule is registered beside them to take it back.
inline CBaseObject* CreateFakeEngine(CWorldPrivate* p)
{
    return new FakeEngine(p);
}
inline CBaseObject* CreateFakeAudio(CWorldPrivate*)
{
    return new FakeModule("audio", &FakeSwitches::audioLoad);
}
inline CBaseObject* CreateFakeNetwork(CWorldPrivate*)
{
    return new FakeModule("network", &FakeSwitches::networkLoad);
}
// Takes the place of a factory to play one that cannot make its module.
inline CBaseObject* CreateNothing(CWorldPrivate*)
{
    return nullptr;
}

// A game world that records its pointer callbacks.
class FakeGameWorld : public CManagedWorld
{
public:
    void PreLoad(uint32_t) override {}
    ResultCode LoadOptions(const WCHAR*, const WCHAR*) override { return RESULT_FAIL; }
    ResultCode SaveOptions() override { return RESULT_OK; }
    ResultCode OnPointerDown(float x, float y, uint32_t pointer) override
    {
        return Pointer("down", x, y, pointer);
    }
    ResultCode OnPointerMove(float x, float y, uint32_t pointer) override
    {
        return Pointer("move", x, y, pointer);
    }
    ResultCode OnPointerCancel(float x, float y, uint32_t pointer) override
    {
        return Pointer("cancel", x, y, pointer);
    }
    ResultCode OnPointerUp(float x, float y, uint32_t pointer) override
    {
        return Pointer("up", x, y, pointer);
    }
    ResultCode OnPinch(float) override { return RESULT_OK; }
    ResultCode OnZoom(float step) override
    {
        m_zoomSteps.push_back(step);
        return RESULT_OK;
    }
    // Runs the real update first, then notes the timer factor as it stands during the update. The
    // base result is dropped: m_nUpdateResult alone decides whether this update fails.
    ResultCode Update() override
    {
        CManagedWorld::Update();
        m_dTimerFactorSeen = m_pPrivate->m_dTimerFactor;
        return m_nUpdateResult;
    }

    std::vector<std::string> m_pointer;
    std::vector<float> m_zoomSteps;
    double m_dTimerFactorSeen = 0.0;
    ResultCode m_nUpdateResult = RESULT_OK;

private:
    // Coordinates are cut to whole numbers, so a down at (10.7, 20.0) with pointer 1 is stored as
    // "down 10 20 1".
    ResultCode Pointer(const char* kind, float x, float y, uint32_t pointer)
    {
        m_pointer.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(x)) + " " +
                            std::to_string(static_cast<int>(y)) + " " + std::to_string(pointer));
        return RESULT_OK;
    }
};

// A game world over the given engine text, with the fake 3D module as renderer 2 and, when asked, the
// fake audio (id 2) and network (id 1) modules.
class WorldTest : public testing::Test
{
public:
    CWorldPrivate* Private() { return m_pWorld->m_pPrivate; }

protected:
    // A derived fixture has to call this before it makes a world; otherwise calls and switches of
    // the previous test are still in place.
    void SetUp() override
    {
        FakeCalls::calls.clear();
        FakeCalls::logLines.clear();
        FakeSwitches::Reset();
        SetLogObserver(FakeCalls::ObserveLog);
    }
    // Unload gives the modules back while the world still exists, and the observer goes last so
    // that lines logged during unloading are still checked. A test may have dropped its world
    // already, hence the null check.
    void TearDown() override
    {
        if (m_pWorld)
            m_pWorld->Unload();
        m_pWorld.reset();
        SetLogObserver(nullptr);
    }

    // Brings a world to the point where Load can succeed: parameters, modules, then the platform
    // choice. That choice comes last because it fails when no 3D module is registered. A failing
    // ASSERT leaves only this function, so the calling test runs on.
    void MakeWorld(const std::string& engineText, bool audio = false, bool network = false)
    {
        m_engineText = engineText;
        // The reader gets a pointer and a length, so it is given the fixture's own copy of the
        // text; the caller's string may be a temporary.
        m_pEngineReader.reset(
            new CParamMemory(m_engineText.data(), static_cast<uint32_t>(m_engineText.size()), 0));
        m_pGameReader.reset(new CParamMemory(m_gameText.data(), static_cast<uint32_t>(m_gameText.size()), 0));
        m_pWorld.reset(new FakeGameWorld());
        ASSERT_EQ(m_pWorld->SetParameters(m_pEngineReader.get(), m_pGameReader.get(), nullptr, nullptr, 0,
                                          nullptr, u"test.log"),
                  RESULT_OK);
        ASSERT_EQ(
            RegisterModule(m_pWorld.get(), MODULE_3D, &RendererTable[2], CreateFakeEngine, DestroyModule),
            RESULT_OK);
        if (audio)
        {
            ASSERT_EQ(
                RegisterModule(m_pWorld.get(), MODULE_AUDIO, &AudioTable[2], CreateFakeAudio, DestroyModule),
                RESULT_OK);
        }
        if (network)
        {
            ASSERT_EQ(RegisterModule(m_pWorld.get(), MODULE_NETWORK, &NetworkTable[1], CreateFakeNetwork,
                                     DestroyModule),
                      RESULT_OK);
        }
        ASSERT_EQ(ValidPlatform(2, 2, 0, 1, m_pWorld->m_pPrivate), RESULT_OK);
    }

    // The base world's Load with a 1024 x 768 window and no virtual size.
    ResultCode LoadBaseWorld()
    {
        // Naming CWorld goes past any override of Load, so only the base steps run.
        return m_pWorld->CWorld::Load(nullptr, 1024, 768, 32, 0, 0, 1, 1, u"Data\\", WORLD_NO_VIRTUAL_SIZE,
                                      WORLD_NO_VIRTUAL_SIZE);
    }

    bool Logged(const std::u16string& line) const
    {
        for (const std::u16string& l : FakeCalls::logLines)
            if (l == line)
                return true;
        return false;
    }

    // Members are destroyed in reverse order: the world goes before its readers, and the readers
    // before the text they were given.
    std::string m_engineText;
    std::string m_gameText;
    std::unique_ptr<CParamMemory> m_pEngineReader;
    std::unique_ptr<CParamMemory> m_pGameReader;
    std::unique_ptr<FakeGameWorld> m_pWorld;
};
