# Shared build rules: warnings, sanitizers and one library target per folder.

add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra -Werror)

if(SANITIZE)
    # GCC leaves float-to-integer conversions out of "undefined"; they are checked too.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(COVERAGE)
    add_compile_options(--coverage -O0)
    add_link_options(--coverage)
endif()

if(FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "FUZZ needs clang (configure with CXX=clang++)")
    endif()
    # The first undefined-behaviour report stops the target, so the fuzzer keeps the input as a crash.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# project_library(<target> [DEPS <public deps>...] [PRIVATE_DEPS <deps>...])
# Builds every .cpp of the calling folder (and its sub-folders listed in SUBDIRS) into one static library.
function(project_library name)
    cmake_parse_arguments(L "" "" "DEPS;PRIVATE_DEPS;SUBDIRS" ${ARGN})
    set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(sub ${L_SUBDIRS})
        list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${globs})
    if(NOT sources)
        # A folder whose code is still to come: headers only.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
        target_link_libraries(${name} INTERFACE ${L_DEPS} ${L_PRIVATE_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS} project_warnings)
endfunction()

# project_embed(<target> <file> <symbol>): compiles the file's bytes into the target.
function(project_embed target input symbol)
    get_filename_component(name ${input} NAME)
    set(output ${PROJECT_BINARY_DIR}/generated/embed/${symbol}.cpp)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
        DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
        COMMENT "Embedding ${name}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()
