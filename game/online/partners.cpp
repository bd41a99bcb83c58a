#include "core/param.h"
#include "game/online/more_games_list.h"
#include "game/world/hidden_objects_world.h"

ResultCode CHiddenObjectsWorld::OnLoadPartners()
{
    // Only looked up: the partners' pages come from the game's own settings.
    delete OpenArchiveList(this, PARTNERS_LIST_NAME);
    return RESULT_OK;
}
