/*
 * Loads a language's strings and symbols from files and serves them by index. OnRawLanguage joins
 * the game and commons tables into one text block with one offset list, and the getters point
 * straight into that block. OnRawSymbols fills the code-to-symbol table and, through SetSymbols,
 * its reverse, which DecodeSymbols and EncodeSymbols apply in place. OnRawSymbols has to run
 * before SetLineBreakChars in charset mode, since the break sets are decoded with the loaded
 * symbols. File paths are built in the private block's m_szTempPath, which the log messages read
 * back after a failed open.
 */
#include "present/strings_manager.h"

#include "core/log.h"
#include "core/managed_world.h"
#include "core/stream.h"
#include "core/string_table_file.h"
#include "core/stubs.h"
#include "core/text.h"
#include "core/world_private.h"
#include "platform/win32/language_id.h"

#include <cstring>
#include <utility>

namespace
{
constexpr const WCHAR* kCommonsPart = u".commons";
constexpr const WCHAR* kPlainEncoding = u".utf8.ucs2.raw";
constexpr const WCHAR* kIndexedEncoding = u".utf8.indexed.ucs2.raw";
constexpr const WCHAR* kSymbolFile = u"_symbols.utf8.indexed.ucs2.raw";
constexpr uint8_t kSymbolOffsetWidth = 2;
constexpr WCHAR kSpace = 32;

// Both sets end in 0 because DecodeSymbols stops there; the extra array element holds it. 0x00AB
// is the opening angle quote, which must not be left at a line's end, and 0x00BB below is its
// closing partner, which must not start one.
constexpr WCHAR kNoEndChars[NO_END_CHAR_COUNT + 1] = {0x00AB, 0};
constexpr WCHAR kNoStartChars[NO_START_CHAR_COUNT + 1] = {'!',  '?', ':', ';', ',',    '.', '"',
                                                          '\'', ')', ']', '}', 0x00BB, 0};

void DeleteStream(CStream* stream)
{
    stream->Close();
    delete stream;
}

// Appends the parts to out; false (out cut) when the whole does not fit.
bool Join(WCHAR* out, size_t size, std::initializer_list<const WCHAR*> parts)
{
    out[0] = 0;
    size_t length = 0;
    for (const WCHAR* part : parts)
    {
        const size_t n = StringLengthW(part);
        // The >= keeps one unit free for the terminator: a size of 10 takes at most 9 characters.
        // No part may be null, so callers pass an empty string instead.
        if (length + n >= size)
            return false;
        StringAppendW(out, size, part);
        length += n;
    }
    return true;
}

} // namespace

