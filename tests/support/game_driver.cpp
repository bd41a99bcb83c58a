/*
 * Runs the whole program on a second thread and lets a test step it frame by frame. After each
 * frame the program calls the observer, which parks its thread until the test hands it more frames
 * through Resume or a piece of work through Do. m_mutex guards the shared state and m_turn wakes
 * whichever side is waiting. Time comes from a clock that moves a fixed amount per frame, so a run
 * does not depend on the machine's speed. The clock, the recorded boxes and the current driver are
 * globals, so one driver can run at a time; Start comes first and Quit ends the run.
 */
#include "tests/support/game_driver.h"

#include "app/select_platform.h"
#include "app/startup.h"
#include "core/clock_source.h"
#include "core/module_registry.h"
#include "core/world.h"
#include "game/levels/level.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/dialog.h"
#include "platform/win32/key_map.h"
#include "platform/win32/message_box.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/windows.h"
#include "present/strings_manager.h"
#include "tests/support/contact_sheet.h"
#include "tools/file_writers/image_writers.h"
#include "tools/file_writers/pak_writer.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

std::string GameSettingsWith(const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string text;
    if (!ReadFileBytes(std::string(TEST_SOURCE_DIR) + "/app/settings/game_settings.ini", text))
        throw std::runtime_error("no game settings");
    for (const auto& [key, value] : values)
    {
        // A key is found by the line break before it and the tab after it, so a longer key with
        // the same ending does not match, nor does a key on the very first line. The new text has
        // a space after the key, so naming the same key twice throws the second time, unless the
        // file has another such line.
        const size_t at = text.find("\n" + key + "\t");
        if (at == std::string::npos)
            throw std::runtime_error("no key " + key);
        const size_t end = text.find("\r\n", at + 1);
        text.replace(at + 1, end - at - 1, key + " = " + value);
    }
    return text;
}

CManagedObject3D* BiggestScene(CHiddenObjectsWorld* world)
{
    CManagedObject3D* biggest = nullptr;
    // The first of several equally big scenes wins, and a world without levels gives null.
    for (uint32_t i = 0; i < world->m_nLevelCount; ++i)
        if (biggest == nullptr || world->m_ppLevels[i]->m_nPartCount > biggest->m_nPartCount)
            biggest = world->m_ppLevels[i];
    return biggest;
}

namespace
{
// The program's clock: it moves only between frames, by the driver's frame length.
constexpr int64_t CLOCK_FREQUENCY = 30000;
// 30000 / 30 gives 1000 counts, a thirtieth of a second, for each frame at a timer factor of 1.
constexpr double COUNTS_PER_FRAME = CLOCK_FREQUENCY / 30.0;
std::atomic<int64_t> g_clock{1};

bool ReadCounter(int64_t* counter)
{
    *counter = g_clock.load();
    return true;
}

bool ReadFrequency(int64_t* frequency)
{
    *frequency = CLOCK_FREQUENCY;
    return true;
}

uint32_t ReadTicks()
{
    // The same clock in milliseconds, rounded down: 1000 counts are 33 ms and 3000 counts are 100
    // ms.
    return static_cast<uint32_t>(g_clock.load() * 1000 / CLOCK_FREQUENCY);
}

const ClockSource kDriverClock = {ReadCounter, ReadFrequency, ReadTicks};

// The frame observer is a plain function without a context argument, so it finds its driver
// through this pointer.
CGameDriver* g_pDriver = nullptr;
std::vector<std::u16string> g_boxes;

// Keeps the text of a message box for the test to look at through Boxes; a null text is kept as an
// empty string.
void RecordBox(LPCWSTR, LPCWSTR text, UINT)
{
    g_boxes.push_back(text != nullptr ? text : u"");
}

// A quit request left by an earlier failed run would end the next one at once.
void DrainQueue()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
    }
}

// Every side of a contact sheet's picture is this part of the frame's.
constexpr int THUMBNAIL_SCALE = 4;

// The start dialog's renderer list holds Direct3D first, then OpenGL.
constexpr WPARAM OPENGL_RENDERER_ITEM = 1;

