#pragma once
// The client of the online score service: registers the player's account and uploads the score of every
// finished game not yet accepted, one blocking HTTP GET at a time. The answer, read while the request
// runs, moves the menus to their result page.
#include "core/list.h"
#include "game/online/score_request.h"
#include "network/network_client_http.h"
#include "present/world_component.h"

#include <cstdint>
#include <string>

class CHiddenObjectsWorld;
class CScorePages;
struct HiddenObjectsGameData;

// The request in flight.
enum ScoreRequestKind : uint32_t
{
    SCORE_REQUEST_NONE = 0,
    SCORE_REQUEST_USER = 1,
    SCORE_REQUEST_SCORE = 2
};

class CWebScoring : public CWorldComponent
{
public:
    explicit CWebScoring(CWorldPrivate* privateBlock);
    // Frees what is still queued.
    ~CWebScoring() override;

    // RESULT_FAIL without a network engine or when it makes no HTTP client.
    ResultCode Load() override;
    // Gives the client back and empties the queue; 0.
    ResultCode Release() override;

    // The HTTP client's callback: the user value is the CWebScoring.
    static ResultCode OnHttpAnswer(const BYTE* answer, uint32_t byteCount, void* userValue);

    void ResetState();
    // RESULT_FAIL (and no request in flight) when the request cannot be sent or ends without an answer.
    ResultCode SendUser();
    // Any finished record of the normal or timed mode that the service has not accepted.
    bool HasUnsentScores() const;
    // Empties the queue, then queues every finished, unsent record of the normal and timed modes, modes
    // first and slots within them. The filters restrict nothing. 0.
    ResultCode QueueScores(uint8_t slotFilter, uint8_t modeFilter);
    // Sends the head of the queue, which stays queued until its answer; RESULT_FAIL with an empty queue,
    // or as SendUser.
    ResultCode SendNext();
    // Takes the head off the queue, its slot and mode into the outputs that are not null.
    void PopHead(uint8_t* slot, uint8_t* mode);
    // The address of the score request of a record (mode 0 or 1, slot 0-2).
    std::u16string BuildScoreRequest(uint8_t slot, uint8_t mode) const;
    std::u16string BuildUserRequest() const;
    // Reads the answer to the request in flight; 0.
    ResultCode HandleAnswer(const BYTE* answer, uint32_t count);

    // Where the answers move the menus (null: nowhere).
    void SetScorePages(CScorePages* pages) { m_pScorePages = pages; }
    uint32_t QueuedCount();

    CNetworkClientHTTP* m_pClientHTTP;
    uint32_t m_nRequest; // ScoreRequestKind
    // ScoreRequest records, oldest first, owned by the queue.
    CList m_listScores;

private:
    CHiddenObjectsWorld* World() const;
    HiddenObjectsGameData* Data() const;
    // Online step idle, then the page.
    void ShowPage(uint32_t page);
    void ClearQueue();
    ResultCode Send(uint32_t kind, std::u16string address);

    CScorePages* m_pScorePages;
    // An answer was read since the last send began.
    bool m_bAnswered;
};
