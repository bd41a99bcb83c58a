# The hidden-object scenes (levels 0, 1, 2, 7 and 8) with their part counts: records, models and pictures
# made by make_scene_sample, which checks the counts.
set(scene_levels 0:34 1:31 2:27 7:28 8:24)
set(scene_files)
foreach(entry ${scene_levels})
    string(REPLACE ":" ";" pair ${entry})
    list(GET pair 0 level)
    list(GET pair 1 parts)
    foreach(model obj col sil)
        list(APPEND scene_files ${RAW_STAGE}/_level_${level}.${model}.3dx)
    endforeach()
    list(APPEND scene_files ${RAW_STAGE}/_level_${level}.raw ${MAIN_STAGE}/textures/scenes/room_${level}.jpg)
    math(EXPR last "${parts} - 1")
    foreach(part RANGE 1 ${last})
        list(APPEND scene_files ${MAIN_STAGE}/textures/scenes/level_${level}_${part}.png)
    endforeach()
endforeach()
sample_tool_files("Drawing the hidden-object scenes" OUTPUTS ${scene_files}
    COMMAND make_scene_sample ${MAIN_STAGE} ${APP_NAME} ${scene_levels})
