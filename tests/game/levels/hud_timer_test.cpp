// The HUD clock: its fade and count-down, the time it shows, its record and its profile state.
#include "core/stream_memory.h"
#include "game/levels/game_timer.h"
#include "game/levels/tooltip.h"
#include "present/element_kind.h"
#include "tests/game/widgets/widget_hint_world.h"
#include "tools/file_writers/hud_record_writer.h"

#include <string>

namespace
{
class TimerTest : public WidgetWorldTest
{
protected:
    // Frames until the state is reached (at most limit); the answers of the frames on which the time
    // was up are counted.
    int RunUntilState(uint32_t state, int limit)
    {
        for (int frame = 1; frame <= limit; ++frame)
        {
            if (m_Timer.UpdateClock() == GAME_TIMER_TIME_UP)
                ++m_nTimeUps;
            if (m_Timer.m_nTimerState == state)
                return frame;
        }
        return -1;
    }

    CGameTimer m_Timer{Private(), 0};
    int m_nTimeUps = 0;
};

TEST_F(TimerTest, FadesInSlowlyCountingDownFromTheFirstFrameAndFadesOutFastWithoutCounting)
{
    EXPECT_EQ(m_Timer.m_nKind, ELEMENT_KIND_GAME_TIMER);
    EXPECT_EQ(m_Timer.m_nTimerState, TOOLTIP_CLOSED);
    m_Timer.Start(10);
    EXPECT_EQ(m_Timer.m_nTimerState, TOOLTIP_OPENING);
    EXPECT_FLOAT_EQ(m_Timer.m_fRemaining, 300.0f);

    // 0.01 a frame: shown after about a hundred frames, counting all along.
    const int fadeIn = RunUntilState(TOOLTIP_OPEN, 200);
    EXPECT_GE(fadeIn, 100);
    EXPECT_LE(fadeIn, 101);
    EXPECT_FLOAT_EQ(m_Timer.m_fRemaining, 300.0f - static_cast<float>(fadeIn));
    EXPECT_EQ(m_nTimeUps, 0);
    m_Timer.UpdateClock();
    EXPECT_FLOAT_EQ(m_Timer.m_fAlpha, 1.0f);

    // 0.1 a frame out, and the time left stays.
    m_Timer.Stop();
    EXPECT_EQ(m_Timer.m_nTimerState, TOOLTIP_CLOSING);
    const float left = m_Timer.m_fRemaining;
    m_Timer.UpdateClock();
    m_Timer.UpdateClock();
    EXPECT_FLOAT_EQ(m_Timer.m_fRemaining, left);
    // Started again while closing: it turns back from where its fade is.
    const float fade = m_Timer.m_fFade;
    m_Timer.Start(5);
    EXPECT_EQ(m_Timer.m_nTimerState, TOOLTIP_OPENING);
    EXPECT_FLOAT_EQ(m_Timer.m_fFade, fade);
    m_Timer.Stop();
    const int fadeOut = RunUntilState(TOOLTIP_CLOSED, 50);
    EXPECT_GE(fadeOut, 7);
    EXPECT_LE(fadeOut, 11);
    EXPECT_FLOAT_EQ(m_Timer.m_fAlpha, 0.0f);
    // Hidden and stopped: nothing changes.
    m_Timer.Stop();
    EXPECT_EQ(m_Timer.m_nTimerState, TOOLTIP_CLOSED);
}

TEST_F(TimerTest, ATimeUpIsAnsweredEveryFrameAtZeroUntilSecondsAreAdded)
{
    // Started with 0 seconds: up on the first frame already.
    m_Timer.Start(0);
    EXPECT_EQ(m_Timer.UpdateClock(), GAME_TIMER_TIME_UP);
    EXPECT_EQ(m_Timer.UpdateClock(), GAME_TIMER_TIME_UP);
    EXPECT_FLOAT_EQ(m_Timer.m_fRemaining, 0.0f);

    // Seconds added to a clock at 0 that was not stopped make it run again.
    m_Timer.AddSeconds(1);
    for (int frame = 0; frame < 30; ++frame)
        EXPECT_EQ(m_Timer.UpdateClock(), 0u) << frame;
    EXPECT_EQ(m_Timer.UpdateClock(), GAME_TIMER_TIME_UP);

    // A stopped clock is never up.
    m_Timer.Stop();
    EXPECT_EQ(m_Timer.UpdateClock(), 0u);
}

TEST_F(TimerTest, TheTimeShownTruncatesSecondsAndLeavesMinutesUncapped)
{
    const struct
    {
        float frames;
        const char16_t* text;
    } cases[] = {{59.9f, u"00:01"},           {29.0f, u"00:00"},           {0.0f, u"00:00"},
                 {3600.0f * 30.0f, u"60:00"}, {5999.0f * 30.0f, u"99:59"}, {65536.0f * 30.0f, u"00:00"},
                 {65597.0f * 30.0f, u"01:01"}};
    for (const auto& c : cases)
    {
        m_Timer.m_fRemaining = c.frames;
        WCHAR text[16];
        CGameTimer::FormatTime(m_Timer.ShownSeconds(), text, 16);
        EXPECT_EQ(std::u16string(text), std::u16string(c.text)) << c.frames;
    }
}

TEST_F(TimerTest, TheRecordAndTheStateReadBackAndAnyCutFails)
{
    TimerRecordInput record;
    record.element.parts.resize(1);
    record.box[0] = 10.0f;
    record.box[1] = 20.0f;
    record.box[2] = 160.0f;
    record.box[3] = 60.0f;
    const std::string bytes = BuildTimerRecord(record);
    for (size_t cut = 0; cut <= bytes.size(); ++cut)
    {
        CGameTimer timer(Private(), 0);
        CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(cut));
        stream.Open();
        const ResultCode result = timer.LoadFromRaw(&stream);
        EXPECT_EQ(result, cut == bytes.size() ? RESULT_OK : RESULT_FAIL) << cut;
        if (cut == bytes.size())
        {
            EXPECT_FLOAT_EQ(timer.m_vPosition[0], 10.0f);
            EXPECT_FLOAT_EQ(timer.m_vPosition[1], 20.0f);
            EXPECT_FLOAT_EQ(timer.m_vSize[0], 160.0f);
            EXPECT_FLOAT_EQ(timer.m_vSize[1], 60.0f);
            EXPECT_EQ(timer.m_nPartCount, 1u);
        }
    }

