// Stepping through a level's tutorial pages, hidden pages skipped.
#include "game/levels/level.h"

#include "game/world/game_data.h"

namespace
{
// The page before p, past the hidden ones (walked from the last page down as the kinds expect).
int64_t SkipHiddenDown(CLevel* level, int64_t page)
{
    // One pass is enough, because e follows page downwards. With pages 2 to 6, a start at 4 and
    // pages 4 and 3 hidden, the result is 2. If every page down to the first is hidden, it is the
    // first minus 1; the signed 64-bit type lets that be -1.
    const int64_t first = level->GetFirstTutorialPage();
    for (int64_t e = level->GetLastTutorialPage(); e >= first; --e)
        if (page == e && level->IsTutorialPageHidden(static_cast<uint32_t>(e)))
            --page;
    return page;
}

// The mirror of SkipHiddenDown: the result is the last page plus 1 when no visible page follows.
int64_t SkipHiddenUp(CLevel* level, int64_t page)
{
    const int64_t last = level->GetLastTutorialPage();
    for (int64_t e = level->GetFirstTutorialPage(); e <= last; ++e)
        if (page == e && level->IsTutorialPageHidden(static_cast<uint32_t>(e)))
            ++page;
    return page;
}
} // namespace

// Keeps the page range of this opening and starts at its first page. The page index is stored
// before the text is set.
void CLevel::OpenTutorial(uint32_t, uint32_t)
{
    m_nOpenTutorialFirst = GetFirstTutorialPage();
    m_nOpenTutorialLast = GetLastTutorialPage();
    if (HiddenObjectsGameData* data = GameData())
        data->m_nTutorialPage = m_nOpenTutorialFirst;
    SetTutorialPageText();
}

// Makes the same step as PrevTutorialPage but stores nothing, so it can be asked at any time.
bool CLevel::HasPrevTutorialPage()
{
    const HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return false;
    return SkipHiddenDown(this, static_cast<int64_t>(data->m_nTutorialPage) - 1) >= GetFirstTutorialPage();
}

ResultCode CLevel::PrevTutorialPage()
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return RESULT_FAIL;
    // The cast comes before the subtraction, so page 0 gives -1 instead of wrapping round.
    const int64_t page = SkipHiddenDown(this, static_cast<int64_t>(data->m_nTutorialPage) - 1);
    data->m_nTutorialPage = static_cast<uint32_t>(page);
    if (page < static_cast<int64_t>(GetFirstTutorialPage()))
        return RESULT_FAIL;
    SetTutorialPageText();
    return RESULT_OK;
}

bool CLevel::HasNextTutorialPage()
{
    const HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return false;
    return SkipHiddenUp(this, static_cast<int64_t>(data->m_nTutorialPage) + 1) <= GetLastTutorialPage();
}

// RESULT_FAIL means there was no visible page left; the page text is then not set again.
ResultCode CLevel::NextTutorialPage()
{
    HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return RESULT_FAIL;
    const int64_t page = SkipHiddenUp(this, static_cast<int64_t>(data->m_nTutorialPage) + 1);
    data->m_nTutorialPage = static_cast<uint32_t>(page);
    if (page > static_cast<int64_t>(GetLastTutorialPage()))
        return RESULT_FAIL;
    SetTutorialPageText();
    return RESULT_OK;
}