void ChooseOpenGL(HWND dialog)
{
    // The renderer has to be selected before the click, since the click launches with whatever is
    // selected then.
    SendDlgItemMessageW(dialog, IDC_PLATFORM_RENDERER, CB_SETCURSEL, OPENGL_RENDERER_ITEM, 0);
    SendDlgItemMessageW(dialog, IDC_PLATFORM_LAUNCH, BM_CLICK, 0, 0);
}

// The engine settings with the start dialog asked for.
std::string AskingOnStart(const std::string& settings)
{
    const std::string section = "[WORLD]\r\n";
    const std::string ask = "ASK_ME_ON_START = 1\r\n";
    // The new line goes directly under the section's heading, so it belongs to that section
    // whatever follows. Without such a section, one is put in front of the settings, which also
    // covers empty settings.
    const size_t at = settings.find(section);
    if (at == std::string::npos)
        return section + ask + settings;
    return std::string(settings).insert(at + section.size(), ask);
}

// Where a click ends a logo: the middle of the default window.
constexpr float CLICK_X = 512.0f;
constexpr float CLICK_Y = 384.0f;

LPARAM PointParam(float x, float y)
{
    // Fractions are cut off, and x goes into the low word and y into the high one: (512, 384)
    // becomes 0x01800200.
    return MAKELPARAM(static_cast<int>(x), static_cast<int>(y));
}
} // namespace

// Each driver works on its own copy of the game data, so a run that changes files leaves the build
// folder as it was. The current folder is remembered here because Start changes it for the whole
// process.
CGameDriver::CGameDriver(double timerFactor) : m_dTimerFactor(timerFactor)
{
    namespace fs = std::filesystem;
    fs::copy(fs::path(TEST_BINARY_DIR) / "game" / "Data_full_Win32",
             fs::path(m_dir.Path()) / "Data_full_Win32", fs::copy_options::recursive);
    m_szOldFolder = fs::current_path().string();
}

CGameDriver::~CGameDriver()
{
    if (Running())
        Quit();
    // A program that ended by itself skips Quit, but its thread still has to be joined: destroying
    // a joinable std::thread terminates the process.
    if (m_thread.joinable())
        m_thread.join();
    std::filesystem::current_path(m_szOldFolder);
}

void CGameDriver::KeepSaves(const std::string& to) const
{
    std::filesystem::copy(Folder() + "/save", to, std::filesystem::copy_options::recursive);
}

