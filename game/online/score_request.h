#pragma once
// One queued score upload, and the texts of the score service's requests: every value is percent-encoded
// in the address, while the check value covers the plain texts, as the service expects.
#include "platform/win32/win32_types.h"

#include <cstdint>
#include <string>

struct ScoreRequest
{
    std::u16string m_szText; // the whole request address
    uint8_t m_nSlot;
    uint8_t m_nMode;
};

// Digits of a check value.
constexpr uint32_t CHECK_VALUE_LENGTH = 32;

// A request address that grows part by part, beside the plain text of the same parts.
class CScoreRequestText
{
public:
    // The server address opens both texts as it stands.
    explicit CScoreRequestText(const WCHAR* server);

    // A part of the protocol, the same in both texts.
    void AppendLiteral(const WCHAR* text);
    // UTF-8, every byte but letters, digits and "-._~" as "%XX", in the address; as it is in the plain text.
    void AppendValue(const WCHAR* value);
    // The literal, then the value.
    void AppendPair(const WCHAR* name, const WCHAR* value);
    // Decimal in both.
    void AppendNumber(int64_t value);

    const std::u16string& Address() const { return m_szAddress; }
    const std::u16string& Plain() const { return m_szPlain; }

private:
    std::u16string m_szAddress;
    std::u16string m_szPlain;
};

// MD5 over the key's bytes followed by the low byte of each character of the text, as lower-case
// hexadecimal digits, two per digest byte.
std::u16string ComputeCheckValue(const std::string& key, const std::u16string& text);
