/*
 * Replaces the stored more-games list and its on/off switch with those from the archives; without
 * a list both stay unchanged and the load still succeeds.
 */
#include "core/param.h"
#include "game/online/more_games_list.h"
#include "game/world/hidden_objects_world.h"

ResultCode CHiddenObjectsWorld::LoadMoreGames()
{
    HiddenObjectsGameData* data = GameData();
    CParam* list = OpenArchiveList(this, MORE_GAMES_LIST_NAME);
    if (list == nullptr)
        return RESULT_OK;
    delete data->m_pMoreGamesList;
    data->m_pMoreGamesList = list;
    data->m_bMoreGames = list->GetBool(u"MORE_GAMES", u"ENABLE_MORE_GAMES", 0) ? 1 : 0;
    return RESULT_OK;
}
