#pragma once
// What the score client moves on the menus once an answer is read: the online step, the result page,
// and a new upload of the records still unsent. The menus implement it; the world hands it to the client.
#include "game/menus/menu_pages.h"

#include <cstdint>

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
