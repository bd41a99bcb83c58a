# The shoot level (level 5) and the jigsaw (level 6): records, models and pictures, drawn by
# minigame_sample_b.
set(minigames_b_files)
foreach(name _raw.full.Win32/_level_5.raw _raw.full.Win32/_level_5.obj.3dx _raw.full.Win32/_level_5.col.3dx
             _raw.full.Win32/_level_6.raw _raw.full.Win32/_level_6.obj.3dx _raw.full.Win32/_level_6.col.3dx
             textures/shoot_background.png textures/shoot_target_0.png
             textures/shoot_target_1.png textures/shoot_target_2.png textures/shoot_target_3.png
             textures/shoot_target_4.png textures/shoot_target_5.png textures/jigsaw_background.png
             textures/jigsaw_picture.png)
    list(APPEND minigames_b_files ${MAIN_STAGE}/${name})
endforeach()
sample_tool_files("Making the shoot and jigsaw levels" OUTPUTS ${minigames_b_files}
    COMMAND minigame_sample_b ${MAIN_STAGE} ${APP_NAME})
