#pragma once
// Where a test leaves the pictures it saves.
#include <string>

// $TEST_OUTPUT_DIR when set and not empty, else the test temporary folder; with a subfolder, that folder
// inside it, made when missing. The path ends with '/'.
std::string TestOutputFolder(const std::string& subfolder = "");