void CGameDriver::UseSaves(const std::string& from)
{
    // Files already present are replaced. KeepSaves has no such option, so it throws when a file
    // of the same name is at its target.
    std::filesystem::copy(from, Folder() + "/save",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

const std::vector<std::u16string>& CGameDriver::Boxes() const
{
    return g_boxes;
}

void CGameDriver::OnFrame(CWorld* world, HWND window)
{
    if (g_pDriver != nullptr)
        g_pDriver->AfterFrame(world, window);
}

void CGameDriver::AfterFrame(CWorld* world, HWND window)
{
    // Runs on the program's thread at the end of a frame. The clock moves here alone during a run,
    // so each reading within one frame is the same. A factor of 0.5 moves it by 500 counts.
    g_clock += static_cast<int64_t>(COUNTS_PER_FRAME * m_dTimerFactor);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_pWorld = static_cast<CHiddenObjectsWorld*>(world);
    m_hWindow = window;
    ++m_nFrames;
    // Reaching zero is what Start and Resume wait for, and it parks this thread in the loop below.
    if (m_nFramesToRun > 0)
        --m_nFramesToRun;
    m_turn.notify_all();
    while (m_nFramesToRun == 0)
    {
        if (m_task)
        {
            // The work runs on the program's thread while m_mutex is held. It must not call State,
            // Level, Do or anything else of the driver that locks, since the mutex is not
            // recursive and the call would hang. The task is cleared afterwards because Do takes
            // an empty task as the sign that it is done.
            m_task();
            m_task = nullptr;
            m_turn.notify_all();
        }
        else
            m_turn.wait(lock);
    }
    // The frames asked for run also where the loop would rest (no focus, minimised).
    InvalidateRect(window, nullptr, FALSE);
}

void CGameDriver::RunProgram()
{
    const ModuleRegistration registrations[] = {RegisterRendererDX81, RegisterRendererOpenGL,
                                                RegisterAudioDX81, RegisterNetworkOS};
    AppHooks hooks = {};
    hooks.m_pRegistrations = registrations;
    hooks.m_nRegistrationCount = sizeof registrations / sizeof registrations[0];
    // The hooks receive bare pointers into this string, so it has to live until RunApplication
    // returns. Empty settings leave the pointers null.
    const std::string engineSettings = m_bOpenGL ? AskingOnStart(m_szEngineSettings) : m_szEngineSettings;
    SetDialogDriver(m_bOpenGL ? ChooseOpenGL : nullptr);
    if (!engineSettings.empty())
    {
        hooks.m_pEngineSettings = engineSettings.data();
        hooks.m_nEngineSettingsSize = static_cast<uint32_t>(engineSettings.size());
    }
    if (!m_szGameSettings.empty())
    {
        hooks.m_pGameSettings = m_szGameSettings.data();
        hooks.m_nGameSettingsSize = static_cast<uint32_t>(m_szGameSettings.size());
    }
    hooks.m_pfnFrameObserver = OnFrame;
    // A command line skips the look for a running instance.
    std::u16string commandLine = u"driver";
    // Does not return until the program is over; in between, the test gets its turns inside
    // AfterFrame.
    const int code = RunApplication(nullptr, nullptr, commandLine.data(), SW_SHOW, hooks);
    SetDialogDriver(nullptr);
    // SDL keeps its per-thread data (the error text) until the thread gives it back.
    SDL_TLSCleanup();
    // Tells the test's thread that no more frames will come. Without the flag and the wake-up, a
    // Resume or Do that is waiting would never return. The world is gone by now, so the pointer is
    // cleared with it.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nExitCode = code;
    m_bEnded = true;
    m_pWorld = nullptr;
    m_turn.notify_all();
}

bool CGameDriver::Start()
{
    std::filesystem::current_path(m_dir.Path());
    // Every run saves its options and profiles in a folder of its own.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An unset variable is remembered as an empty string, and Quit then removes it again.
    m_szOldDataHome = dataHome != nullptr ? dataHome : "";
    const std::string saveFolder = m_szSaveFolder.empty() ? m_dir.File("save") : m_szSaveFolder;
    std::filesystem::create_directories(saveFolder);
    setenv("XDG_DATA_HOME", saveFolder.c_str(), 1);
    g_boxes.clear();
    DrainQueue();
    SetMessageBoxHook(RecordBox);
    // Every run starts its clock afresh, so that what the program draws from it (seeds) does not depend
    // on the runs before it.
    g_clock = 1;
    SetClockSource(&kDriverClock);
    ResetFocusLossHandled();
    // This pointer and the frame count are set before the thread exists. Set later, the first
    // frames could pass the observer without stopping.
    g_pDriver = this;
    m_bStarted = true;
    m_nFramesToRun = 1;
    m_thread = std::thread([this] { RunProgram(); });
    std::unique_lock<std::mutex> lock(m_mutex);
    // Returns once the first frame is done and the program is parked, or with false when the
    // program ended before it drew one.
    m_turn.wait(lock, [this] { return m_bEnded || m_nFramesToRun == 0; });
    return !m_bEnded;
}

// Lets the program run the given number of frames and blocks until it is parked again. False means
// that the program has ended, even if some of the frames were run.
bool CGameDriver::Resume(int frames)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_bEnded)
        return false;
    m_nFramesToRun = frames;
    m_turn.notify_all();
    m_turn.wait(lock, [this] { return m_bEnded || m_nFramesToRun == 0; });
    return !m_bEnded;
}

bool CGameDriver::RunFrames(int n)
{
    // Zero or less runs nothing and counts as success. A negative number must not reach Resume:
    // the count would never come to zero, so the program would run on unparked and the wait would
    // last until it ended.
    return n <= 0 || Resume(n);
}

bool CGameDriver::RunUntil(GameState state, int limit)
{
    // The state is looked at before each frame, so a state that already holds costs no frame.
    for (int i = 0; i < limit && State() != state; ++i)
        if (!Resume(1))
            return false;
    return State() == state;
}

bool CGameDriver::LevelMessageQueued()
{
    // Stays false when the program has ended, since Do then returns without running the work.
    bool queued = false;
    Do(
        [&queued](CHiddenObjectsWorld* world)
        {
            const CLevel* level = LevelOf(world->CurrentLevel());
            queued = level != nullptr && level->PeekMessageId() != -1;
        });
    return queued;
}

