/*
 * Converts a credential's blob to and from hexadecimal text, and packs a credential into a single
 * heap block. The text form lets bytes of 0 pass through interfaces that take null-terminated
 * strings.
 */
#include "platform/secret/credential_blob.h"

#include <cstdlib>
#include <cstring>

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Uppercase digits are refused too, since the writer produces lowercase ones only.
    return -1;
}
} // namespace

std::string CredentialBlobToHex(const BYTE* bytes, DWORD size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2u);
    for (DWORD i = 0; i < size; ++i)
    {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

bool CredentialBlobFromHex(const char* text, std::string* bytes)
{
    const size_t length = std::strlen(text);
    // An even length also keeps text[i + 1] below inside the text. A refusal here leaves the
    // output untouched, while a bad digit later leaves the bytes decoded so far.
    if (length % 2 != 0 || length / 2 > CRED_MAX_CREDENTIAL_BLOB_SIZE)
        return false;
    bytes->clear();
    for (size_t i = 0; i < length; i += 2)
    {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // "4f" gives 4 and 15, so 4 << 4 | 15 = 79.
        bytes->push_back(static_cast<char>(high << 4 | low));
    }
    return true;
}

PCREDENTIALW MakeCredentialCopy(LPCWSTR targetName, const std::string& bytes)
{
    const std::u16string name(targetName);
    const size_t nameOffset = sizeof(CREDENTIALW) + bytes.size();
    const size_t nameBytes = (name.size() + 1) * sizeof(WCHAR);
    // The spare alignof(WCHAR) bytes leave room for moving the name up to its alignment. Zeroed
    // memory leaves Flags 0 and UserName null.
    auto* block = static_cast<BYTE*>(std::calloc(1, nameOffset + nameBytes + alignof(WCHAR)));
    if (block == nullptr)
        return nullptr;
    auto* record = reinterpret_cast<CREDENTIALW*>(block);
    record->Type = CRED_TYPE_GENERIC;
    record->Persist = CRED_PERSIST_LOCAL_MACHINE;
    record->CredentialBlobSize = static_cast<DWORD>(bytes.size());
    record->CredentialBlob = block + sizeof(CREDENTIALW);
    if (!bytes.empty())
        std::memcpy(record->CredentialBlob, bytes.data(), bytes.size());
    // Rounds up, since a blob of odd size would misalign the name: with 2-byte characters, offset
    // 51 becomes 52.
    const size_t aligned = (nameOffset + alignof(WCHAR) - 1) / alignof(WCHAR) * alignof(WCHAR);
    record->TargetName = reinterpret_cast<LPWSTR>(block + aligned);
    std::memcpy(record->TargetName, name.c_str(), nameBytes);
    return record;
}
