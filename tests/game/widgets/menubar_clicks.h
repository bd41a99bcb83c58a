#pragma once
// A player's look at and clicks on the menu bar's buttons.
#include "tests/support/game_driver.h"

#include <cstdint>

// Whether the menu bar shows the button, and its window point.
bool BarButton(CGameDriver& driver, uint32_t id, float* at);
// A click on the shown button where it is drawn, then two frames (a test failure when it is not shown).
void ClickBarButton(CGameDriver& driver, uint32_t id);
