/*
 * Builds the small world that the profile tests save and load, and fills it with values that can
 * be recognised afterwards. The constructor makes four elements, lends them to the world together
 * with the fake blocks and pop-ups, sets the totals and only then prepares the profiles. The
 * fixture owns these objects and the world holds plain pointers to them, so the destructor takes
 * them back before they die. SetPlayedState, SetPartFlags and PartFlags set and read the state
 * that the tests compare.
 */
#include "tests/game/saves/profile_world.h"

#include "core/stream.h"

#include <cstdlib>
#include <cstring>

namespace
{
std::unique_ptr<CManagedObject3D> MakeElement(CWorldPrivate* privateBlock, uint16_t id, uint32_t parts)
{
    auto element = std::make_unique<CManagedObject3D>(privateBlock, id);
    // The zeroed memory gives parts without flags until SetPartFlags numbers them.
    element->m_pParts = static_cast<CManagedPart*>(std::calloc(parts, sizeof(CManagedPart)));
    element->m_nPartCount = parts;
    return element;
}
} // namespace

ResultCode FakeBlock::SaveState(CStream* stream)
{
    // Fails before the write, so a save breaks off exactly at this block's place in the file.
    if (m_bFail)
        return RESULT_FAIL;
    return stream->Write(&m_nValue, 4, 1) ? RESULT_OK : RESULT_FAIL;
}

ResultCode FakeBlock::LoadState(CStream* stream, uint32_t version)
{
    // The version is tested first; with another one than 79, nothing is read and m_nValue keeps
    // its old value.
    return version == 79 && stream->Read(&m_nValue, 4, 1) ? RESULT_OK : RESULT_FAIL;
}

ProfileTest::ProfileTest() : m_apLevels(), m_apTooltips()
{
    CWorldPrivate* p = m_world.m_pPrivate;
    m_elements.push_back(MakeElement(p, 0, 1)); // clock
    m_elements.push_back(MakeElement(p, 1, 1)); // tooltip
    m_elements.push_back(MakeElement(p, 2, 2)); // level 0
    m_elements.push_back(MakeElement(p, 3, 3)); // level 1
    m_world.m_pGameTimer = m_elements[0].get();
    m_apTooltips[0] = m_elements[1].get();
    m_apLevels[0] = m_elements[2].get();
    m_apLevels[1] = m_elements[3].get();
    m_world.m_ppTooltips = m_apTooltips;
    m_world.m_nTooltipCount = 1;
    m_world.m_ppLevels = m_apLevels;
    m_world.m_nLevelCount = 2;
    m_world.m_pHint = &m_hint;
    m_world.m_pToolbar = &m_toolbar;
    m_world.m_pPopupObjective = &m_popups[0];
    m_world.m_pPopupWaiting = &m_popups[1];
    m_world.m_pPopupIngame = &m_popups[2];
    m_world.m_pPopupTuto = &m_popups[3];
    // The parts of the four elements added up: 1 + 1 + 2 + 3. The head of the file stores this
    // number, so it must follow a change of the elements above.
    m_pData->m_nPartTotal = 7;
    m_pData->m_nParamTotal = 4;
    // Runs after the level count is set, as the tests use a time for both levels in each record.
    m_world.PrepareProfiles();
    m_world.LoadStringsManager();
}

ProfileTest::~ProfileTest()
{
    // The members of this class are destroyed before the base class that holds the world. Pointers
    // left in place would dangle while the world is torn down.
    m_world.m_pGameTimer = nullptr;
    m_world.m_ppTooltips = nullptr;
    m_world.m_ppLevels = nullptr;
    m_world.m_pHint = nullptr;
    m_world.m_pToolbar = nullptr;
    m_world.m_pPopupObjective = m_world.m_pPopupWaiting = m_world.m_pPopupIngame = m_world.m_pPopupTuto =
        nullptr;
}

void ProfileTest::SetPlayedState()
{
    ProfileData& r = Record();
    // Without this flag a full load stops behind the record and restores none of the world values
    // below.
    r.m_bStarted = 1;
    r.m_bSent = 1;
    r.m_PlayTime = PlayTime{120.5f, 3, 1};
    r.m_BestTime = PlayTime{7.0f, 59, 2};
    r.m_nHour = 23;
    r.m_nMinute = 58;
    r.m_nSecond = 57;
    r.m_nYear = 2024;
    r.m_nMonth = 12;
    r.m_nDay = 31;
    r.m_bCompleted = 1;
    // Alternates 0 and 1, so that a shifted array shows; entries 1 and 7, which the tests look at,
    // are 1.
    for (uint8_t i = 0; i < PROFILE_TUTORIAL_COUNT; ++i)
        r.m_abTutorial[i] = static_cast<uint8_t>(i % 2);
    r.m_pLevelTimes[0] = PlayTime{1.0f, 2, 0};
    r.m_pLevelTimes[1] = PlayTime{3.0f, 4, 0};

    m_world.m_nCurrentLevel = 1;
    m_world.m_nNextLevel = 1;
    m_world.m_nNextParam = 3;
    m_world.m_fAbuseTimer = 12.5f;
    m_world.m_nAbuseCount = 2;
    m_world.m_fZoom = 1.25f;
    m_world.m_vCamera[0] = 10.0f;
    m_world.m_vCamera[1] = 20.0f;
    m_world.m_vCamera[2] = 30.0f;
    m_world.m_nObjectiveMessage = 5;
    m_popups[1].m_nId = 7;
    m_hint.m_nValue = 11;
    m_toolbar.m_nValue = 22;
    SetPartFlags(0x100);
}

std::vector<uint32_t> ProfileTest::PartFlags() const
{
    std::vector<uint32_t> flags;
    for (const auto& element : m_elements)
    {
        for (uint32_t i = 0; i < element->m_nPartCount; ++i)
        {
            flags.push_back(element->m_pParts[i].m_nFlags);
            uint32_t alpha = 0;
            // Copies the bits of the float, so alphas are compared exactly and fit in the same
            // vector as the flags.
            std::memcpy(&alpha, &element->m_pParts[i].m_fAlpha, sizeof(alpha));
            flags.push_back(alpha);
        }
    }
    return flags;
}

void ProfileTest::SetPartFlags(uint32_t base)
{
    // Counts on across the elements, so that no two parts share a flag value. With base 0x100, the
    // clock gets 0x100, the tooltip 0x101 and the last part of level 1 gets 0x106.
    uint32_t n = 0;
    for (const auto& element : m_elements)
    {
        for (uint32_t i = 0; i < element->m_nPartCount; ++i, ++n)
        {
            element->m_pParts[i].m_nFlags = base + n;
            element->m_pParts[i].m_fAlpha = static_cast<float>(n) / 100.0f;
        }
    }
}