bool CGameDriver::RunToMainMenu(int limit)
{
    for (int i = 0; i < limit && State() != GAME_STATE_MAIN_MENU; ++i)
    {
        const GameState state = State();
        // The comparison needs the logo states to follow one another in the enumeration. The click
        // is posted before the frame that is to handle it.
        if (state >= GAME_STATE_LOGO_1 && state <= GAME_STATE_LOGO_4)
            Click(CLICK_X, CLICK_Y);
        if (!Resume(1))
            return false;
    }
    return State() == GAME_STATE_MAIN_MENU;
}

bool CGameDriver::RunToPlaying(int limit)
{
    // The limit counts passes, not frames: a pass in the playing state runs two frames, so a limit
    // of 10 may take up to 20.
    for (int i = 0; i < limit; ++i)
    {
        const GameState state = State();
        if (state == GAME_STATE_PLAYING)
        {
            // A message or a tutorial may open in the first frames of play, once the cross-fade is over
            // or once the level's parts have faded in, and a level or param requested meanwhile starts
            // then.
            if (!Resume(2))
                return false;
            int32_t next = -1;
            float fade = 0.0f;
            Do(
                [&](CHiddenObjectsWorld* world)
                {
                    next = world->m_nNextLevel;
                    fade = world->GetFadeRatio();
                });
            // Play counts as begun when four things hold after the two frames: the state is still
            // playing, no other level is requested, the fade is over and no message waits in the
            // level. Otherwise the loop goes on and reads whatever page has opened.
            if (State() == GAME_STATE_PLAYING && next == -1 && fade <= 0.0f && !LevelMessageQueued())
                return true;
            continue;
        }
        ReadOn();
        if (!Resume(1))
            return false;
    }
    return false;
}

bool CGameDriver::PlayLevel(int32_t level, int limit)
{
    // Starts as a failure, so a program that has already ended makes the result false.
    ResultCode selected = RESULT_FAIL;
    Do(
        [level, &selected](CHiddenObjectsWorld* world)
        {
            // The play mode is set before the level is selected, in the same piece of work, so
            // that no frame runs between the two.
            world->GameData()->m_nPlayMode = PLAY_MODE_NORMAL;
            selected = world->SelectLevel(level);
        });
    return selected == RESULT_OK && RunToPlaying(limit) && RunUntilFaded(100);
}

void CGameDriver::SetStartFlags(bool developer, bool onlineScores, bool webLinks, bool charsetFont)
{
    // The file is six bytes long and written in binary; each switch becomes a byte of 0 or 1, so
    // the order of this list is the file's layout.
    const char flags[] = {2, developer, onlineScores, webLinks, 0, charsetFont};
    std::ofstream(Folder() + "/Data_full_Win32/prefetch.params", std::ios::binary).write(flags, sizeof flags);
}

bool CGameDriver::ReadOn()
{
    const GameState state = State();
    if (state != GAME_STATE_LEVEL_INTRO && state != GAME_STATE_LEVEL_MESSAGE &&
        state != GAME_STATE_OBJECTIVE && state != GAME_STATE_TUTORIAL)
        return false;
    // The return value says that a key was sent, not that the page has closed; the program needs
    // another frame to act on it.
    Key(VK_RETURN);
    return true;
}

bool CGameDriver::ReadOnUntil(GameState state, int limit)
{
    for (int i = 0; i < limit && State() != state; ++i)
    {
        // A page is read once it has had the time to show.
        if (i % 10 == 5)
            ReadOn();
        if (!Resume(1))
            return false;
    }
    return State() == state;
}

bool CGameDriver::RunUntilFaded(int limit)
{
    float fade = 1.0f;
    for (int i = 0;; ++i)
    {
        Do([&fade](CHiddenObjectsWorld* world) { fade = world->GetFadeRatio(); });
        // The fade is measured once more than frames are run: a limit of 0 just looks, and a limit
        // of 100 runs at most 100 frames. When the program has ended, the last value seen decides.
        if (fade <= 0.0f || i == limit || !Resume(1))
            return fade <= 0.0f;
    }
}

