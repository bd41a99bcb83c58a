# The default profile that a new game starts from: the game's world, loaded headless from an archive of
# every other staged file, writes it with its own profile writer. It re-runs when any record changes.
set(PROFILE_WORK ${PROJECT_BINARY_DIR}/sample_stage/profile)
set(profile_archive ${PROFILE_WORK}/Data_full_Win32/${APP_NAME}_full_${PLATFORM_NAME}.pak)
set(profile_external ${DATA_DIR}/${APP_NAME}_external_${PLATFORM_NAME}.pak)
set(default_profile ${RAW_STAGE}/_profile.full.raw)
set(profile_sources ${main_files})
list(REMOVE_ITEM profile_sources ${default_profile})
# Level 0's first param sets the first scene's objective (game string 10) and its done param the last
# one (184); the other levels set theirs (game strings 97 to 103; the library's second param its own; the bonus mini-games 171 to 173).
add_custom_command(OUTPUT ${default_profile}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROFILE_WORK}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROFILE_WORK}/Data_full_Win32
    COMMAND pak_pack --scramble-settings .ini ${profile_archive} ${MAIN_STAGE} ${profile_sources}
    COMMAND ${CMAKE_COMMAND} -E copy ${profile_external} ${PROFILE_WORK}/Data_full_Win32/
    COMMAND make_default_profile ${PROFILE_WORK} ${default_profile} --start-objective 0 0 10
            --start-objective 0 1 184
            --start-objective 1 0 97 --start-objective 1 1 98 --start-objective 2 0 99
            --start-objective 3 0 100 --start-objective 4 0 101 --start-objective 5 0 102
            --start-objective 6 0 103
            --start-objective 7 0 152 --start-objective 8 0 153
            --start-objective 9 0 171 --start-objective 10 0 172 --start-objective 11 0 173
    DEPENDS make_default_profile pak_pack ${profile_sources} ${profile_external}
    COMMENT "Making the default profile"
    VERBATIM)
list(APPEND main_files ${default_profile})
