// Reads fuzzed bytes as the text that the secret service hands back for a stored credential and checks
// that only whole lowercase hexadecimal text of at most the largest blob is taken, that it is the text
// of the bytes taken, and that the copy a read hands out holds those bytes and the target name.
#include "platform/secret/credential_blob.h"
#include "fuzz/fuzz_check.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
bool LowercaseHex(const std::string& text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The service's text ends at its first zero byte.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string shown(text.c_str());
    std::string bytes = "left over";
    const bool taken = CredentialBlobFromHex(text.c_str(), &bytes);
    Check(taken == (shown.size() % 2 == 0 && shown.size() / 2 <= CRED_MAX_CREDENTIAL_BLOB_SIZE &&
                    LowercaseHex(shown)));
    if (!taken)
        return 0;
    Check(CredentialBlobToHex(reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<DWORD>(bytes.size())) == shown);

    const WCHAR name[] = u"Kiv Adventure/Fuzz/account password";
    PCREDENTIALW copy = MakeCredentialCopy(name, bytes);
    Check(copy != nullptr);
    Check(copy->Type == CRED_TYPE_GENERIC && copy->CredentialBlobSize == bytes.size());
    Check(bytes.empty() || std::memcmp(copy->CredentialBlob, bytes.data(), bytes.size()) == 0);
    Check(std::u16string(copy->TargetName) == name);
    CredFree(copy);
    return 0;
}
