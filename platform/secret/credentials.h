#pragma once
// The user's protected storage of generic credentials, kept by the desktop's secret service. Without a
// secret service a credential lives in this process's memory only, until the program ends; it is never
// written to a file.
#include "platform/win32/win32_types.h"

#define CRED_TYPE_GENERIC 1
#define CRED_PERSIST_LOCAL_MACHINE 2
// Longest blob that a credential holds.
#define CRED_MAX_CREDENTIAL_BLOB_SIZE 2560

#define ERROR_NOT_FOUND 1168

// The fields that this storage keeps; the others of the platform's record are not used.
struct CREDENTIALW
{
    DWORD Flags;
    DWORD Type;
    LPWSTR TargetName;
    DWORD CredentialBlobSize;
    BYTE* CredentialBlob;
    DWORD Persist;
    LPWSTR UserName;
};
typedef CREDENTIALW* PCREDENTIALW;

// Stores the blob under the target name of a generic credential, replacing one of that name.
// FALSE with ERROR_INVALID_PARAMETER for another type, no name or an oversized blob.
BOOL CredWriteW(const CREDENTIALW* credential, DWORD flags);
// A copy of the credential, freed by CredFree; FALSE with ERROR_NOT_FOUND when there is none.
BOOL CredReadW(LPCWSTR targetName, DWORD type, DWORD flags, PCREDENTIALW* credential);
BOOL CredDeleteW(LPCWSTR targetName, DWORD type, DWORD flags);
void CredFree(void* buffer);

// Test seam: with memory only set, no secret service is asked and every credential stays in memory.
// Switching empties the memory store.
void SetCredentialsMemoryOnly(bool memoryOnly);
