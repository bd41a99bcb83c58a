# The in-game widgets' data: their pictures drawn into the main archive (the splash screens into the data
# folder), the toolbar's and the menu bar's pictures, and the widgets' construction files with the
# layered screens' meshes.

set(widget_pictures textures/flashlight.png textures/touch.png textures/loading_small.png
    textures/loading_big.png textures/background.png textures/intro_background.png
    textures.Desktop/logo_publisher.1024x768.jpg
    textures.Desktop/logo_studio.1024x768.jpg textures.Desktop/logo_collection.1024x768.jpg
    textures/timer.png textures/hint.png textures/bubble_up_left.png textures/bubble_up.png
    textures/bubble_up_right.png textures/bubble_left.png textures/bubble_body.png textures/bubble_right.png
    textures/bubble_bottom_left.png textures/bubble_bottom.png textures/bubble_bottom_right.png
    textures/bubble_arrow.png textures/particule.4x4.png textures/pulse.4x4.png)
foreach(screen 0 1)
    foreach(layer sky hills front frame)
        list(APPEND widget_pictures textures/title_${screen}_${layer}.png)
    endforeach()
endforeach()
# The ending's closing words in French.
list(APPEND widget_pictures textures/title_1_front.fr.png)
list(TRANSFORM widget_pictures PREPEND ${MAIN_STAGE}/)
set(splash_screen ${DATA_DIR}/splashscreen_1_1024x768.jpg ${DATA_DIR}/splashscreen_2_1024x768.jpg)
add_custom_command(OUTPUT ${widget_pictures} ${splash_screen}
    COMMAND make_widget_pictures ${MAIN_STAGE} ${DATA_DIR} ${SAMPLE_FONT_FACE}
    DEPENDS make_widget_pictures ${SAMPLE_FONT_FACE}
    COMMENT "Drawing the widgets' pictures"
    VERBATIM)
list(APPEND main_files ${widget_pictures})
list(APPEND SAMPLE_OUTPUTS ${splash_screen})

set(toolbar_pictures)
foreach(piece up_left up up_right left body right bottom_left bottom bottom_right)
    list(APPEND toolbar_pictures ${MAIN_STAGE}/textures.Desktop/toolbar_${piece}.png)
endforeach()
list(APPEND toolbar_pictures ${MAIN_STAGE}/textures.Desktop/menubar.60x768.png
                             ${MAIN_STAGE}/textures/buttons.ingame.png ${MAIN_STAGE}/textures/buttons.modes.png)
sample_tool_files("Drawing the toolbar pictures" OUTPUTS ${toolbar_pictures}
    COMMAND make_toolbar_pictures ${MAIN_STAGE})

set(widget_records ${RAW_STAGE}/_menu_hint.raw ${RAW_STAGE}/_menu_stars.raw)
foreach(screen 0 1)
    list(APPEND widget_records ${RAW_STAGE}/_menu_${screen}.raw ${RAW_STAGE}/_menu_${screen}.obj.3dx
                               ${RAW_STAGE}/_menu_${screen}.col.3dx)
endforeach()
sample_tool_files("Making the widgets' construction files" OUTPUTS ${widget_records}
    COMMAND make_widget_records ${RAW_STAGE} ${APP_NAME})
