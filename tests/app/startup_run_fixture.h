#pragma once
// A whole run of the program in-process: a working folder with the sample archives, the recording 3D
// engine registered under the start's renderer id, and the log lines and message boxes of the run.
#include "app/startup.h"
#include "core/module_entry.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ShownBox
{
    std::u16string m_szCaption;
    std::u16string m_szText;
    UINT m_nType;
};

struct LoggedLine
{
    uint8_t m_bEnabled;
    std::u16string m_szLine;
};

class StartupRunTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // RunApplication with the recording renderer, the audio and the network modules (unless replaced).
    int Run();
    std::vector<std::u16string> Lines() const;
    bool Logged(const std::u16string& line) const;

    TempDir m_dir;
    std::string m_oldFolder;
    std::vector<ModuleRegistration> m_registrations;
    std::string m_engineSettings;
    std::string m_gameSettings;
    FrameObserver m_observer = nullptr;
};

// Filled by the run.
extern std::vector<ShownBox> g_boxes;
extern std::vector<LoggedLine> g_lines;
extern int g_frames;
extern size_t g_beginFrames;
// Frames after which the default observer posts WM_CLOSE.
extern int g_closeAfter;

ResultCode RegisterRecordingRenderer(CWorld* world);
// Counts frames and posts WM_CLOSE to the window after g_closeAfter of them.
void CloseAfterFrames(CWorld* world, HWND window);
