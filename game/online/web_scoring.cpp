/*
 * Uploads finished scores and the account to the score service, one request at a time. QueueScores
 * turns unsent records into ready addresses, SendNext passes the head to Send, and the HTTP client
 * calls OnHttpAnswer while that request still runs. HandleAnswer reads the answer by the kind in
 * m_nRequest, then marks and saves the record, drops the head and moves the menus. After an
 * accepted score the menus are asked to submit again, which rebuilds the queue from what is left.
 * Load must have made the client before a send can work.
 */
#include "game/online/web_scoring.h"

#include "core/format_string.h"
#include "core/platform_tables.h"
#include "core/world_private.h"
#include "game/online/web_scoring_pages.h"
#include "game/world/hidden_objects_world.h"
#include "network/network_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
// 3600 x hours + 60 x minutes + the ticks cut toward zero (not divided by 30: the service expects it so).
// A time of none and ticks that are no number count as nothing; the value is one that 32 bits hold.
int64_t ScoreValue(const PlayTime& time)
{
    // With 1 hour, 2 minutes and 45.9 ticks the sum is 3600 + 120 + 45 = 3765.
    if (IsPlayTimeNone(time))
        return 0;
    const double ticks = std::isnan(time.m_fTicks) ? 0.0 : std::trunc(static_cast<double>(time.m_fTicks));
    const double value = 3600.0 * time.m_nHours + 60.0 * time.m_nMinutes + ticks;
    // The bounds are applied while the value is still a double, because casting one out of range
    // to an integer is undefined.
    return static_cast<int64_t>(std::min(std::max(value, -2147483648.0), 2147483647.0));
}

// The whole answer must match, length included: "10" or "1" with a line end is not "1", and a null
// answer matches nothing.
bool IsAnswer(const BYTE* answer, uint32_t count, const char* text)
{
    return answer != nullptr && count == std::strlen(text) && std::memcmp(answer, text, count) == 0;
}

// The server, the action, and the account's login and password.
CScoreRequestText AccountRequest(const HiddenObjectsGameData* data, const WCHAR* action)
{
    // The order of the parts matters: the plain text grows in the same order and the check value
    // is computed over it.
    CScoreRequestText text(data->m_szScoreServer);
    text.AppendLiteral(u"?action=");
    text.AppendLiteral(action);
    text.AppendPair(u"&login=", data->m_szLogin);
    text.AppendPair(u"&password=", data->m_szPassword);
    return text;
}

// A finished record not yet sent, of a mode that has scores: bonus replays send none.
bool IsUnsentScore(uint32_t mode, const ProfileData& record)
{
    return (mode == PLAY_MODE_NORMAL || mode == PLAY_MODE_TIMED) && record.m_bFinished != 0 &&
           record.m_bSent == 0;
}
} // namespace

CWebScoring::CWebScoring(CWorldPrivate* privateBlock)
    : CWorldComponent(privateBlock), m_pClientHTTP(nullptr), m_nRequest(SCORE_REQUEST_NONE),
      m_pScorePages(nullptr), m_bAnswered(false)
{
}

CWebScoring::~CWebScoring()
{
    ClearQueue();
}

CHiddenObjectsWorld* CWebScoring::World() const
{
    // The cast is unchecked, so this component may only be attached to a CHiddenObjectsWorld.
    return static_cast<CHiddenObjectsWorld*>(m_pPrivate->m_pWorld);
}

HiddenObjectsGameData* CWebScoring::Data() const
{
    return World()->GameData();
}

ResultCode CWebScoring::Load()
{
    auto* engine = dynamic_cast<CNetworkEngine*>(World()->m_pNetworkEngine);
    if (engine == nullptr)
        return RESULT_FAIL;
    // This object travels as the user value, which is how the static callback finds its way back
    // to HandleAnswer.
    m_pClientHTTP = engine->CreateClientHTTP(&CWebScoring::OnHttpAnswer, this);
    return m_pClientHTTP != nullptr ? RESULT_OK : RESULT_FAIL;
}

ResultCode CWebScoring::Release()
{
    auto* engine = dynamic_cast<CNetworkEngine*>(World()->m_pNetworkEngine);
    if (engine != nullptr && m_pClientHTTP != nullptr)
        engine->ReleaseClientHTTP(m_pClientHTTP);
    m_pClientHTTP = nullptr;
    ClearQueue();
    return RESULT_OK;
}

void CWebScoring::ClearQueue()
{
    // RemoveCurrent works on the list's current element, so every round goes back to GetFirst
    // before removing.
    for (void* item = m_listScores.GetFirst(); item != nullptr; item = m_listScores.GetFirst())
    {
        delete static_cast<ScoreRequest*>(item);
        m_listScores.RemoveCurrent(true);
    }
}

uint32_t CWebScoring::QueuedCount()
{
    uint32_t count = 0;
    // Counting moves the list's own cursor, so it must not come between a GetFirst and its
    // RemoveCurrent.
    for (void* item = m_listScores.GetFirst(); item != nullptr; item = m_listScores.GetNext())
        ++count;
    return count;
}

