# The start flags file beside the archives, made from sample/start_flags.txt.
set(START_FLAGS_RULES ${CMAKE_CURRENT_SOURCE_DIR}/start_flags.txt)
set(start_flags_file ${DATA_DIR}/prefetch.params)
add_custom_command(OUTPUT ${start_flags_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DATA_DIR}
    COMMAND make_start_flags ${START_FLAGS_RULES} ${start_flags_file}
    DEPENDS make_start_flags ${START_FLAGS_RULES}
    COMMENT "Making the start flags"
    VERBATIM)
list(APPEND SAMPLE_OUTPUTS ${start_flags_file})
