/*
 * Runs the Windows credential calls through writing, replacing, reading and deleting one generic
 * credential, and checks that bad arguments are refused. Write and Read wrap the calls so that
 * CheckLifecycle can compare plain strings, and the same sequence runs with memory-only storage
 * and with a session bus that cannot be reached. Memory-only mode outlasts a single call, so the
 * tests that switch it on switch it off again at their end.
 */
#include "platform/secret/credentials.h"
#include "platform/win32/kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
const WCHAR kKey[] = u"Kiv Adventure/Pinewood/account password";

bool Write(const WCHAR* key, const std::u16string& secret)
{
    CREDENTIALW credential = {};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<LPWSTR>(key);
    // The size is in bytes, two for each char16_t, and the terminator is not stored.
    credential.CredentialBlobSize = static_cast<DWORD>(secret.size() * 2);
    credential.CredentialBlob = reinterpret_cast<BYTE*>(const_cast<char16_t*>(secret.data()));
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    return CredWriteW(&credential, 0) != FALSE;
}

std::u16string Read(const WCHAR* key)
{
    PCREDENTIALW credential = nullptr;
    // Marker strings keep a missing credential apart from any other failure.
    if (!CredReadW(key, CRED_TYPE_GENERIC, 0, &credential))
        return GetLastError() == ERROR_NOT_FOUND ? u"<none>" : u"<error>";
    // The blob has no terminator, so its length comes from the byte count. It is copied before
    // CredFree gives the memory back.
    std::u16string secret(reinterpret_cast<const char16_t*>(credential->CredentialBlob),
                          credential->CredentialBlobSize / 2);
    EXPECT_EQ(std::u16string(credential->TargetName), std::u16string(key));
    CredFree(credential);
    return secret;
}

// Writes, replaces, reads and deletes one credential, whatever keeps it.
void CheckLifecycle()
{
    // Needs a store without this key and leaves it that way, so the sequence can run more than
    // once in a process.
    EXPECT_EQ(Read(kKey), u"<none>");
    ASSERT_TRUE(Write(kKey, u"hunter2"));
    EXPECT_EQ(Read(kKey), u"hunter2");
    ASSERT_TRUE(Write(kKey, u"p\u00e4ss w\u00f6rd"));
    EXPECT_EQ(Read(kKey), u"p\u00e4ss w\u00f6rd");
    EXPECT_EQ(Read(u"another key"), u"<none>");
    EXPECT_TRUE(CredDeleteW(kKey, CRED_TYPE_GENERIC, 0));
    EXPECT_EQ(Read(kKey), u"<none>");
    EXPECT_FALSE(CredDeleteW(kKey, CRED_TYPE_GENERIC, 0));
}

TEST(CredentialsTest, InMemoryACredentialIsWrittenReplacedReadAndDeleted)
{
    SetCredentialsMemoryOnly(true);
    CheckLifecycle();
    // Switching back forgets what memory held.
    ASSERT_TRUE(Write(kKey, u"kept"));
    SetCredentialsMemoryOnly(false);
    SetCredentialsMemoryOnly(true);
    EXPECT_EQ(Read(kKey), u"<none>");
    SetCredentialsMemoryOnly(false);
}

TEST(CredentialsTest, WithoutASecretServiceTheCredentialLivesInMemory)
{
    // A session bus that nobody serves.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    CheckLifecycle();
}

TEST(CredentialsTest, BadArgumentsAreRefused)
{
    SetCredentialsMemoryOnly(true);
    CREDENTIALW credential = {};
    // CRED_TYPE_GENERIC is 1, so this is another type.
    credential.Type = 2;
    credential.TargetName = const_cast<LPWSTR>(kKey);
    EXPECT_FALSE(CredWriteW(&credential, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    credential.Type = CRED_TYPE_GENERIC;
    credential.CredentialBlobSize = CRED_MAX_CREDENTIAL_BLOB_SIZE + 1;
    // As long as the claimed size, so the length alone is at fault and the pointer covers all of
    // it.
    std::string blob(CRED_MAX_CREDENTIAL_BLOB_SIZE + 1, 'x');
    credential.CredentialBlob = reinterpret_cast<BYTE*>(&blob[0]);
    EXPECT_FALSE(CredWriteW(&credential, 0));
    EXPECT_FALSE(CredWriteW(nullptr, 0));
    PCREDENTIALW out = nullptr;
    EXPECT_FALSE(CredReadW(u"", CRED_TYPE_GENERIC, 0, &out));
    EXPECT_FALSE(CredReadW(kKey, CRED_TYPE_GENERIC, 0, nullptr));
    SetCredentialsMemoryOnly(false);
}
} // namespace
