#pragma once
// The process-wide settings every new session starts from.
#include "platform/wininet/internet_session.h"

InternetSettings InternetDefaultSettings();
// option: INTERNET_OPTION_CONNECT_TIMEOUT or INTERNET_OPTION_RECEIVE_TIMEOUT.
void SetInternetDefaultTimeout(DWORD option, DWORD milliseconds);
// The certificate authorities that sessions opened from now on trust (empty: the system's): a test
// trusts the authority of its own local server this way.
void SetInternetTrustedCaFile(const std::string& path);
