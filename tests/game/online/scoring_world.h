#pragma once
// A game world with the operating system's network module and a loaded score client whose answers
// move a stand-in for the menus. The stand-in runs the menus' online steps frame by frame.
#include "game/online/web_scoring.h"
#include "game/online/web_scoring_pages.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/save_world.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class CFakeMenus : public CScorePages
{
public:
    void SetOnlineStep(uint32_t step) override { m_nStep = step; }
    void SetPage(uint32_t page) override { m_aPages.push_back(page); }
    // Queues the unsent records, then the sending page and step 4.
    void SubmitScores() override;

    // The account page's last entry.
    void StartAccount();
    // One menu frame of the online steps.
    void Frame();
    // Frames until the step is idle again (at most a few).
    void RunSteps();
    uint32_t Page() const { return m_aPages.empty() ? 0 : m_aPages.back(); }

    CWebScoring* m_pClient = nullptr;
    uint32_t m_nStep = ONLINE_STEP_IDLE;
    uint32_t m_nSubmits = 0;
    std::vector<uint32_t> m_aPages;
};

// The world of the save tests (application "Pinewood", its own save folder) with three levels.
class ScoringWorldTest : public SaveWorldTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Marks the record finished and unsent with one level time per level.
    void Finish(uint32_t mode, uint32_t slot, const std::vector<PlayTime>& times);
    ProfileData& Record(uint32_t mode, uint32_t slot);
    void SetServer(const std::u16string& url);
    void SetKey(const char16_t* key);
    void SetAccount(const char16_t* login, const char16_t* password, const char16_t* email);

    LogCapture m_log;
    CWebScoring* m_pClient = nullptr;
    CFakeMenus m_menus;
    std::vector<std::vector<PlayTime>> m_levelTimes;
};

// 3600 x hours + 60 x minutes + ticks, as a level time.
PlayTime LevelTime(uint8_t hours, uint8_t minutes, float ticks);
