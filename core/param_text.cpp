/*
 * Looks up one value at a time by scanning the text from its first byte, so nothing is parsed
 * ahead and the text must stay alive while the reader is in use. Each getter puts a line buffer on
 * its own stack and hands it to Lookup, which runs FindValue over the stored text and returns a
 * pointer into that buffer. The getter then converts what it points to or falls back to the
 * default. Integer getters want a value that is a number as a whole, while the bool and floating
 * ones take the leading number of any value that is not empty.
 */
#include "core/param_text.h"

#include "core/little_endian.h"
#include "core/param_number.h"
#include "core/scramble.h"
#include "core/text.h"

namespace
{
bool IsBlank(WCHAR c)
{
    return c == u' ' || c == u'\t';
}

// A zero byte ends a line just as CR and LF do. CR LF therefore gives one extra empty line, which
// FindValue skips.
bool IsLineEnd(uint8_t c)
{
    return c == '\n' || c == '\r' || c == 0;
}

// '[', the name, ']' with blanks and tabs anywhere; whatever follows ']' is ignored.
bool IsHeaderOf(const WCHAR* line, uint32_t length, const WCHAR* name)
{
    const uint32_t nameLength = StringLengthW(name);
    if (length <= 2 || length < nameLength)
        return false;
    uint32_t i = 0;
    while (i < length && IsBlank(line[i]))
        ++i;
    if (i == length || line[i] != u'[')
        return false;
    ++i;
    for (uint32_t j = 0;; ++i, ++j)
    {
        // Blanks are dropped before every comparison, so "[ My Sec ]" matches the name "MySec". A
        // name that itself holds a blank can never match.
        while (i < length && IsBlank(line[i]))
            ++i;
        if (i == length)
            return false;
        // With the name used up, the next character has to be ']': "[Video2]" is not a header of
        // "Video".
        if (j == nameLength)
            return line[i] == u']';
        if (line[i] != name[j])
            return false;
    }
}

// Blanks and tabs aside, exactly the key before the first '='. A ';' or '/'
// met first makes the line a remark.
bool IsKeyLineOf(const WCHAR* line, uint32_t length, const WCHAR* key, uint32_t* equals)
{
    const uint32_t keyLength = StringLengthW(key);
    uint32_t j = 0;
    for (uint32_t i = 0; i < length; ++i)
    {
        const WCHAR c = line[i];
        if (IsBlank(c))
            continue;
        if (c == u'=')
        {
            // The whole key must have been met by now: "Wid=1" reaches this with j at 3 and does
            // not match "Width".
            if (j != keyLength)
                return false;
            *equals = i;
            return true;
        }
        // This applies only before the '=', since the search ends there; a ';' or '/' inside a
        // value stays part of it.
        if (c == u';' || c == u'/')
            return false;
        if (j == keyLength || c != key[j])
            return false;
        ++j;
    }
    return false;
}

void ComposePath(WCHAR* out, uint32_t size, const WCHAR* prefix, const WCHAR* text)
{
    StringCopyW(out, size, prefix);
    StringAppendW(out, size, text);
}
} // namespace

CParamText::CParamText(const void* text, uint32_t size)
    : m_pText(static_cast<const uint8_t*>(text)), m_nSize(text != nullptr ? size : 0)
{
}

CParamText::CParamText() : m_pText(nullptr), m_nSize(0) {}

// Keeps the pointer without copying. A null text forces the size to 0, so the scan in FindValue
// never touches it.
void CParamText::SetText(const uint8_t* text, uint32_t size)
{
    m_pText = text;
    m_nSize = text != nullptr ? size : 0;
}

// The size is compared before the XOR, which covers those four bytes too. Afterwards they hold
// size ^ key, which differs from size for a nonzero key, so a second call leaves the block alone.
void CParamText::Unscramble(uint8_t* block, uint32_t size, uint32_t key)
{
    if (key == 0 || block == nullptr || size < 4 || LoadLittleEndian32(block) != size)
        return;
    XorBufferWithKey(block, size, key);
}

bool CParamText::FindValue(const uint8_t* text, uint32_t size, const WCHAR* section, const WCHAR* key,
                           uint32_t* equals, WCHAR* line, uint32_t lineSize) const
{
    if (text == nullptr || section == nullptr || key == nullptr || equals == nullptr || line == nullptr ||
        lineSize == 0)
        return false;
    // The terminator needs one place, hence lineSize - 1; a lineSize of 0 had to be refused first,
    // as it would wrap here. A 4096-character buffer gives the smaller bound, 4094.
    const uint32_t capacity = lineSize - 1 < PARAM_LINE_CHARS ? lineSize - 1 : PARAM_LINE_CHARS;
    bool inSection = false;
    uint32_t length = 0;
    // Kept apart from length: with a lineSize of 1 nothing is stored and length stays 0 even on a
    // line that has characters.
    bool empty = true;
    for (uint32_t i = 0; i < size; ++i)
    {
        const uint8_t c = text[i];
        if (!IsLineEnd(c))
        {
            // Bytes are characters 0-255; a line past the buffer is cut.
            if (length < capacity)
                line[length++] = static_cast<WCHAR>(c);
            empty = false;
            continue;
        }
        if (empty)
            continue;
        line[length] = 0;
        // Until the header is met, only headers are looked for. After it, the next line starting
        // with '[' ends the search, so a later section of the same name is never consulted.
        if (!inSection)
            inSection = IsHeaderOf(line, length, section);
        else if (length > 0 && line[0] == u'[')
            return false;
        else if (IsKeyLineOf(line, length, key, equals))
            return true;
        length = 0;
        empty = true;
    }
    return false;
}

