# The bonus mini-games of the more-bonus page: the sliding jigsaw (level 9), the match-three game of
# shifts (level 10) and the shifting jigsaw (level 11): records, models and pictures, drawn by
# minigame_make_bonus.
set(minigame_bonus_files)
foreach(name _raw.full.Win32/_level_9.raw _raw.full.Win32/_level_9.obj.3dx _raw.full.Win32/_level_9.col.3dx
             _raw.full.Win32/_level_10.raw _raw.full.Win32/_level_10.obj.3dx
             _raw.full.Win32/_level_10.col.3dx _raw.full.Win32/_level_11.raw
             _raw.full.Win32/_level_11.obj.3dx _raw.full.Win32/_level_11.col.3dx textures/bonus_clock.png
             textures/bonus_clock_shadow.png textures/bonus_paper.png textures/bonus_sunset.png
             textures/bonus_match3.png
             textures/bonus_match3_scene.png textures/bonus_jigsaw_frame.png
             textures/bonus_match3_frame.png textures/bonus_match3_mountains.png)
    list(APPEND minigame_bonus_files ${MAIN_STAGE}/${name})
endforeach()
sample_tool_files("Making the bonus mini-games" OUTPUTS ${minigame_bonus_files}
    COMMAND minigame_make_bonus ${MAIN_STAGE} ${APP_NAME})
