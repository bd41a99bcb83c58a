#pragma once
// Settings reader over the whole of a disk file, unscrambled with the key.
#include "core/param_text.h"

class CParamFile : public CParamText
{
public:
    // A missing, unreadable or empty file gives a reader without text.
    CParamFile(const WCHAR* path, uint32_t key);
    ~CParamFile() override;

private:
    uint8_t* m_pBlock;
};