// Runs work on the program's thread between two frames and returns when it is finished, so the
// work may use the world, the window and the OpenGL context as the program's own code does. After
// the program's end it returns without doing anything, so callers preset the results they expect
// from it.
void CGameDriver::Do(const std::function<void(CHiddenObjectsWorld*)>& work)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_bEnded || m_pWorld == nullptr)
        return;
    CHiddenObjectsWorld* world = m_pWorld;
    // The work is captured by reference, which holds because this function does not return before
    // the task has been run or the program has ended.
    m_task = [&work, world] { work(world); };
    m_turn.notify_all();
    m_turn.wait(lock, [this] { return m_bEnded || !m_task; });
}

// The pointer is moved to the place first, as a real mouse would be. The messages are just queued
// here; they take effect in the frames run afterwards.
void CGameDriver::Press(float x, float y)
{
    PostMessageW(m_hWindow, WM_MOUSEMOVE, 0, PointParam(x, y));
    PostMessageW(m_hWindow, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(x, y));
}

void CGameDriver::Release(float x, float y)
{
    PostMessageW(m_hWindow, WM_MOUSEMOVE, MK_LBUTTON, PointParam(x, y));
    PostMessageW(m_hWindow, WM_LBUTTONUP, 0, PointParam(x, y));
}

void CGameDriver::Move(float x, float y, bool held)
{
    PostMessageW(m_hWindow, WM_MOUSEMOVE, held ? MK_LBUTTON : 0, PointParam(x, y));
}

void CGameDriver::Wheel(int notches, float x, float y)
{
    Move(x, y, false);
    // The delta is a signed number in the high word. Going through 16 bits without a sign keeps a
    // negative one from spilling into the upper bits: one notch back is -120, or 0xFF88, which
    // gives 0xFF880000.
    const auto delta = static_cast<uint16_t>(static_cast<int16_t>(notches * WHEEL_DELTA));
    PostMessageW(m_hWindow, WM_MOUSEWHEEL, static_cast<WPARAM>(delta) << 16, PointParam(x, y));
}

void CGameDriver::Click(float x, float y)
{
    Press(x, y);
    Release(x, y);
}

void CGameDriver::KeyEvent(WPARAM virtualKey, bool down)
{
    // The key comes as the window system's event, so that the key state follows it as it follows a
    // player's key. The keyboard has Num Lock on, so that the keypad types its digits.
    Do(
        [this, virtualKey, down](CHiddenObjectsWorld*)
        {
            // Looks for a scancode that the program's own key table turns into the wanted virtual
            // key. The first match is used when several keys share a code, and nothing is sent
            // when none matches.
            for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
            {
                SDL_Keysym keysym = {};
                keysym.scancode = static_cast<SDL_Scancode>(scancode);
                keysym.sym = SDL_GetKeyFromScancode(keysym.scancode);
                keysym.mod = KMOD_NUM;
                CKeyCode code;
                if (!KeyCodeOf(keysym, &code) || code.m_nVirtualKey != static_cast<int>(virtualKey))
                    continue;
                SDL_Event event = {};
                event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.windowID = SDL_GetWindowID(SdlWindowFromHandle(m_hWindow));
                event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
                event.key.keysym = keysym;
                // SDL copies the event into its queue, so the local variable may go out of scope.
                SDL_PushEvent(&event);
                return;
            }
        });
}

void CGameDriver::KeyDown(WPARAM virtualKey)
{
    KeyEvent(virtualKey, true);
}

void CGameDriver::KeyUp(WPARAM virtualKey)
{
    KeyEvent(virtualKey, false);
}

