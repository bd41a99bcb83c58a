/*
 * Rewrites a model's texture names in place, one subset at a time. Each narrow name is widened,
 * given a language code before its extension, looked up in the archive, and narrowed back into its
 * slot only if the lookup succeeded. The last name looked up and its result are carried along the
 * loop, so runs of equal names cost one lookup.
 */
#include "present/element_localize.h"

#include "core/text.h"
#include "engine3d/object_raw_data.h"
#include "present/language_table.h"

namespace
{
// "%s.%s%s": the name up to its last '.', the code and the extension; false without a '.' or when the
// result does not fit.
bool LocalizedName(const WCHAR* name, uint32_t language, WCHAR* out, size_t size)
{
    const WCHAR* dot = nullptr;
    for (const WCHAR* c = name; *c != 0; ++c)
    {
        if (*c == u'.')
            dot = c;
    }
    if (dot == nullptr || language >= LANGUAGE_COUNT)
        return false;
    const size_t stem = static_cast<size_t>(dot - name);
    // The 2 is the room for the language code: "box.png" in French needs 3 + 1 + 2 + 4 = 10
    // characters, and size must exceed that to leave space for the terminator.
    const size_t length = stem + 1 + 2 + StringLengthW(dot);
    if (length >= size)
        return false;
    for (size_t i = 0; i < stem; ++i)
        out[i] = name[i];
    out[stem] = u'.';
    StringCopyW(out + stem + 1, size - stem - 1, LanguageTable[language].m_szCode);
    StringAppendW(out, size, dot);
    return true;
}

// Each byte one character.
void Widen(const char* text, WCHAR* out)
{
    size_t i = 0;
    for (; text[i] != 0; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    out[i] = 0;
}

// The low byte of each character.
void Narrow(const WCHAR* text, char* out)
{
    size_t i = 0;
    for (; text[i] != 0; ++i)
        out[i] = static_cast<char>(text[i] & 0xFF);
    out[i] = 0;
}
} // namespace

void LocalizeTextureNames(C3DObjectRawData* record, uint32_t language, PackerFinder finder,
                          PackerRecord* archive, WCHAR* scratch)
{
    if (record == nullptr || record->m_pTextureNames == nullptr || finder == nullptr || archive == nullptr ||
        scratch == nullptr || language >= LANGUAGE_COUNT)
        return;
    WCHAR remembered[RAW_NAME_SLOT] = {};
    bool rememberedFound = false;
    for (uint32_t subset = 0; subset < record->m_nSubsetCount; ++subset)
    {
        char* slot = record->TextureName(subset);
        if (slot[0] == 0)
            continue;
        WCHAR name[RAW_NAME_SLOT];
        Widen(slot, name);
        // The localised name must fit the record's name slot.
        if (!LocalizedName(name, language, scratch, RAW_NAME_SLOT))
            continue;
        // The comparison uses the name as it was before replacement. The buffer starts empty and
        // empty slots are skipped, so the first usable name gets a lookup.
        if (!SameTextW(name, remembered))
        {
            StringCopyW(remembered, RAW_NAME_SLOT, name);
            rememberedFound = !Failed(finder(scratch, archive));
        }
        // scratch is rebuilt for each subset, so it holds the right name even when the lookup was
        // skipped.
        if (rememberedFound)
            Narrow(scratch, slot);
    }
}