    TimerStateInput state;
    state.parts = {{0x3, 0.5f}};
    state.fade = 0.25f;
    state.state = TOOLTIP_CLOSING;
    state.remaining = 123.5f;
    const std::string saved = BuildTimerState(state);
    CGameTimer timer(Private(), 0);
    CStreamMemory head(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
    head.Open();
    ASSERT_EQ(timer.LoadFromRaw(&head), RESULT_OK);
    for (size_t cut = 0; cut < saved.size(); ++cut)
    {
        CStreamMemory stream(STREAM_READ, saved.data(), static_cast<uint32_t>(cut));
        stream.Open();
        EXPECT_EQ(timer.LoadState(&stream, 0), RESULT_FAIL) << cut;
    }
    EXPECT_EQ(timer.m_nTimerState, TOOLTIP_CLOSED);
    CStreamMemory stream(STREAM_READ, saved.data(), static_cast<uint32_t>(saved.size()));
    stream.Open();
    ASSERT_EQ(timer.LoadState(&stream, 0), RESULT_OK);
    EXPECT_FLOAT_EQ(timer.m_fFade, 0.25f);
    EXPECT_EQ(timer.m_nTimerState, TOOLTIP_CLOSING);
    EXPECT_FLOAT_EQ(timer.m_fRemaining, 123.5f);

    // Written back, the state is the same bytes.
    CStream* out = m_World.OpenProfile("timer.sav", true);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(timer.SaveState(out), RESULT_OK);
    CloseStream(out);
    std::string written;
    ASSERT_TRUE(ReadFileBytes(m_World.Dir().File("timer.sav"), written));
    EXPECT_EQ(written, saved);

    // A state value outside the four is refused.
    state.state = 7;
    const std::string bad = BuildTimerState(state);
    CStreamMemory badStream(STREAM_READ, bad.data(), static_cast<uint32_t>(bad.size()));
    badStream.Open();
    EXPECT_EQ(timer.LoadState(&badStream, 0), RESULT_FAIL);
}
} // namespace
