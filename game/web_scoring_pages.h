#pragma once
// What the score client moves on the menus once an answer is read: the online step, the result page,
// and a new upload of the records still unsent. The menus implement it; the world hands it to the client.
#include <cstdint>

// Result pages of the online requests.
constexpr uint32_t MENU_PAGE_SCORES_SENT = 23;
constexpr uint32_t MENU_PAGE_SCORE_REFUSED = 24;
constexpr uint32_t MENU_PAGE_USER_ACCEPTED_1 = 25;
constexpr uint32_t MENU_PAGE_USER_ACCEPTED_2 = 26;
constexpr uint32_t MENU_PAGE_LOGIN_REFUSED = 27;
constexpr uint32_t MENU_PAGE_EMAIL_REFUSED = 28;
constexpr uint32_t MENU_PAGE_CONNECTION_ERROR = 29;

// The online step of the menus while no request is under way.
constexpr uint32_t ONLINE_STEP_IDLE = 0;

class CScorePages
{
public:
    virtual ~CScorePages() = default;

    virtual void SetOnlineStep(uint32_t step) = 0;
    virtual void SetPage(uint32_t page) = 0;
    // Queues every finished, unsent record anew and starts sending the next one.
    virtual void SubmitScores() = 0;
};
