/*
 * Sets up a world with a network engine and a score client, and moves the client along with a
 * small step machine in place of the real menus. SetUp joins the two in both directions: the
 * client gets the menus as its score pages, and the menus keep the client to send through. Steps 1
 * to 3 lead to the account request and steps 4 to 6 to the scores, one step at most per Frame
 * call.
 */
#include "tests/game/online/scoring_world.h"

#include "core/text.h"
#include "core/world_private.h"
#include "network/network_engine_os.h"

#include <cstdlib>

PlayTime LevelTime(uint8_t hours, uint8_t minutes, float ticks)
{
    return PlayTime{ticks, minutes, hours};
}

void CFakeMenus::SubmitScores()
{
    ++m_nSubmits;
    m_pClient->ResetState();
    m_pClient->QueueScores(255, 255);
    m_nStep = 4;
    SetPage(MENU_PAGE_SENDING_SCORES);
}

void CFakeMenus::StartAccount()
{
    m_nStep = 1;
    SetPage(MENU_PAGE_SENDING_ACCOUNT);
}

void CFakeMenus::Frame()
{
    if (m_nStep == ONLINE_STEP_IDLE)
        return;
    if (m_pClient == nullptr)
    {
        m_nStep = ONLINE_STEP_IDLE;
        SetPage(MENU_PAGE_CONNECTION_ERROR);
        return;
    }
    // A pending request holds the step still, so nothing further is sent until the client is free
    // again.
    if (m_pClient->m_nRequest != SCORE_REQUEST_NONE)
        return;
    switch (m_nStep)
    {
    // Steps 1 and 4 only let a frame pass after the sending page is set; the request itself goes
    // out from step 2 or 5.
    case 1:
    case 4:
        ++m_nStep;
        break;
    case 2:
        // Moved on before the send, so a step that the client sets during the call is not
        // overwritten here.
        m_nStep = 3;
        if (Failed(m_pClient->SendUser()))
        {
            m_nStep = ONLINE_STEP_IDLE;
            SetPage(MENU_PAGE_CONNECTION_ERROR);
        }
        break;
    case 5:
        m_nStep = 6;
        // With nothing queued there is no request to wait for: the account page comes at once and
        // the step stays at 6.
        if (m_pClient->m_listScores.GetFirst() == nullptr)
        {
            m_pClient->ResetState();
            SetPage(MENU_PAGE_ACCOUNT);
        }
        else if (Failed(m_pClient->SendNext()))
        {
            m_nStep = ONLINE_STEP_IDLE;
            SetPage(MENU_PAGE_CONNECTION_ERROR);
        }
        break;
    default:
        break;
    }
}

void CFakeMenus::RunSteps()
{
    // Step 6 ends the loop as idle does. Frame has no work for step 3, so the bound of 64 ends the
    // loop if nothing else changes that step.
    for (int frame = 0; frame < 64 && m_nStep != ONLINE_STEP_IDLE && m_nStep != 6; ++frame)
        Frame();
}

void ScoringWorldTest::SetUp()
{
    // Keep every request on the loopback address even where a proxy is configured.
    setenv("no_proxy", "127.0.0.1", 1);
    ASSERT_NE(m_pData, nullptr);
    m_world.m_nLevelCount = 3;
    auto* engine = new CNetworkEngineOS(m_world.m_pPrivate);
    m_world.m_pNetworkEngine = engine;
    ASSERT_EQ(engine->Load(nullptr), RESULT_OK);
    m_pClient = new CWebScoring(m_world.m_pPrivate);
    ASSERT_EQ(m_pClient->Load(), RESULT_OK);
    m_pClient->SetScorePages(&m_menus);
    m_menus.m_pClient = m_pClient;
    SetKey(u"TST");
    SetAccount(u"kiv", u"pw", u"kiv@example.org");
    m_pData->m_nNormalModeVersion = 3;
    m_pData->m_nTimedModeVersion = 7;
}

void ScoringWorldTest::TearDown()
{
    // GoogleTest runs TearDown even after a failed assertion in SetUp, so either pointer may still
    // be null.
    if (m_pClient != nullptr)
    {
        EXPECT_EQ(m_pClient->Release(), RESULT_OK);
        delete m_pClient;
    }
    if (m_world.m_pNetworkEngine != nullptr)
    {
        static_cast<CNetworkEngineOS*>(m_world.m_pNetworkEngine)->Release();
        delete m_world.m_pNetworkEngine;
        m_world.m_pNetworkEngine = nullptr;
    }
    // The level times belong to the test.
    for (ProfileData& record : m_pData->m_aProfiles)
        record.m_pLevelTimes = nullptr;
}

ProfileData& ScoringWorldTest::Record(uint32_t mode, uint32_t slot)
{
    return m_pData->m_aProfiles[mode * PROFILE_SLOT_COUNT + slot];
}

void ScoringWorldTest::Finish(uint32_t mode, uint32_t slot, const std::vector<PlayTime>& times)
{
    // The copy keeps the times alive while the record points at them. When the outer vector grows
    // it moves the inner ones, which keep their buffers, so pointers of earlier records stay
    // valid.
    m_levelTimes.push_back(times);
    ProfileData& record = Record(mode, slot);
    record.m_bFinished = 1;
    record.m_bSent = 0;
    record.m_pLevelTimes = m_levelTimes.back().data();
    record.m_nYear = 2026;
    record.m_nMonth = 3;
    record.m_nDay = 7;
    record.m_nHour = 9;
    record.m_nMinute = 5;
    record.m_nSecond = 1;
}

void ScoringWorldTest::SetServer(const std::u16string& url)
{
    StringCopyW(m_pData->m_szScoreServer, MAX_PATH, url.c_str());
}

void ScoringWorldTest::SetKey(const char16_t* key)
{
    StringCopyW(m_pData->m_szScoreKey, SCORE_KEY_SIZE, key);
}

void ScoringWorldTest::SetAccount(const char16_t* login, const char16_t* password, const char16_t* email)
{
    StringCopyW(m_pData->m_szLogin, LOGIN_SIZE, login);
    StringCopyW(m_pData->m_szPassword, PASSWORD_SIZE, password);
    StringCopyW(m_pData->m_szEmail, EMAIL_SIZE, email);
}
