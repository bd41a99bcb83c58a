// The brightness manager on a real window of the offscreen driver, made through the world's maker and
// reached by the focus messages as the game reaches it. The offscreen display has no gamma of its own,
// so a recording device stands behind the gamma layer: each SDL window shows the desktop's ramp until
// something sets another.
#include "core/world_records.h"
#include "platform/win32/gamma.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/windows.h"
#include "present/brightness_manager.h"
#include "present/screen_managers.h"
#include "tests/support/stub_game_world.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The three channels lie one after another, 256 entries each, so entry e of channel c is at c *
// 256 + e.
typedef std::array<uint16_t, GAMMA_RAMP_WORDS> Ramp;

Ramp DesktopRamp()
{
    Ramp ramp{};
    // A little darker than the identity: the last entry is 255 * 250 = 63750, not 65535. A ramp
    // reset to the identity would therefore not pass for the desktop's.
    for (uint32_t i = 0; i < GAMMA_RAMP_WORDS; ++i)
        ramp[i] = static_cast<uint16_t>((i % 256) * 250);
    return ramp;
}

// Takes the expected ramp from the manager's own formula, so tests that use it check when and
// where a ramp is set. The numbers themselves are checked in LinearRampsOfTheChosenBrightness.
Ramp BrightnessRamp(uint16_t brightness)
{
    uint16_t ramp[3][GAMMA_RAMP_ENTRIES];
    CBrightnessManager::BuildRamp(brightness, ramp);
    Ramp out{};
    std::memcpy(out.data(), ramp, sizeof(ramp));
    return out;
}

// What the device shows on each window (by SDL id), and whether it reports ramps at all.
struct RecordingGamma
{
    // Holds only windows whose ramp has been set at least once; Shown answers the desktop's ramp
    // for the others.
    std::map<uint32_t, Ramp> m_mapShown;
    bool m_bReports = true;
    // Counts every set, including one that writes the ramp already shown, so a test can prove that
    // the device was not touched.
    int m_nSets = 0;

    Ramp Shown(SDL_Window* window) const
    {
        const auto found = m_mapShown.find(SDL_GetWindowID(window));
        return found != m_mapShown.end() ? found->second : DesktopRamp();
    }
};

// The device's functions get no context argument, so they reach the fixture's recorder through
// this pointer. They use it unchecked: it has to be set for as long as RECORDING_DEVICE is in
// place.
RecordingGamma* g_pGamma = nullptr;

bool RecordingGet(SDL_Window* window, uint16_t* ramp)
{
    if (!g_pGamma->m_bReports)
        return false;
    const Ramp shown = g_pGamma->Shown(window);
    std::memcpy(ramp, shown.data(), sizeof(Ramp));
    return true;
}

bool RecordingSet(SDL_Window* window, const uint16_t* ramp)
{
    // The first set for a window creates its entry.
    Ramp& shown = g_pGamma->m_mapShown[SDL_GetWindowID(window)];
    std::memcpy(shown.data(), ramp, sizeof(Ramp));
    ++g_pGamma->m_nSets;
    return true;
}

const GammaDevice RECORDING_DEVICE = {RecordingGet, RecordingSet};

CManagedWorld* g_pWorld = nullptr;

// The world's message handling, as the main window hands messages on.
LRESULT CALLBACK WorldWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null while no world should listen, such as during teardown, when the window still receives
    // messages.
    if (g_pWorld != nullptr)
    {
        MessageRecord record = {window, message, wParam, lParam, {0, 0, 0}};
        g_pWorld->OnMessage(&record);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeWindow()
{
    // A class name can be registered only once in a process, while each test makes a window of its
    // own.
    static bool registered = false;
    if (!registered)
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = WorldWindowProc;
        windowClass.lpszClassName = u"BrightnessTest";
        RegisterClassW(&windowClass);
        registered = true;
    }
    return CreateWindowExW(0, u"BrightnessTest", u"brightness", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr,
                           nullptr, nullptr, nullptr);
}

// Sends a window event the whole way round: it goes into the SDL queue, and the loop then empties
// the message queue. The loop dispatches nothing itself, so the focus messages reach
// WorldWindowProc from within PeekMessageW, before this function returns.
void PushWindowEvent(HWND window, uint8_t kind)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(SdlWindowFromHandle(window));
    event.window.event = kind;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
    }
}

