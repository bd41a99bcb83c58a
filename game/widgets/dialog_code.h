#pragma once
// The codes that dialog buttons and boxes exchange.
#include <cstdint>

enum DialogCode : uint32_t
{
    // The box used the input (or there was none) and stays up.
    DIALOG_CODE_HANDLED = 5,
    DIALOG_CODE_PREVIOUS = 995,
    DIALOG_CODE_NEXT = 996,
    // The second next button; a box answers it when it has no page left.
    DIALOG_CODE_NEXT_EX = 997,
    DIALOG_CODE_CLOSE = 998,
    // The second close button; a box answers it after closing.
    DIALOG_CODE_CLOSE_EX = 999
};
