/*
 * Writes, reads and deletes generic credentials through libsecret, with a map in memory for those
 * the service did not take. A write tries the service first and falls back to the map; a read asks
 * the map first and then the service; a delete tries both. The UTF-8 form of the target name is
 * the key in both places. An entry in the map is therefore newer than what the service may hold
 * under that name, and each successful service write must remove it. The service calls are
 * synchronous and block the caller until they finish.
 */
#include "platform/secret/credentials.h"

#include "platform/secret/credential_blob.h"
#include "platform/win32/kernel.h"
#include "platform/win32/utf16.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace
{
const SecretSchema* CredentialSchema()
{
    // The schema name and the "target" attribute are both matched on lookup, so changing either
    // hides the credentials already stored. The attribute list ends at the null name.
    static const SecretSchema schema = {"kiv.adventure.GenericCredential",
                                        SECRET_SCHEMA_NONE,
                                        {{"target", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// While set, the three service helpers return false at once, which sends writes to the map and
// makes reads and deletes rely on it alone.
bool g_memoryOnly = false;

// Credentials that no secret service took, by target name; blobs kept as bytes.
std::map<std::string, std::string>& MemoryStore()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::map<std::string, std::string> store;
    return store;
}

bool ServiceStore(const std::string& target, const std::string& hex)
{
    if (g_memoryOnly)
        return false;
    GError* error = nullptr;
    const std::string label = "Kiv Adventure: " + target;
    // The secret goes in as null-terminated text, which is why callers pass hex and not the raw
    // blob. The attribute pairs after the error argument must end with null.
    const gboolean stored =
        secret_password_store_sync(CredentialSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), hex.c_str(),
                                   nullptr, &error, "target", target.c_str(), nullptr);
    if (error != nullptr)
        g_error_free(error);
    return stored != FALSE;
}

// True when the service answered; the hex text is empty when it holds nothing of that name.
bool ServiceLookUp(const std::string& target, std::string* hex)
{
    if (g_memoryOnly)
        return false;
    GError* error = nullptr;
    gchar* text =
        secret_password_lookup_sync(CredentialSchema(), nullptr, &error, "target", target.c_str(), nullptr);
    // A null text has two meanings: with an error the lookup failed, without one nothing matched.
    // Only the first makes this return false.
    if (error != nullptr)
    {
        g_error_free(error);
        return false;
    }
    hex->clear();
    if (text != nullptr)
    {
        *hex = text;
        // Text from a lookup is released by libsecret's own function, which also wipes it.
        secret_password_free(text);
    }
    return true;
}

bool ServiceClear(const std::string& target)
{
    if (g_memoryOnly)
        return false;
    GError* error = nullptr;
    const gboolean cleared =
        secret_password_clear_sync(CredentialSchema(), nullptr, &error, "target", target.c_str(), nullptr);
    if (error != nullptr)
        g_error_free(error);
    // libsecret answers true only if something was removed, so false covers both a failure and a
    // name it does not hold.
    return cleared != FALSE;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

bool IsValidTarget(LPCWSTR targetName, DWORD type)
{
    return type == CRED_TYPE_GENERIC && targetName != nullptr && targetName[0] != 0;
}
} // namespace

BOOL CredWriteW(const CREDENTIALW* credential, DWORD)
{
    // The type and name are checked before the blob. A null blob pointer is accepted only with
    // size 0, and 2560 bytes is the largest size that passes, the same limit that decoding applies
    // on a read.
    if (credential == nullptr || !IsValidTarget(credential->TargetName, credential->Type) ||
        credential->CredentialBlobSize > CRED_MAX_CREDENTIAL_BLOB_SIZE ||
        (credential->CredentialBlobSize > 0 && credential->CredentialBlob == nullptr))
        return Fail(ERROR_INVALID_PARAMETER);
    const std::string target = Utf16ToUtf8(credential->TargetName);
    const std::string bytes(reinterpret_cast<const char*>(credential->CredentialBlob),
                            credential->CredentialBlobSize);
    // Once the service has the new blob, an older copy in the map must go, or reads would keep
    // returning it. If the service refuses, the map entry is added or replaced and the write still
    // succeeds.
    if (ServiceStore(target, CredentialBlobToHex(credential->CredentialBlob, credential->CredentialBlobSize)))
        MemoryStore().erase(target);
    else
        MemoryStore()[target] = bytes;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL CredReadW(LPCWSTR targetName, DWORD type, DWORD, PCREDENTIALW* credential)
{
    if (credential == nullptr || !IsValidTarget(targetName, type))
        return Fail(ERROR_INVALID_PARAMETER);
    *credential = nullptr;
    const std::string target = Utf16ToUtf8(targetName);
    std::string bytes;
    // The map wins because its entry dates from a write that the service did not take; the service
    // may still hold an older blob of that name.
    auto kept = MemoryStore().find(target);
    if (kept != MemoryStore().end())
        bytes = kept->second;
    else
    {
        std::string hex;
        // No answer, no entry and text that does not decode all end as ERROR_NOT_FOUND, with the
        // caller's pointer already null.
        if (!ServiceLookUp(target, &hex) || hex.empty() || !CredentialBlobFromHex(hex.c_str(), &bytes))
            return Fail(ERROR_NOT_FOUND);
    }

    // The caller gets its own block and must release it with CredFree; later writes or deletes do
    // not change it.
    PCREDENTIALW record = MakeCredentialCopy(targetName, bytes);
    if (record == nullptr)
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    *credential = record;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL CredDeleteW(LPCWSTR targetName, DWORD type, DWORD)
{
    if (!IsValidTarget(targetName, type))
        return Fail(ERROR_INVALID_PARAMETER);
    const std::string target = Utf16ToUtf8(targetName);
    // Both removals run before either result is tested. Stopping after the map would let an older
    // blob in the service reappear on the next read.
    const bool kept = MemoryStore().erase(target) > 0;
    const bool cleared = ServiceClear(target);
    if (!kept && !cleared)
        return Fail(ERROR_NOT_FOUND);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

void CredFree(void* buffer)
{
    // Matches the calloc in MakeCredentialCopy. The record, blob and name share one block, so this
    // single call releases them all, and null is accepted.
    std::free(buffer);
}

void SetCredentialsMemoryOnly(bool memoryOnly)
{
    g_memoryOnly = memoryOnly;
    // Runs on every call, even when the setting does not change, so each call starts from an empty
    // map.
    MemoryStore().clear();
}
