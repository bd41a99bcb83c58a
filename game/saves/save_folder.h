#pragma once
// The user's save folder: "<APPDATA>/Kiv Adventure\<application>\", each saved file named
// "<application>.v2.<name>" in it; files of the older naming "<APPDATA>/Kiv Adventure/<application>/
// <application>.<name>" are moved into place when first read.
#include "core/result.h"
#include "platform/win32/win32_types.h"

class CHiddenObjectsWorld;

// Creates every folder of the path in turn ('/' become '\\' in place; a drive root is never made):
// 0, or RESULT_FAIL when one cannot be made and does not exist.
ResultCode CreateFolders(WCHAR* path);
// Removes what saves cut short (by a kill, say) left in the world's save folder: its own temporary
// files only.
void ClearSaveLeftovers(CHiddenObjectsWorld* world);
