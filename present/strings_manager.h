#pragma once
// The localised texts of the current language: one combined table of the language's game strings
// followed by its commons strings, read by index straight from its fields; the symbol table that
// turns character codes into the symbols of indexed tables; and the two character sets that the line
// wrapper uses to refuse bad breaks.
#include "core/base_object.h"
#include "core/result.h"
#include "present/language_table.h"

#include <cstdint>
#include <vector>

class CManagedWorld;
class CStream;
struct StringTable;
struct CWorldPrivate;

// What the game shows in place of a string past its table.
constexpr const WCHAR* MISSING_GAME_STRING = u"MISSING GAME STRING !!!";
constexpr const WCHAR* MISSING_COMMONS_STRING = u"MISSING COMMONS STRING !!!";
constexpr const WCHAR* MISSING_STRING = u"MISSING STRING !!!";

// The folder of the string and symbol files.
constexpr const WCHAR* STRINGS_FOLDER = u"strings/";

// Characters of the identity symbol table of the plain modes.
constexpr uint32_t IDENTITY_SYMBOL_COUNT = 0xFFFF;
// Largest symbol file read: one symbol per UTF-16 unit.
constexpr uint32_t SYMBOL_TABLE_MAX = 0x10000;

constexpr uint32_t NO_END_CHAR_COUNT = 1;
constexpr uint32_t NO_START_CHAR_COUNT = 12;

class CStringsManager : public CBaseObject
{
public:
    // Empty tables, no language available; the current language is the system's.
    explicit CStringsManager(CWorldPrivate* privateBlock);
    ~CStringsManager() override;

    // Does nothing; 0.
    virtual ResultCode Load();
    // Frees the text, the offsets and the symbol table; 0.
    virtual ResultCode Release();

    // Marks the languages whose commons table (and game table, unless force) exist, and keeps the
    // current language when it is one of them, else the system's, else the first found; 0.
    ResultCode DetectLanguages(uint32_t mode, const WCHAR* folder, uint8_t force);
    // Makes the language current (LANGUAGE_NONE keeps it) and loads its game table (unless
    // commonsOnly) and its commons table into the combined table. RESULT_FAIL leaves the old table.
    ResultCode OnRawLanguage(uint32_t mode, const WCHAR* folder, uint32_t language, uint8_t commonsOnly);
    // Mode 2 reads the symbol file; the other modes take the identity. 0 or RESULT_FAIL.
    ResultCode OnRawSymbols(uint32_t mode, const WCHAR* folder);
    // The no-end and no-start sets, in symbol form in mode 2; 0.
    ResultCode SetLineBreakChars(uint32_t mode);
    // In place: every code below the symbol count becomes its symbol.
    void DecodeSymbols(WCHAR* text) const;
    // In place: every symbol of the table becomes the lowest code that has it.
    void EncodeSymbols(WCHAR* text) const;

    static uint32_t GetSystemLanguage();

    uint32_t GetGameStringCount() const { return m_nStringCount - m_nCommonsCount; }
    // Entry of the combined table, or MISSING_STRING past it.
    const WCHAR* GetEntry(uint32_t index) const;
    // Game string, or MISSING_GAME_STRING past the game strings.
    const WCHAR* GetGameString(uint32_t index) const;
    // Commons string, or MISSING_COMMONS_STRING past the commons strings.
    const WCHAR* GetCommonsString(uint32_t index) const;
    // The wrapper's break character: none (0) for an Asian language, else the space's symbol.
    WCHAR GetBreakChar() const;

    CWorldPrivate* m_pPrivate;
    std::vector<WCHAR> m_aText;
    std::vector<uint32_t> m_aOffsets;
    uint32_t m_nStringCount;
    uint32_t m_nCommonsCount;
    uint32_t m_nLanguage;
    uint8_t m_abAvailable[LANGUAGE_COUNT];
    uint32_t m_nAvailableCount;
    std::vector<WCHAR> m_aSymbols;
    uint32_t m_nSymbolCount;
    WCHAR m_szNoEndChars[NO_END_CHAR_COUNT + 1];
    WCHAR m_szNoStartChars[NO_START_CHAR_COUNT + 1];

private:
    CManagedWorld* World() const;
    // The table's path in the world's scratch name (false when it does not fit), then its stream.
    CStream* OpenNamed(CManagedWorld* world, const WCHAR* folder, const WCHAR* name, uint32_t source);
    CStream* OpenTable(CManagedWorld* world, uint32_t mode, const WCHAR* folder, uint32_t language,
                       const WCHAR* part);
    // The current language's table of that part, logging a missing file as the class named.
    ResultCode ReadLanguageTable(CManagedWorld* world, uint32_t mode, const WCHAR* folder, const WCHAR* part,
                                 const WCHAR* logClass, StringTable* table);
    void SetSymbols(std::vector<WCHAR>&& symbols);

    // Per symbol, the lowest code that has it plus one; 0 for none.
    std::vector<uint32_t> m_aSymbolCodes;
};