// The result points into the caller's line buffer and is good only as long as that buffer is.
const WCHAR* CParamText::Lookup(const WCHAR* section, const WCHAR* key, WCHAR* line) const
{
    uint32_t equals = 0;
    if (!FindValue(m_pText, m_nSize, section, key, &equals, line, PARAM_LINE_SIZE))
        return nullptr;
    // For "Width = 640" equals is 6, so the value starts at 7 and moves on to the '6'. The
    // terminator stops the loop when only blanks follow, giving an empty value; trailing blanks
    // are kept.
    const WCHAR* value = line + equals + 1;
    while (IsBlank(*value))
        ++value;
    return value;
}

// On false *value is left as it was, and the callers use their default instead.
bool CParamText::ReadInteger(const WCHAR* section, const WCHAR* key, int64_t* value) const
{
    WCHAR line[PARAM_LINE_SIZE];
    const WCHAR* text = Lookup(section, key, line);
    if (!IsNumber(text))
        return false;
    *value = ReadLeadingInteger(text);
    return true;
}

template <typename T, typename Read>
T CParamText::ReadNonEmpty(const WCHAR* section, const WCHAR* key, T defaultValue, Read read) const
{
    WCHAR line[PARAM_LINE_SIZE];
    const WCHAR* text = Lookup(section, key, line);
    if (text == nullptr || *text == 0)
        return defaultValue;
    return read(text);
}

bool CParamText::GetBool(const WCHAR* section, const WCHAR* key, uint8_t defaultValue) const
{
    // Comparing the default with 0 makes T bool. "2" reads as true, while "yes" has no leading
    // digits and reads as false, not as the default.
    return ReadNonEmpty(section, key, defaultValue != 0,
                        [](const WCHAR* text) { return ReadLeadingInteger(text) != 0; });
}

// The cast keeps the low 8 bits instead of clamping: 300 gives 44 and -1 gives 255.
uint8_t CParamText::GetUInt8(const WCHAR* section, const WCHAR* key, uint8_t defaultValue) const
{
    int64_t value = 0;
    return ReadInteger(section, key, &value) ? static_cast<uint8_t>(value) : defaultValue;
}

// Only the low 16 bits survive: 70000 gives 4464.
uint16_t CParamText::GetUInt16(const WCHAR* section, const WCHAR* key, uint16_t defaultValue) const
{
    int64_t value = 0;
    return ReadInteger(section, key, &value) ? static_cast<uint16_t>(value) : defaultValue;
}

int32_t CParamText::GetInt(const WCHAR* section, const WCHAR* key, int32_t defaultValue) const
{
    int64_t value = 0;
    // Going through uint32_t keeps the low 32 bits, so 4294967295 gives -1.
    return ReadInteger(section, key, &value) ? static_cast<int32_t>(static_cast<uint32_t>(value))
                                             : defaultValue;
}

// The default covers a missing or empty value only; text without a leading number gives 0.
float CParamText::GetFloat(const WCHAR* section, const WCHAR* key, float defaultValue) const
{
    return ReadNonEmpty(section, key, defaultValue, ReadLeadingFloat);
}

double CParamText::GetDouble(const WCHAR* section, const WCHAR* key, double defaultValue) const
{
    return ReadNonEmpty(section, key, defaultValue, ReadLeadingDouble);
}

// An empty value counts as found and is copied with RESULT_OK, unlike in GetPath. On RESULT_FAIL
// the buffer receives the default.
ResultCode CParamText::GetString(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue,
                                 WCHAR* out, uint32_t size) const
{
    WCHAR line[PARAM_LINE_SIZE];
    const WCHAR* text = Lookup(section, key, line);
    if (text != nullptr)
    {
        StringCopyW(out, size, text);
        return RESULT_OK;
    }
    StringCopyW(out, size, defaultValue);
    return RESULT_FAIL;
}

// The prefix goes before the default as well as before a found value, and RESULT_FAIL tells the
// caller that the value was missing or empty.
ResultCode CParamText::GetPath(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* out,
                               uint32_t size, const WCHAR* prefix) const
{
    WCHAR line[PARAM_LINE_SIZE];
    const WCHAR* text = Lookup(section, key, line);
    if (text != nullptr && *text != 0)
    {
        ComposePath(out, size, prefix, text);
        return RESULT_OK;
    }
    // Without a default the caller's buffer keeps what it held.
    if (defaultValue != nullptr && *defaultValue != 0)
        ComposePath(out, size, prefix, defaultValue);
    return RESULT_FAIL;
}
