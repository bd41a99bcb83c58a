#include "core/param.h"
#include "game/hidden_objects_world.h"
#include "game/more_games_list.h"

ResultCode CHiddenObjectsWorld::OnLoadPartners()
{
    // Only looked up: the partners' pages come from the game's own settings.
    delete OpenArchiveList(this, PARTNERS_LIST_NAME);
    return RESULT_OK;
}
