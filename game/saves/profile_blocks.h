#pragma once
// What the profile file asks of the game objects that keep something in it besides the scene elements:
// the widgets with a block of their own (the hint button, the toolbar) and the pop-up texts whose shown
// message is stored.
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class CStream;

class CProfileBlock
{
public:
    virtual ~CProfileBlock() = default;
    virtual ResultCode SaveState(CStream* stream) = 0;
    // version: the profile file's version.
    virtual ResultCode LoadState(CStream* stream, uint32_t version) = 0;
};

class CProfileMessageBox
{
public:
    virtual ~CProfileMessageBox() = default;
    // No page and no text any more.
    virtual void Clear() = 0;
    virtual ResultCode SetText(int32_t id, const WCHAR* text) = 0;
    // The game-string id of the message shown, -1 none.
    virtual int32_t GetMessageId() const = 0;
};
