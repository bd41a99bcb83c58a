# The game's texts beside the string tables: the credits (sample/texts/LANG.credits_main.txt followed by the
# lines of its language's sources and licences, sample/credits/LANG.txt) and the legal texts
# (*.copyrights.txt), in the main archive.
set(TEXT_SOURCES_DIR ${CMAKE_CURRENT_SOURCE_DIR}/texts)
set(CREDITS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/credits)
file(GLOB credits_lists CONFIGURE_DEPENDS ${CREDITS_DIR}/*.txt)
file(GLOB text_sources CONFIGURE_DEPENDS ${TEXT_SOURCES_DIR}/*.txt)
list(SORT text_sources)
set(text_tables)
foreach(src ${text_sources})
    get_filename_component(name ${src} NAME_WLE)
    list(APPEND text_tables ${MAIN_STAGE}/strings/_strings.${name}.utf8.ucs2.raw
                            ${MAIN_STAGE}/strings/_strings.${name}.utf8.indexed.ucs2.raw)
endforeach()
sample_tool_files("Making the credits and legal texts" OUTPUTS ${text_tables}
    COMMAND make_game_texts ${MAIN_STAGE}/strings ${CREDITS_DIR} ${text_sources}
    DEPENDS ${credits_lists} ${text_sources})
