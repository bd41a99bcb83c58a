/*
 * Forms a list's entry name for the current platform and opens a reader on the first archive that
 * holds it. The name is written to a scratch buffer of the world, so any earlier text there is
 * lost.
 */
#include "game/online/more_games_list.h"

#include "core/format_string.h"
#include "core/param_packer.h"
#include "core/platform_tables.h"
#include "core/program_key.h"
#include "core/world_private.h"
#include "game/world/hidden_objects_world.h"

#include <new>

namespace
{
CParam* OpenFrom(PackerRecord* archive, const WCHAR* name)
{
    if (archive->m_pFile == nullptr || FindPackerEntry(name, archive) != RESULT_OK)
        return nullptr;
    // A failed allocation gives null as well, so OpenArchiveList then tries the main archive.
    return new (std::nothrow) CParamPacker(name, FindPackerEntry, archive, PROGRAM_KEY);
}
} // namespace

CParam* OpenArchiveList(CHiddenObjectsWorld* world, const WCHAR* format)
{
    CWorldPrivate* p = world->m_pPrivate;
    const PlatformRow* platform = world->GetPlatformRow();
    WCHAR* name = p->m_szTempPath;
    FormatStringN(name, MAX_PATH, format, platform != nullptr ? platform->m_szName : u"");
    CParam* list = OpenFrom(&world->m_ExternalPacker, name);
    return list != nullptr ? list : OpenFrom(&p->m_MainPacker, name);
}
