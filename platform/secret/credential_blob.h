#pragma once
// A credential's blob as the secret service keeps it (hexadecimal text, two lowercase digits a byte), and
// the copy of a credential that a read hands out.
#include "platform/secret/credentials.h"

#include <string>

std::string CredentialBlobToHex(const BYTE* bytes, DWORD size);
// The bytes of the text; false when it is not such text or holds more than CRED_MAX_CREDENTIAL_BLOB_SIZE
// bytes.
bool CredentialBlobFromHex(const char* text, std::string* bytes);
// One block freed by CredFree: the record, the blob, then the target name with its terminator; null when
// memory runs out.
PCREDENTIALW MakeCredentialCopy(LPCWSTR targetName, const std::string& bytes);
