#pragma once
// A test that starts at the main menu of the whole program, the cross-fade over, and quits it cleanly.
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

class MainMenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    CGameDriver m_driver;
};
