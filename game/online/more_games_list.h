#pragma once
// The settings lists that travel in the archives beside the external settings.
#include "platform/win32/win32_types.h"

class CHiddenObjectsWorld;
class CParam;

constexpr const WCHAR* MORE_GAMES_LIST_NAME = u"HiddenObjects.MoreGames.%s.ini";
constexpr const WCHAR* PARTNERS_LIST_NAME = u"HiddenObjects.Partners.%s.ini";

// A reader over the list named by the format with the platform's name (formed in the scratch path):
// from the external archive while it is open and holds the list, else from the main archive; null when
// neither holds it. The caller deletes it.
CParam* OpenArchiveList(CHiddenObjectsWorld* world, const WCHAR* format);
