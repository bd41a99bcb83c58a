# The match-three level (3) and the sliding puzzle (4): records, models and pictures, drawn by
# minigame_make_a.
set(minigame_a_files)
foreach(name _raw.full.Win32/_level_3.raw _raw.full.Win32/_level_3.obj.3dx _raw.full.Win32/_level_3.col.3dx
             _raw.full.Win32/_level_4.raw _raw.full.Win32/_level_4.obj.3dx _raw.full.Win32/_level_4.col.3dx
             textures/match3_scene.png textures/match3_pieces.png textures/sliding_scene.png
             textures/sliding_picture.png textures/minigame_arrow.png)
    list(APPEND minigame_a_files ${MAIN_STAGE}/${name})
endforeach()
sample_tool_files("Making the match-three and sliding puzzle levels" OUTPUTS ${minigame_a_files}
    COMMAND minigame_make_a ${MAIN_STAGE} ${APP_NAME})
