#pragma once
// Settings reader over an archive entry, unscrambled with the key.
#include "core/packer.h"
#include "core/param_text.h"

class CParamPacker : public CParamText
{
public:
    // Asks the finder for the entry and reads exactly its data. An entry not
    // found, empty or not fully read gives a reader without text.
    CParamPacker(const WCHAR* entryName, PackerFinder finder, PackerRecord* record, uint32_t key);
    ~CParamPacker() override;

private:
    uint8_t* m_pBlock;
};
