#pragma once
// libcurl's result codes as WinINet error codes.
#include "platform/wininet/wininet.h"

#include <curl/curl.h>

DWORD InternetErrorFromCurl(CURLcode code);