void CGameDriver::Key(WPARAM virtualKey)
{
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void CGameDriver::SetFocused(bool focused)
{
    // The focus belongs to the thread that owns the window, so the change is made on the program's
    // thread.
    Do([this, focused](CHiddenObjectsWorld*) { SetFocus(focused ? m_hWindow : nullptr); });
}

CGameDriver::Frame CGameDriver::ReadFrame()
{
    Frame frame;
    Do(
        [&](CHiddenObjectsWorld* world)
        {
            const CWorldPrivate* p = world->m_pPrivate;
            const int width = p->m_nRealWidth;
            const int height = p->m_nRealHeight;
            std::string rgb(static_cast<size_t>(width) * height * 3, '\0');
            // By default OpenGL pads rows to a multiple of 4 bytes. A width of 1022 needs 3066
            // bytes a row but would be written as 3068, past the end of the buffer and with
            // slanted rows.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
            // The flag may also come from an earlier OpenGL call. Either way the frame keeps no
            // rows, which SaveFrame takes as a failure.
            if (glGetError() != GL_NO_ERROR)
                return;
            frame.width = width;
            frame.height = height;
            // The bottom row comes first from the read.
            for (int y = height - 1; y >= 0; --y)
                frame.rows.push_back(
                    rgb.substr(static_cast<size_t>(y) * width * 3, static_cast<size_t>(width) * 3));
        });
    return frame;
}

bool CGameDriver::SaveFrame(const std::string& path)
{
    const Frame frame = ReadFrame();
    if (frame.rows.empty())
        return false;
    PngFixture png;
    png.width = static_cast<uint32_t>(frame.width);
    png.height = static_cast<uint32_t>(frame.height);
    png.rows = frame.rows;
    const std::string bytes = EncodePng(png);
    Thumbnail small;
    small.picture = ShrinkPicture(frame.width, frame.height, frame.rows, THUMBNAIL_SCALE);
    // Pictures outside a level's states (the title, the menus, the ending) go to the menus' sheet.
    small.level = State() >= GAME_STATE_LEVEL_LOADING ? Level() : -1;
    Do([&small](CHiddenObjectsWorld* world)
       { small.language = world->m_pStringsManager != nullptr ? world->m_pStringsManager->m_nLanguage : 0; });
    // The small copy is kept even when writing the full picture fails below.
    m_thumbnails.push_back(std::move(small));
    return !bytes.empty() && WriteFileBytes(path, bytes);
}

bool CGameDriver::SaveContactSheet(const std::string& path, int columns) const
{
    std::vector<SheetPicture> pictures;
    for (const Thumbnail& small : m_thumbnails)
        pictures.push_back(small.picture);
    return WriteContactSheet(path, pictures, columns);
}

int CGameDriver::SaveLevelSheets(const std::string& prefix, int columns) const
{
    // The map sorts by language and then by level, with the menus' -1 in front. Within a group the
    // pictures stay in the order they were saved.
    std::map<std::pair<uint32_t, int32_t>, std::vector<SheetPicture>> groups;
    for (const Thumbnail& small : m_thumbnails)
        groups[{small.language, small.level}].push_back(small.picture);
    int written = 0;
    for (const auto& [key, pictures] : groups)
    {
        // Language 1 and level 3 give a name ending in "fr_level3.png"; a language above 1 is
        // named by its number, as in "2_menus.png".
        const std::string name = prefix +
                                 (key.first == 0   ? "en"
                                  : key.first == 1 ? "fr"
                                                   : std::to_string(key.first)) +
                                 (key.second < 0 ? "_menus" : "_level" + std::to_string(key.second)) + ".png";
        written += WriteContactSheet(name, pictures, columns) ? 1 : 0;
    }
    return written;
}

int CGameDriver::Quit()
{
    Do([](CHiddenObjectsWorld* world) { world->QuitGame(); });
    // The request takes effect while the program runs, so frames are handed out until Resume
    // reports the end. There is no limit: a program that does not quit keeps this loop going.
    while (Resume(1))
    {
    }
    // The join comes before the clock, the hook and the driver pointer are taken away, because the
    // program's thread uses them up to its end.
    if (m_thread.joinable())
        m_thread.join();
    DrainQueue();
    if (m_szOldDataHome.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", m_szOldDataHome.c_str(), 1);
    SetClockSource(nullptr);
    SetMessageBoxHook(nullptr);
    g_pDriver = nullptr;
    return m_nExitCode;
}

GameState CGameDriver::State() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Locks the mutex, so it is for the test's thread and not for work given to Do. After the
    // program's end it gives GAME_STATE_NONE, so loops waiting for another state do not take the
    // end for success.
    return m_pWorld != nullptr ? m_pWorld->m_nGameState : GAME_STATE_NONE;
}

int32_t CGameDriver::Level() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pWorld != nullptr ? m_pWorld->m_nCurrentLevel : -1;
}
