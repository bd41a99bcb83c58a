# The menus' sample data: the menu dialog's construction record, the menus' pictures (drawn) and the
# more-games and partner lists.
set(MENU_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/menus)
set(menu_record ${RAW_STAGE}/_menu_dialog.raw)
add_custom_command(OUTPUT ${menu_record}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RAW_STAGE}
    COMMAND make_menu_record ${MENU_SOURCES}/menu_dialog.txt ${menu_record} ${APP_NAME}
    DEPENDS make_menu_record ${MENU_SOURCES}/menu_dialog.txt
    COMMENT "Making the menu dialog's record"
    VERBATIM)
list(APPEND main_files ${menu_record})

set(menu_pictures textures/buttons.nav.png textures/buttons.slider.png textures/buttons.Kiv.png
    textures/extended.edition.png textures/extended.edition.fr.png textures/buttons.profiles.png textures/buttons.langs.png
    textures/logo_platform.128x128.png textures/logo_editor.png textures/logo_graph.png textures/logo_dev.png
    textures.Desktop/more_games.png textures.Desktop/more_bonus.png textures/buttons.games.png
    textures/buttons.social.png)
foreach(piece up_left up up_right left body right bottom_left bottom bottom_right)
    list(APPEND menu_pictures textures/dlg_${piece}.png)
endforeach()
list(TRANSFORM menu_pictures PREPEND ${MAIN_STAGE}/)
sample_tool_files("Drawing the menus' pictures" OUTPUTS ${menu_pictures}
    COMMAND make_menu_pictures ${MAIN_STAGE} ${SAMPLE_FONT_FACE} DEPENDS ${SAMPLE_FONT_FACE})

# The more-games and partner lists: the game looks for each in the external archive, then in the main one.
foreach(list_name MoreGames Partners)
    set(list_file ${MAIN_STAGE}/HiddenObjects.${list_name}.${PLATFORM_NAME}.ini)
    add_custom_command(OUTPUT ${list_file}
        COMMAND ${CMAKE_COMMAND} -E copy ${MENU_SOURCES}/HiddenObjects.${list_name}.${PLATFORM_NAME}.ini ${list_file}
        DEPENDS ${MENU_SOURCES}/HiddenObjects.${list_name}.${PLATFORM_NAME}.ini
        VERBATIM)
    list(APPEND main_files ${list_file})
endforeach()