// Each test starts with the recording device in place, a focused window and a world without a
// brightness manager. The test loads the manager itself, so it can first change the platform or
// the device.
class BrightnessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before the device is set, as the device's functions follow this pointer.
        g_pGamma = &m_Gamma;
        SetGammaDevice(&RECORDING_DEVICE);
        m_pWorld = std::make_unique<CStubGameWorld>();
        m_pWorld->m_nPlatform = 0;
        m_pWorld->m_pPrivate->m_pWorld = m_pWorld.get();
        RegisterScreenManagers(m_pWorld.get());
        // Set before the window is made, so the world hears the window's messages from the first
        // one on.
        g_pWorld = m_pWorld.get();
        m_hWnd = MakeWindow();
        ASSERT_NE(m_hWnd, nullptr);
        m_pSdl = SdlWindowFromHandle(m_hWnd);
        ASSERT_NE(m_pSdl, nullptr);
        PushWindowEvent(m_hWnd, SDL_WINDOWEVENT_FOCUS_GAINED);
    }
    void TearDown() override
    {
        // Cleared first, so that no message reaches a world that is being destroyed.
        g_pWorld = nullptr;
        // The world goes before the window, because its managers put the ramp back on that window.
        m_pWorld.reset();
        if (m_hWnd != nullptr)
            DestroyWindow(m_hWnd);
        // The device stays until the window is gone, since destroying the window can set a ramp.
        // Only then may the recorder's pointer be cleared.
        SetGammaDevice(nullptr);
        g_pGamma = nullptr;
    }

    // Read from the world at each call, so it follows a new load; it may be used only while the
    // world exists.
    CBrightnessManager* Manager() { return m_pWorld->m_pBrightnessManager; }
    Ramp Shown() const { return m_Gamma.Shown(m_pSdl); }

    RecordingGamma m_Gamma;
    std::unique_ptr<CStubGameWorld> m_pWorld;
    HWND m_hWnd = nullptr;
    SDL_Window* m_pSdl = nullptr;
};

TEST_F(BrightnessTest, LinearRampsOfTheChosenBrightness)
{
    ASSERT_EQ(m_pWorld->LoadBrightnessManager(), RESULT_OK);
    EXPECT_EQ(Manager()->m_nBrightness, BRIGHTNESS_DEFAULT);
    EXPECT_EQ(Manager()->m_bSaved, 1);
    // Each entry is its index times (128 + brightness), kept to 65535. Brightness 127 gives 255 *
    // 255 = 65025. Brightness 255 gives 171 * 383 = 65493, while 172 * 383 = 65876 is cut to
    // 65535. The rows share one manager, so their order counts: the last one reapplies the 255
    // stored before it, and 100 * 383 = 38300.
    const struct
    {
        uint16_t m_nValue;
        uint16_t m_nStored;
        uint32_t m_nEntry;
        uint16_t m_nShown;
    } CASES[] = {
        {127, 127, 255, 65025}, // slightly below the identity
        {255, 255, 171, 65493},
        {255, 255, 172, 65535},
        {0, 0, 255, 32640},     // half brightness
        {300, 255, 255, 65535}, // kept to 255
        {BRIGHTNESS_REAPPLY, 255, 100, 38300},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.m_nValue);
        EXPECT_EQ(Manager()->SetBrightness(c.m_nValue), RESULT_OK);
        EXPECT_EQ(Manager()->m_nBrightness, c.m_nStored);
        const Ramp shown = Shown();
        for (uint32_t channel = 0; channel < 3; ++channel)
            EXPECT_EQ(shown[channel * 256 + c.m_nEntry], c.m_nShown) << channel;
    }
}

TEST_F(BrightnessTest, FocusLossReleaseAndTheWorldsEndGiveTheDesktopItsRamp)
{
    ASSERT_EQ(m_pWorld->LoadBrightnessManager(), RESULT_OK);
    ASSERT_EQ(Manager()->SetBrightness(200), RESULT_OK);
    EXPECT_EQ(Shown(), BrightnessRamp(200));

    PushWindowEvent(m_hWnd, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Shown(), DesktopRamp());
    PushWindowEvent(m_hWnd, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Shown(), BrightnessRamp(200)) << "the focus brings the brightness back";

    EXPECT_EQ(Manager()->Release(), RESULT_OK);
    EXPECT_EQ(Shown(), DesktopRamp());
    // Puts 200 back on the screen after the release; without it the last check would pass even if
    // the world's end restored nothing.
    ASSERT_EQ(Manager()->SetBrightness(BRIGHTNESS_REAPPLY), RESULT_OK);
    m_pWorld.reset();
    g_pWorld = nullptr;
    EXPECT_EQ(Shown(), DesktopRamp()) << "the world releases its managers";
}

TEST_F(BrightnessTest, OtherPlatformsAndUnreadableRampsChangeNothing)
{
    // Set before the load, because the load is what saves the desktop's ramp.
    m_pWorld->m_nPlatform = 13;
    ASSERT_EQ(m_pWorld->LoadBrightnessManager(), RESULT_OK);
    EXPECT_EQ(Manager()->m_bSaved, 0);
    EXPECT_EQ(Manager()->SetBrightness(40), RESULT_FAIL);
    EXPECT_EQ(Manager()->m_nBrightness, 40) << "the value is kept all the same";
    EXPECT_EQ(Manager()->RestoreGammaRamp(), RESULT_FAIL);
    // Counts from the start of the test, so neither the load nor the two refused calls reached the
    // device.
    EXPECT_EQ(m_Gamma.m_nSets, 0);

    // A screen that does not report its ramp would have nothing to come back to: nothing is set.
    m_pWorld->m_nPlatform = 0;
    m_Gamma.m_bReports = false;
    ASSERT_EQ(m_pWorld->LoadBrightnessManager(), RESULT_OK);
    EXPECT_EQ(Manager()->SaveGammaRamp(), RESULT_FAIL);
    EXPECT_EQ(Manager()->SetBrightness(200), RESULT_FAIL);
    EXPECT_EQ(Manager()->RestoreGammaRamp(), RESULT_FAIL);
    EXPECT_EQ(m_Gamma.m_nSets, 0);
}

