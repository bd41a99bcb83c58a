/*
 * Builds a request address and, beside it, the same text without percent encoding, and computes an
 * MD5 check value over a key and a text. Each append extends both strings, so they stay in step
 * and differ only where a value needed encoding.
 */
#include "game/online/score_request.h"

#include "platform/win32/utf16.h"

#include <md5.h>

namespace
{
bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

const char HEX_UPPER[] = "0123456789ABCDEF";
} // namespace

CScoreRequestText::CScoreRequestText(const WCHAR* server)
    : m_szAddress(server != nullptr ? server : u""), m_szPlain(m_szAddress)
{
}

void CScoreRequestText::AppendLiteral(const WCHAR* text)
{
    m_szAddress += text;
    m_szPlain += text;
}

void CScoreRequestText::AppendValue(const WCHAR* value)
{
    if (value == nullptr)
        return;
    m_szPlain += value;
    // Encoding works on UTF-8 bytes: a space becomes %20, and U+00E9 becomes %C3%A9.
    for (const char byte : Utf16ToUtf8(value))
    {
        // Unsigned, so that bytes from 0x80 up give table indexes from 0 to 15.
        const auto c = static_cast<unsigned char>(byte);
        if (IsUnreserved(c))
        {
            m_szAddress += static_cast<char16_t>(c);
            continue;
        }
        m_szAddress += u'%';
        m_szAddress += static_cast<char16_t>(HEX_UPPER[c >> 4]);
        m_szAddress += static_cast<char16_t>(HEX_UPPER[c & 0xF]);
    }
}

void CScoreRequestText::AppendPair(const WCHAR* name, const WCHAR* value)
{
    AppendLiteral(name);
    AppendValue(value);
}

void CScoreRequestText::AppendNumber(int64_t value)
{
    const std::string digits = std::to_string(value);
    const std::u16string text(digits.begin(), digits.end());
    AppendLiteral(text.c_str());
}

std::u16string ComputeCheckValue(const std::string& key, const std::u16string& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t c : text)
        bytes += static_cast<char>(c & 0xFF);
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const uint8_t*>(key.data()), key.size());
    MD5Update(&context, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    char digits[MD5_DIGEST_STRING_LENGTH];
    MD5End(&context, digits);
    // The length includes the closing null, which is left out.
    return std::u16string(digits, digits + MD5_DIGEST_STRING_LENGTH - 1);
}
