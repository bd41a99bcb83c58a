#pragma once
// Names of engine resources: the part of a path relative to the data folder, and owned copies.
#include "platform/win32/win32_types.h"

#include <cstddef>

struct CWorldPrivate;

// The path without the world's data-folder prefix (m_nResourceNameOffset characters, never more than the
// path has); with the offset -1 its file-name part.
const WCHAR* ResourceRelativeName(const CWorldPrivate* privateBlock, const WCHAR* path);

// A new[] copy of the text (null for null or when memory runs out).
WCHAR* DuplicateName(const WCHAR* text);
// Frees *name and stores a copy of text in its place.
void ReplaceName(WCHAR** name, const WCHAR* text);
// folder + name into out (size units); false, and nothing written, when the joined path does not fit.
bool JoinPath(WCHAR* out, size_t size, const WCHAR* folder, const WCHAR* name);