CStringsManager::CStringsManager(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_nStringCount(0), m_nCommonsCount(0), m_nLanguage(GetSystemLanguage()),
      m_abAvailable(), m_nAvailableCount(0), m_nSymbolCount(0), m_szNoEndChars(), m_szNoStartChars()
{
}

CStringsManager::~CStringsManager() = default;

ResultCode CStringsManager::Load()
{
    return StubReturnZero();
}

ResultCode CStringsManager::Release()
{
    m_aText.clear();
    m_aText.shrink_to_fit();
    m_aOffsets.clear();
    m_aOffsets.shrink_to_fit();
    m_nStringCount = 0;
    m_nCommonsCount = 0;
    SetSymbols(std::vector<WCHAR>());
    return RESULT_OK;
}

uint32_t CStringsManager::GetSystemLanguage()
{
    return LanguageFromLangId(GetSystemDefaultLangID());
}

CManagedWorld* CStringsManager::World() const
{
    // The cast gives null when the world is of another class, so callers test the result before
    // opening files.
    return m_pPrivate != nullptr ? dynamic_cast<CManagedWorld*>(m_pPrivate->m_pWorld) : nullptr;
}

CStream* CStringsManager::OpenNamed(CManagedWorld* world, const WCHAR* folder, const WCHAR* name,
                                    uint32_t source)
{
    WCHAR* path = m_pPrivate->m_szTempPath;
    const uint32_t storage = world->GetFileSource();
    // For static and archive storage the path starts at the folder argument; only other storage
    // gets the data folder in front.
    const WCHAR* dataFolder =
        storage == STORAGE_STATIC || storage == STORAGE_ARCHIVE ? u"" : m_pPrivate->m_szDataFolder;
    // A path that does not fit is not opened cut short.
    if (!Join(path, MAX_PATH, {dataFolder, folder != nullptr ? folder : u"", name}))
        return nullptr;
    return world->OpenFile(path, source);
}

CStream* CStringsManager::OpenTable(CManagedWorld* world, uint32_t mode, const WCHAR* folder,
                                    uint32_t language, const WCHAR* part)
{
    // A language code of "xx" with the commons part in a plain mode gives
    // "_strings.xx.commons.utf8.ucs2.raw". The language indexes LanguageTable unchecked, so it
    // must be below LANGUAGE_COUNT.
    WCHAR name[MAX_PATH];
    if (!Join(name, MAX_PATH,
              {u"_strings.", LanguageTable[language].m_szCode, part,
               mode == FONT_TYPE_CHARSET ? kIndexedEncoding : kPlainEncoding}))
        return nullptr;
    return OpenNamed(world, folder, name, SOURCE_EXTERNAL_ONLY);
}

ResultCode CStringsManager::DetectLanguages(uint32_t mode, const WCHAR* folder, uint8_t force)
{
    m_nAvailableCount = 0;
    std::memset(m_abAvailable, 0, sizeof(m_abAvailable));
    CManagedWorld* world = World();
    for (uint32_t language = 0; world != nullptr && language < LANGUAGE_COUNT; ++language)
    {
        // Opening is the existence test: nothing is read, and both streams are deleted again
        // before the next language. A null part is normal here and is not logged.
        CStream* game = OpenTable(world, mode, folder, language, u"");
        CStream* commons = OpenTable(world, mode, folder, language, kCommonsPart);
        if (commons != nullptr && (game != nullptr || force != 0))
        {
            m_abAvailable[language] = 1;
            ++m_nAvailableCount;
        }
        if (game != nullptr)
            DeleteStream(game);
        if (commons != nullptr)
            DeleteStream(commons);
    }

    if (m_nLanguage < LANGUAGE_COUNT && m_abAvailable[m_nLanguage] != 0)
        return RESULT_OK;
    m_nLanguage = GetSystemLanguage();
    if (m_abAvailable[m_nLanguage] != 0)
        return RESULT_OK;
    // Reached when neither the current nor the system language is available. The lowest available
    // index wins; with none available, m_nLanguage stays on the system language.
    for (uint32_t language = 0; language < LANGUAGE_COUNT; ++language)
        if (m_abAvailable[language] != 0)
        {
            m_nLanguage = language;
            break;
        }
    return RESULT_OK;
}

ResultCode CStringsManager::ReadLanguageTable(CManagedWorld* world, uint32_t mode, const WCHAR* folder,
                                              const WCHAR* part, const WCHAR* logClass, StringTable* table)
{
    CStream* stream = OpenTable(world, mode, folder, m_nLanguage, part);
    if (stream == nullptr)
    {
        // OpenNamed left the path it tried in m_szTempPath, so the message has to be written
        // before another path is built there.
        Log(m_pPrivate->m_szLogPath, 0, u"# %s::OnRawLanguage failed! \"%s\" is missing !!!\n", logClass,
            m_pPrivate->m_szTempPath);
        return RESULT_FAIL;
    }
    const ResultCode result = ReadStringTableFile(stream, table);
    DeleteStream(stream);
    return result;
}

ResultCode CStringsManager::OnRawLanguage(uint32_t mode, const WCHAR* folder, uint32_t language,
                                          uint8_t commonsOnly)
{
    // An index past the table names no language and changes nothing.
    if (language > LANGUAGE_NONE)
        return RESULT_FAIL;
    // Set before the reads, because ReadLanguageTable opens the files of m_nLanguage rather than
    // taking a language argument.
    if (language != LANGUAGE_NONE)
        m_nLanguage = language;
    CManagedWorld* world = World();
    if (world == nullptr || m_nLanguage >= LANGUAGE_COUNT)
        return RESULT_FAIL;

    // Both tables are read into locals, so a failed read of either one returns with the combined
    // table untouched.
    StringTable game;
    if (commonsOnly == 0 && Failed(ReadLanguageTable(world, mode, folder, u"", u"CStringsManager", &game)))
        return RESULT_FAIL;
    StringTable commons;
    if (Failed(ReadLanguageTable(world, mode, folder, kCommonsPart, u"CHiddenObjectsWorld", &commons)))
        return RESULT_FAIL;
    // One combined table cannot mix offset widths. With commonsOnly the game table was not read,
    // so there is nothing to compare.
    if (commonsOnly == 0 && game.m_nOffsetWidth != commons.m_nOffsetWidth)
        return RESULT_FAIL;

    // The commons strings follow the game characters.
    const uint32_t shift = static_cast<uint32_t>(game.m_aText.size());
    for (uint32_t& offset : commons.m_aOffsets)
        offset += shift;
    m_aText = std::move(game.m_aText);
    m_aText.insert(m_aText.end(), commons.m_aText.begin(), commons.m_aText.end());
    m_aOffsets = std::move(game.m_aOffsets);
    m_aOffsets.insert(m_aOffsets.end(), commons.m_aOffsets.begin(), commons.m_aOffsets.end());
    m_nStringCount = static_cast<uint32_t>(m_aOffsets.size());
    // The insert above copied the commons offsets, so their size still holds. This count marks the
    // border in the combined table: the game strings are the total less this.
    m_nCommonsCount = static_cast<uint32_t>(commons.m_aOffsets.size());
    return RESULT_OK;
}

ResultCode CStringsManager::OnRawSymbols(uint32_t mode, const WCHAR* folder)
{
    if (mode != FONT_TYPE_CHARSET)
    {
        // Covers codes 0 to 0xFFFE. Code 0xFFFF is not below the count, so DecodeSymbols leaves it
        // as it is, which is the same result.
        std::vector<WCHAR> identity(IDENTITY_SYMBOL_COUNT);
        for (uint32_t i = 0; i < IDENTITY_SYMBOL_COUNT; ++i)
            identity[i] = static_cast<WCHAR>(i);
        SetSymbols(std::move(identity));
        return RESULT_OK;
    }

    CManagedWorld* world = World();
    CStream* stream = world != nullptr ? OpenNamed(world, folder, kSymbolFile, 0) : nullptr;
    if (stream == nullptr)
    {
        Log(m_pPrivate != nullptr ? m_pPrivate->m_szLogPath : nullptr, 0,
            u"# CStringsManager::OnRawSymbols failed! \"%s\" is missing !!!\n",
            m_pPrivate != nullptr ? m_pPrivate->m_szTempPath : u"");
        return RESULT_FAIL;
    }
    StringTableHeader header;
    std::vector<WCHAR> symbols;
    // The order matters: the header fields mean something only once the header has been read, and
    // the count is held to SYMBOL_TABLE_MAX before that many units are read.
    const bool read = ReadStringTableHeader(stream, &header) && header.m_nOffsetWidth == kSymbolOffsetWidth &&
                      header.m_nCharacterCount <= SYMBOL_TABLE_MAX &&
                      ReadStringTableUnits(stream, header.m_nCharacterCount, symbols);
    DeleteStream(stream);
    if (!read)
        return RESULT_FAIL;
    SetSymbols(std::move(symbols));
    return RESULT_OK;
}

void CStringsManager::SetSymbols(std::vector<WCHAR>&& symbols)
{
    m_aSymbols = std::move(symbols);
    m_nSymbolCount = static_cast<uint32_t>(m_aSymbols.size());
    // One slot for each 16-bit value, so any character can index it without a range check. With no
    // symbols it is empty, which EncodeSymbols tests for.
    m_aSymbolCodes.assign(m_aSymbols.empty() ? 0 : SYMBOL_TABLE_MAX, 0);
    // Runs from the highest code down so that the lowest code is written last and wins. For
    // symbols {65, 66, 65}, slot 65 gets 3 and then 1, and slot 66 gets 2. The added one keeps
    // code 0 apart from an empty slot.
    for (uint32_t code = m_nSymbolCount; code-- > 0;)
        m_aSymbolCodes[m_aSymbols[code]] = code + 1;
}

ResultCode CStringsManager::SetLineBreakChars(uint32_t mode)
{
    // Copied afresh from the constants on each call, terminator included, so a repeated call never
    // decodes characters that are already decoded.
    std::memcpy(m_szNoEndChars, kNoEndChars, sizeof(m_szNoEndChars));
    std::memcpy(m_szNoStartChars, kNoStartChars, sizeof(m_szNoStartChars));
    if (mode == FONT_TYPE_CHARSET)
    {
        DecodeSymbols(m_szNoEndChars);
        DecodeSymbols(m_szNoStartChars);
    }
    return RESULT_OK;
}

void CStringsManager::DecodeSymbols(WCHAR* text) const
{
    // Codes at or past the symbol count stay unchanged, so with no symbols loaded the text is left
    // alone.
    for (; text != nullptr && *text != 0; ++text)
        if (*text < m_nSymbolCount)
            *text = m_aSymbols[*text];
}

void CStringsManager::EncodeSymbols(WCHAR* text) const
{
    if (m_aSymbolCodes.empty())
        return;
    // A stored 0 means that no code has this character, and it is kept. Otherwise the one added by
    // SetSymbols is taken off again.
    for (; text != nullptr && *text != 0; ++text)
        if (const uint32_t code = m_aSymbolCodes[*text])
            *text = static_cast<WCHAR>(code - 1);
}

const WCHAR* CStringsManager::GetEntry(uint32_t index) const
{
    // The pointer leads into m_aText, so it is good only until the next successful OnRawLanguage
    // or Release.
    return index < m_nStringCount ? m_aText.data() + m_aOffsets[index] : MISSING_STRING;
}

const WCHAR* CStringsManager::GetGameString(uint32_t index) const
{
    // The bound is the game count, not the total, so an index just past the game strings gives the
    // missing text instead of the first commons string.
    return index < GetGameStringCount() ? m_aText.data() + m_aOffsets[index] : MISSING_GAME_STRING;
}

const WCHAR* CStringsManager::GetCommonsString(uint32_t index) const
{
    // With 120 entries of which 20 are commons, commons string 3 is entry 103.
    return index < m_nCommonsCount ? m_aText.data() + m_aOffsets[GetGameStringCount() + index]
                                   : MISSING_COMMONS_STRING;
}

WCHAR CStringsManager::GetBreakChar() const
{
    if (m_nLanguage < LANGUAGE_COUNT && LanguageTable[m_nLanguage].m_bAsian != 0)
        return 0;
    // A symbol table of 32 entries or fewer has none for the space, so the plain code 32 is used.
    return m_nSymbolCount > kSpace ? m_aSymbols[kSpace] : kSpace;
}
