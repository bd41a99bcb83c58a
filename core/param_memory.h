#pragma once
// Settings reader over its own copy of a block, unscrambled with the key.
#include "core/param_text.h"

class CParamMemory : public CParamText
{
public:
    // A null or empty block, or a failed allocation, gives a reader without text.
    CParamMemory(const void* address, uint32_t size, uint32_t key);
    ~CParamMemory() override;

private:
    uint8_t* m_pBlock;
};
