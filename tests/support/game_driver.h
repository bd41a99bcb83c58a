#pragma once
// The whole program in-process for scripted runs: RunApplication on its own thread with the sample data
// in a fresh working folder, the Direct3D renderer on the offscreen context, a fixed timer factor, and
// input injected as window messages. The script (the caller) and the program take turns: while the
// script runs, the program waits after a frame, so the script may read the world and queue input.
#include "game/world/game_state.h"
#include "platform/win32/win32_types.h"
#include "tests/support/contact_sheet.h"
#include "tests/support/temp_dir.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class CHiddenObjectsWorld;
class CManagedObject3D;
class CWorld;

// The built-in game settings with each key's value replaced, for CGameDriver::m_szGameSettings; throws
// std::runtime_error when a key is not in the text.
std::string GameSettingsWith(const std::vector<std::pair<std::string, std::string>>& values);

// The level of the world with the most parts (null without levels).
CManagedObject3D* BiggestScene(CHiddenObjectsWorld* world);

class CGameDriver
{
public:
    // timerFactor: the length of every frame in 1/30 s.
    explicit CGameDriver(double timerFactor = 1.0);
    // Quits a program still running.
    ~CGameDriver();
    CGameDriver(const CGameDriver&) = delete;
    CGameDriver& operator=(const CGameDriver&) = delete;

    // Starts the program and runs its first frame; false when it ended before one.
    bool Start();
    // Runs n frames; false when the program ended first.
    bool RunFrames(int n);
    // Frames until the state is reached (at most limit); false when it was not.
    bool RunUntil(GameState state, int limit);
    // Whether the current level has a message queued to show.
    bool LevelMessageQueued();
    // Frames until the main menu shows (at most limit), each logo ended by a click as a player would;
    // false when the menu did not come.
    bool RunToMainMenu(int limit = 400);
    // Frames until the level plays and stays in play (at most limit), its intro, messages and tutorial
    // pages read to the end with the Return key as a player would; false when play did not come.
    bool RunToPlaying(int limit);
    // From the main menu: the level started in normal play, then frames until it plays (at most limit)
    // and its fades are over; false when play did not come.
    bool PlayLevel(int32_t level, int limit = 400);
    // Presses Return when the game shows an intro, a message, the objective or a tutorial page, as a
    // player reads on; true when it did.
    bool ReadOn();
    // Frames until the state is reached (at most limit), the messages on the way read as a player reads
    // them; false when it was not.
    bool ReadOnUntil(GameState state, int limit);
    // Frames until no cross-fade runs (at most limit); false when one still runs.
    bool RunUntilFaded(int limit);
    // A press and a release at the window point (virtual units at the default window size).
    void Click(float x, float y);
    void Press(float x, float y);
    void Release(float x, float y);
    // The pointer moved to the window point, with the left button held (a drag) or not.
    void Move(float x, float y, bool held);
    // Notches of the mouse wheel with the pointer at the window point: positive away from the player.
    void Wheel(int notches, float x, float y);
    // A key pressed and released, or only pressed or released (a key held over frames).
    void Key(WPARAM virtualKey);
    void KeyDown(WPARAM virtualKey);
    void KeyUp(WPARAM virtualKey);
    // The window's keyboard focus, as a player switching windows.
    void SetFocused(bool focused);
    // Runs the work on the program's thread between two frames.
    void Do(const std::function<void(CHiddenObjectsWorld*)>& work);
    // The last frame drawn, top row first, 3 bytes a pixel; no rows when it cannot be read.
    struct Frame
    {
        int width = 0;
        int height = 0;
        std::vector<std::string> rows;

        // The pixel's red, green and blue; none outside the rows read.
        std::optional<std::array<uint8_t, 3>> At(int x, int y) const
        {
            if (x < 0 || y < 0 || static_cast<size_t>(y) >= rows.size() ||
                3 * static_cast<size_t>(x) + 2 >= rows[static_cast<size_t>(y)].size())
                return std::nullopt;
            const char* pixel = rows[static_cast<size_t>(y)].data() + 3 * static_cast<size_t>(x);
            return std::array<uint8_t, 3>{static_cast<uint8_t>(pixel[0]), static_cast<uint8_t>(pixel[1]),
                                          static_cast<uint8_t>(pixel[2])};
        }
    };
    Frame ReadFrame();
    // Writes the last frame drawn as a PNG file; false when it cannot be read or written. A small copy of
    // each saved frame is kept for the contact sheet.
    bool SaveFrame(const std::string& path);
    // Writes the small copies of every frame saved so far side by side, in rows of the given count.
    bool SaveContactSheet(const std::string& path, int columns = 4) const;
    // The same, one sheet per language and level of the frames saved so far: the prefix followed by
    // "en" or "fr" and "_level<n>.png" (or "_menus.png" outside a level); the number of sheets written.
    int SaveLevelSheets(const std::string& prefix, int columns = 4) const;
    // Asks the game to quit and runs it to its end; the program's exit code (-1 after a failure).
    int Quit();

    GameState State() const;
    int32_t Level() const;
    CHiddenObjectsWorld* World() const { return m_pWorld; }
    HWND Window() const { return m_hWindow; }
    bool Running() const { return m_bStarted && !m_bEnded; }
    int Frames() const { return m_nFrames; }
    // The working folder with its copy of the data folder, for a test to change before Start.
    const std::string& Folder() const { return m_dir.Path(); }
    // Copies the save folder to `to` (after Quit), and a kept copy back in before Start, over what is there.
    void KeepSaves(const std::string& to) const;
    void UseSaves(const std::string& from);
    // Writes the data folder's start flags file (before Start): the marker, then each flag, 1 on and 0 off.
    void SetStartFlags(bool developer, bool onlineScores, bool webLinks, bool charsetFont);
    // The texts of the message boxes the program showed.
    const std::vector<std::u16string>& Boxes() const;

    // The program runs through the OpenGL renderer, chosen in the start dialog, in place of Direct3D
    // (before Start).
    bool m_bOpenGL = false;
    // The settings texts in place of the built-in ones (before Start); empty keeps the built-in text.
    std::string m_szEngineSettings = "[WORLD]\r\nFULLSCREEN = 0\r\n";
    std::string m_szGameSettings;
    // The per-user save folder ($XDG_DATA_HOME, before Start), so that runs share their saves; empty: a
    // fresh one in the working folder.
    std::string m_szSaveFolder;

private:
    static void OnFrame(CWorld* world, HWND window);
    void AfterFrame(CWorld* world, HWND window);
    void RunProgram();
    void KeyEvent(WPARAM virtualKey, bool down);
    // Lets the program run until it waits again or ends.
    bool Resume(int frames);

    TempDir m_dir;
    std::string m_szOldFolder;
    std::string m_szOldDataHome;
    double m_dTimerFactor;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_turn;
    int m_nFramesToRun = 0;
    std::function<void()> m_task;
    bool m_bStarted = false;
    bool m_bEnded = false;
    int m_nExitCode = -1;
    int m_nFrames = 0;
    CHiddenObjectsWorld* m_pWorld = nullptr;
    HWND m_hWindow = nullptr;

    struct Thumbnail
    {
        SheetPicture picture;
        // The level and the language shown when the frame was saved.
        int32_t level = -1;
        uint32_t language = 0;
    };
    std::vector<Thumbnail> m_thumbnails;
};
