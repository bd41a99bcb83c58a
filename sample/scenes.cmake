# The hidden-object scenes (levels 0 to 2): records, models and pictures made by make_scene_sample.
set(scene_files)
foreach(level 0 1 2)
    foreach(model obj col sil)
        list(APPEND scene_files ${RAW_STAGE}/_level_${level}.${model}.3dx)
    endforeach()
endforeach()
foreach(picture room_0 room_1 room_2 arrow_0 arrow_180 box_-15 box_0 candle_0 candle_20 compass_-20
                compass_10 cup_0 cup_25 drawer_0 flame_0 glass_-15 glass_10 ink_0 key_-30 lantern_0 lens_-10
                lever_0 map_-25 map_20 plant_0 quill_45 ring_10 spoon_30 watch_15 wisp_0)
    list(APPEND scene_files ${MAIN_STAGE}/textures/scenes/${picture}.png)
endforeach()
list(APPEND scene_files ${RAW_STAGE}/_level_0.raw ${RAW_STAGE}/_level_1.raw ${RAW_STAGE}/_level_2.raw)
sample_tool_files("Drawing the hidden-object scenes" OUTPUTS ${scene_files}
    COMMAND make_scene_sample ${MAIN_STAGE} ${APP_NAME})