TEST_F(BrightnessTest, TheSdlDisplayWithoutGammaRefusesTheRamp)
{
    // Takes the recorder away, so the calls go to SDL's own display.
    SetGammaDevice(nullptr);
    ASSERT_EQ(m_pWorld->LoadBrightnessManager(), RESULT_OK);
    // SDL reports the identity for a display without gamma, but takes no ramp.
    EXPECT_EQ(Manager()->m_bSaved, 1);
    // The desktop's ramp of the recorder would give 63750 here; 65535 shows that the saved ramp
    // came from SDL.
    EXPECT_EQ(Manager()->m_aSavedRamp[0][255], 65535);
    EXPECT_EQ(Manager()->SetBrightness(200), RESULT_FAIL);
    EXPECT_EQ(Manager()->RestoreGammaRamp(), RESULT_OK) << "the identity again is no change";
}

// No manager is loaded in this test, so the ramp that comes back at the end is the work of the
// gamma layer alone.
TEST_F(BrightnessTest, TheLayerSetsTheRampBackWhenTheWindowGoes)
{
    const HDC screen = GetDC(nullptr);
    Ramp ramp = BrightnessRamp(10);
    ASSERT_TRUE(SetDeviceGammaRamp(screen, ramp.data()));
    EXPECT_EQ(Shown(), BrightnessRamp(10));
    Ramp read{};
    ASSERT_TRUE(GetDeviceGammaRamp(screen, read.data()));
    EXPECT_EQ(read, BrightnessRamp(10));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

    // The world's own window handling plays no part here.
    g_pWorld = nullptr;
    // Taken now, because the SDL window cannot be asked for its id once it is destroyed.
    const uint32_t id = SDL_GetWindowID(m_pSdl);
    ASSERT_TRUE(DestroyWindow(m_hWnd));
    // Keeps TearDown from destroying the window a second time.
    m_hWnd = nullptr;
    // Looks in the map directly, as Shown would need the destroyed window. A missing entry would
    // be made with zeros here and fail the comparison.
    EXPECT_EQ(m_Gamma.m_mapShown[id], DesktopRamp());

    const HDC none = GetDC(nullptr);
    EXPECT_FALSE(SetDeviceGammaRamp(none, ramp.data())) << "no window: no screen to take it";
    EXPECT_FALSE(GetDeviceGammaRamp(none, read.data()));
    ReleaseDC(nullptr, none);
}

// What a child process saw: the ramp its window showed when it had ended.
struct SharedRamp
{
    Ramp m_Shown;
};
SharedRamp* g_pShared = nullptr;

// Ignores the window, as the child sets a ramp on one window only.
bool SharedSet(SDL_Window*, const uint16_t* ramp)
{
    std::memcpy(g_pShared->m_Shown.data(), ramp, sizeof(Ramp));
    return true;
}

// Reports the desktop's ramp whatever was set, which is what the child's manager saves before it
// sets its own.
bool SharedGet(SDL_Window*, uint16_t* ramp)
{
    const Ramp desktop = DesktopRamp();
    std::memcpy(ramp, desktop.data(), sizeof(Ramp));
    return true;
}

TEST_F(BrightnessTest, AProcessThatEndsWithoutUnloadingLeavesNoRampBehind)
{
    // Shared memory is needed because ordinary memory is copied at the fork, and the parent would
    // never see what the child wrote.
    void* page = mmap(nullptr, sizeof(SharedRamp), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    // Starts as zeros, so a child that set nothing at all would not pass for one that restored the
    // desktop's ramp.
    g_pShared = new (page) SharedRamp{};
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        static const GammaDevice shared = {SharedGet, SharedSet};
        SetGammaDevice(&shared);
        ASSERT_EQ(m_pWorld->LoadBrightnessManager(), RESULT_OK);
        Manager()->SetBrightness(255);
        // std::exit runs the exit handlers but does not unwind the stack, so neither TearDown nor
        // the world's destructor runs in the child. The code is 0 if the ramp of 255 was in place
        // just before, and 3 if not.
        std::exit(g_pShared->m_Shown == BrightnessRamp(255) ? 0 : 3);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // With WNOHANG the call answers 0 while the child still runs, so the loop polls every 10
    // milliseconds and a child that hangs cannot hold up the tests for more than about 20 seconds.
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(child, SIGKILL);
            // Waits for the killed child, so no zombie is left. Its status then tells of a signal
            // and not of an exit, and the check below fails.
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the ramp was set before the end";
    // Read only after the child has ended, so this is the last ramp it set, written during its
    // exit.
    EXPECT_EQ(g_pShared->m_Shown, DesktopRamp());
    munmap(page, sizeof(SharedRamp));
    g_pShared = nullptr;
}
} // namespace
