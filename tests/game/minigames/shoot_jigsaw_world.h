#pragma once
// The level world of the tests with mini-game levels read from records, and a hint button that takes
// rewards.
#include "game/widgets/hint.h"
#include "tests/game/levels/level_world.h"

#include <memory>
#include <string>

// The hint button keeps its block in the profile.
using TestHint = CHint;

class MiniGameWorldTest : public LevelWorldTest
{
protected:
    MiniGameWorldTest() : m_hint(m_world.m_pPrivate)
    {
        m_hint.m_nMaxCount = 20;
        m_hint.m_nCount = 0;
        m_world.m_pHint = &m_hint;
        m_world.m_nGameState = GAME_STATE_PLAYING;
        m_world.m_nPendingGameState = GAME_STATE_NONE;
    }
    ~MiniGameWorldTest() override { m_world.m_pHint = nullptr; }

    // A level of that class read from the record body, made the world's current level.
    template <typename Level> Level* AddMiniGame(const std::string& body)
    {
        auto level = std::make_unique<Level>(m_world.m_pPrivate, static_cast<uint16_t>(m_levels.size()));
        Level* raw = level.get();
        m_elements.push_back(std::move(level));
        m_levels.push_back(raw);
        m_world.m_ppLevels = m_levels.data();
        m_world.m_nLevelCount = static_cast<uint32_t>(m_levels.size());
        m_world.m_nCurrentLevel = static_cast<int32_t>(m_levels.size() - 1);
        EXPECT_EQ(RESULT_OK, LoadRecord(raw, body));
        return raw;
    }

    TestHint m_hint;
};
