#pragma once
// The whole screen of a test's X server as a PNG file.
#include <string>

class CX11Client;

// False when the screen cannot be read or the file written.
bool SaveScreenPng(CX11Client& client, const std::string& path);
