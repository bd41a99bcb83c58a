#pragma once
// The codes that dialog buttons and boxes exchange.
#include <cstdint>

enum DialogCode : uint32_t
{
    // No button at the point.
    DIALOG_CODE_NONE = 0,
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

// Closed either way: the page or box is left.
inline bool IsDialogClosed(uint32_t code)
{
    return code == DIALOG_CODE_CLOSE || code == DIALOG_CODE_CLOSE_EX;
}