ResultCode CWebScoring::OnHttpAnswer(const BYTE* answer, uint32_t byteCount, void* userValue)
{
    if (userValue != nullptr)
        static_cast<CWebScoring*>(userValue)->HandleAnswer(answer, byteCount);
    return RESULT_OK;
}

void CWebScoring::ResetState()
{
    // With no kind set, HandleAnswer ignores a late answer; the queue is left as it is.
    m_nRequest = SCORE_REQUEST_NONE;
}

ResultCode CWebScoring::Send(uint32_t kind, std::u16string address)
{
    // Both fields must be set before Request, since HandleAnswer runs inside it, reads the kind
    // and sets the flag.
    m_nRequest = kind;
    m_bAnswered = false;
    // The answer is read while the request runs and may rebuild the queue: the address is a copy.
    // It is never logged: it carries the account's password. A request that ends without an answer
    // is a failed one: nothing would ever come to wait for.
    if (m_pClientHTTP == nullptr || Failed(m_pClientHTTP->Request(address.c_str())) || !m_bAnswered)
    {
        m_nRequest = SCORE_REQUEST_NONE;
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

std::u16string CWebScoring::BuildUserRequest() const
{
    const HiddenObjectsGameData* data = Data();
    CScoreRequestText text = AccountRequest(data, u"set_user");
    text.AppendPair(u"&email=", data->m_szEmail);
    return text.Address();
}

ResultCode CWebScoring::SendUser()
{
    return Send(SCORE_REQUEST_USER, BuildUserRequest());
}

std::u16string CWebScoring::BuildScoreRequest(uint8_t slot, uint8_t mode) const
{
    const CHiddenObjectsWorld* world = World();
    const HiddenObjectsGameData* data = Data();
    uint32_t index = 0;
    // A mode and slot without a record give an empty address.
    if (!ProfileRecordIndex(mode, slot, &index))
        return std::u16string();
    const ProfileData& record = data->m_aProfiles[index];
    const PlatformRow* platform = world->GetPlatformRow();

    CScoreRequestText text = AccountRequest(data, u"set_score");
    text.AppendPair(u"&plateforme=", platform != nullptr ? platform->m_szCode : u"");
    text.AppendPair(u"&jeu=", world->m_szAppName);
    text.AppendLiteral(u"&version=");
    text.AppendNumber(mode == PLAY_MODE_NORMAL ? data->m_nNormalModeVersion : data->m_nTimedModeVersion);
    // A record without level times sends neither score nor mode parts.
    const uint32_t levels = record.m_pLevelTimes != nullptr ? world->m_nLevelCount : 0;
    for (uint32_t i = 0; i < levels; ++i)
    {
        text.AppendLiteral(u"&score");
        text.AppendNumber(i + 1);
        // Levels count from 1 in the address: index 0 becomes "&score1=".
        text.AppendLiteral(u"=");
        text.AppendNumber(ScoreValue(record.m_pLevelTimes[i]));
    }
    // A second loop keeps all scores ahead of all modes; merging the two would change the text
    // under the check value.
    for (uint32_t i = 0; i < levels; ++i)
    {
        text.AppendLiteral(u"&mode");
        text.AppendNumber(i + 1);
        text.AppendLiteral(mode == PLAY_MODE_NORMAL ? u"=story" : u"=timeattack");
    }
    // Six characters of name, ten of date, the underscore and six of time make 23, which fit with
    // the terminator.
    WCHAR date[32];
    FormatStringN(date, 32, u"&date=%04d-%02d-%02d_%02d%02d%02d", record.m_nYear, record.m_nMonth,
                  record.m_nDay, record.m_nHour, record.m_nMinute, record.m_nSecond);
    text.AppendLiteral(date);

    // The key shared with the service is its 8-bit text, never logged.
    std::string key;
    for (const WCHAR* c = data->m_szScoreKey; *c != 0; ++c)
        key += static_cast<char>(*c & 0xFF);
    // The check value covers everything before "&crc=" and therefore has to be appended last, to
    // the address alone.
    return text.Address() + u"&crc=" + ComputeCheckValue(key, text.Plain());
}

bool CWebScoring::HasUnsentScores() const
{
    const HiddenObjectsGameData* data = Data();
    for (uint32_t mode = 0; mode < PROFILE_MODE_COUNT; ++mode)
        for (uint32_t slot = 0; slot < PROFILE_SLOT_COUNT; ++slot)
        {
            // Records lie mode by mode: with three slots, mode 1 and slot 2 are at index 1 * 3 + 2
            // = 5.
            if (IsUnsentScore(mode, data->m_aProfiles[mode * PROFILE_SLOT_COUNT + slot]))
                return true;
        }
    return false;
}

ResultCode CWebScoring::QueueScores(uint8_t, uint8_t)
{
    // Starting from empty keeps a repeated call from queueing a record twice.
    ClearQueue();
    const HiddenObjectsGameData* data = Data();
    for (uint32_t mode = 0; mode < PROFILE_MODE_COUNT; ++mode)
        for (uint32_t slot = 0; slot < PROFILE_SLOT_COUNT; ++slot)
        {
            if (!IsUnsentScore(mode, data->m_aProfiles[mode * PROFILE_SLOT_COUNT + slot]))
                continue;
            auto* request = new (std::nothrow) ScoreRequest();
            // Out of memory, the records queued so far stay usable; the others are still unsent
            // and are found by the next call.
            if (request == nullptr)
                return RESULT_OK;
            request->m_nSlot = static_cast<uint8_t>(slot);
            request->m_nMode = static_cast<uint8_t>(mode);
            request->m_szText = BuildScoreRequest(request->m_nSlot, request->m_nMode);
            if (Failed(m_listScores.AddTail(request)))
            {
                // The list did not take the request, so it is still owned here.
                delete request;
                return RESULT_OK;
            }
        }
    return RESULT_OK;
}

ResultCode CWebScoring::SendNext()
{
    const auto* head = static_cast<const ScoreRequest*>(m_listScores.GetFirst());
    if (head == nullptr)
        return RESULT_FAIL;
    return Send(SCORE_REQUEST_SCORE, head->m_szText);
}

void CWebScoring::PopHead(uint8_t* slot, uint8_t* mode)
{
    // With an empty queue the outputs stay untouched, so callers set them beforehand. The fields
    // are read before the record is freed.
    auto* head = static_cast<ScoreRequest*>(m_listScores.GetFirst());
    if (head == nullptr)
        return;
    if (slot != nullptr)
        *slot = head->m_nSlot;
    if (mode != nullptr)
        *mode = head->m_nMode;
    delete head;
    m_listScores.RemoveCurrent(true);
}

void CWebScoring::ShowPage(uint32_t page)
{
    if (m_pScorePages == nullptr)
        return;
    m_pScorePages->SetOnlineStep(ONLINE_STEP_IDLE);
    m_pScorePages->SetPage(page);
}

ResultCode CWebScoring::HandleAnswer(const BYTE* answer, uint32_t count)
{
    // Set for every answer, even one ignored below, so that Send does not take the request for a
    // failed one.
    m_bAnswered = true;
    HiddenObjectsGameData* data = Data();
    if (m_nRequest == SCORE_REQUEST_USER)
    {
        // An answer that matches none of the known texts ends on the connection error page.
        uint32_t page = MENU_PAGE_CONNECTION_ERROR;
        if (IsAnswer(answer, count, "1"))
            page = MENU_PAGE_USER_ACCEPTED_1;
        else if (IsAnswer(answer, count, "2"))
            page = MENU_PAGE_USER_ACCEPTED_2;
        else if (IsAnswer(answer, count, "-1"))
            page = MENU_PAGE_LOGIN_REFUSED;
        else if (IsAnswer(answer, count, "-2"))
            page = MENU_PAGE_EMAIL_REFUSED;
        // Only the copy in memory changes here; the flag reaches the disk with the next options
        // save.
        if (page == MENU_PAGE_USER_ACCEPTED_1 || page == MENU_PAGE_USER_ACCEPTED_2)
            data->m_bRegistered = 1;
        ShowPage(page);
        return RESULT_OK;
    }
    if (m_nRequest != SCORE_REQUEST_SCORE)
        return RESULT_OK;

    if (IsAnswer(answer, count, "1") || IsAnswer(answer, count, "2"))
    {
        // Asked before PopHead, because an empty queue leaves slot and mode at 0 and the first
        // record would be marked as sent.
        const bool hadHead = m_listScores.GetFirst() != nullptr;
        uint8_t slot = 0;
        uint8_t mode = 0;
        PopHead(&slot, &mode);
        if (!hadHead)
        {
            ShowPage(MENU_PAGE_CONNECTION_ERROR);
            return RESULT_OK;
        }
        // Only the accepted record changes, and only its own profile file is written.
        data->m_aProfiles[mode * PROFILE_SLOT_COUNT + slot].m_bSent = 1;
        World()->SaveProfileRecord(mode, slot);
        // m_bSent must already be set: SubmitScores queues the unsent records anew and would
        // otherwise send this one again. Without menus the rest simply stays queued.
        if (m_listScores.GetFirst() != nullptr && m_pScorePages != nullptr)
            m_pScorePages->SubmitScores();
        else if (m_listScores.GetFirst() == nullptr)
            ShowPage(MENU_PAGE_SCORES_SENT);
        return RESULT_OK;
    }
    // The head is dropped but its record stays unsent, so a later QueueScores picks it up again.
    // The remaining requests are not sent from here.
    PopHead(nullptr, nullptr);
    const bool refused =
        IsAnswer(answer, count, "-1") || IsAnswer(answer, count, "-2") || IsAnswer(answer, count, "-3");
    ShowPage(refused ? MENU_PAGE_SCORE_REFUSED : MENU_PAGE_CONNECTION_ERROR);
    return RESULT_OK;
}
