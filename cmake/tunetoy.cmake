set(TT_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TT_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
# The notes of the sound bank's scores, which the build writes for the content generator.
set(TT_SCORE_TIMES ${CMAKE_BINARY_DIR}/score_times.txt)

# Shared helpers for the project's targets.

function(tt_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
    if(TT_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(TT_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# tt_add_library(NAME [DEPS dep...] [PRIVATE dep...] [FOLDERS sub...] [RULE behaviour|runtime]
#                [SEES folder...]): a static library of the .cpp files of the current folder and of
# its FOLDERS, or an interface library while they hold headers only. DEPS are what the library's
# headers include (passed on to its users), PRIVATE what only its .cpp files include. RULE names
# what the folder's files may include; a build step checks every file of the folder (FOLDERS
# too) against it and stops the build, naming the file, the line and the rule, when one breaks
# it (cmake/check_includes.cmake says the rules in full):
#   behaviour  behaviour code: the display API (the headers directly in platform/display/), the
#              ports (the headers directly in platform/) and its own folder; nothing above it
#              (app/), no sibling behaviour folder but those it SEES, no Qt, YAML, FluidSynth or
#              files, nor the platform's device layers
#   runtime    the display runtime: the ports, not the device layers (sound, host, net, render) nor
#              anything above it; its API headers carry no Qt and include none of its FOLDERS
#   ports      the ports (tt_check_includes only): each other and the standard library
function(tt_add_library name)
    cmake_parse_arguments(A "" "RULE" "DEPS;PRIVATE;FOLDERS;SEES" ${ARGN})
    set(_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(f ${A_FOLDERS})
        list(APPEND _globs ${CMAKE_CURRENT_SOURCE_DIR}/${f}/*.cpp)
    endforeach()
    file(GLOB _src CONFIGURE_DEPENDS ${_globs})
    if(_src)
        add_library(${name} STATIC ${_src})
        target_include_directories(${name} PUBLIC ${TT_SRC})
        target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE})
        tt_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${TT_SRC})
        target_link_libraries(${name} INTERFACE ${A_DEPS})
    endif()
    if(A_RULE)
        tt_check_includes(${name} ${A_RULE} FOLDERS ${A_FOLDERS} SEES ${A_SEES})
    endif()
endfunction()

# tt_check_includes(NAME RULE [FOLDERS sub...] [SEES folder...]): a build step that checks the
# includes of every .cpp and .h file of the current folder and its FOLDERS against a rule of
# tt_add_library (cmake/check_includes.cmake). New files are found on the next build
# (CONFIGURE_DEPENDS); a changed file is checked again.
function(tt_check_includes name rule)
    cmake_parse_arguments(A "" "" "FOLDERS;SEES" ${ARGN})
    set(_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(f ${A_FOLDERS})
        list(APPEND _globs ${CMAKE_CURRENT_SOURCE_DIR}/${f}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${f}/*.h)
    endforeach()
    file(GLOB _files CONFIGURE_DEPENDS ${_globs})
    file(RELATIVE_PATH _folder ${TT_SRC} ${CMAKE_CURRENT_SOURCE_DIR})
    set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_includes.stamp)
    add_custom_command(OUTPUT ${_stamp}
        COMMAND ${CMAKE_COMMAND} -DRULE=${rule} -DFOLDER=${_folder} -DDIR=${CMAKE_CURRENT_SOURCE_DIR}
                "-DSEES=${A_SEES}" "-DFILES=${_files}" -DROOT=${CMAKE_SOURCE_DIR} -DSTAMP=${_stamp}
                -P ${TT_CMAKE_DIR}/check_includes.cmake
        DEPENDS ${_files} ${TT_CMAKE_DIR}/check_includes.cmake
        COMMENT "Checking what ${name} includes (${rule} rule)"
        VERBATIM)
    add_custom_target(${name}_includes ALL DEPENDS ${_stamp})
    if(TARGET ${name})
        add_dependencies(${name} ${name}_includes)
    endif()
endfunction()

# tt_table_rows(TARGET TABLE OUT ROW): the rows of the shared table assets/tables/TABLE.txt as C++,
# for TARGET to include as "OUT" (a path under the generated folder, such as
# shell/nav_button_rows.inc): one line a row, ROW with each @COLUMN@ replaced by the C++ form of
# the row's cell (cmake/table_rows.cmake). A malformed table stops the build naming its line.
function(tt_table_rows target table out row)
    set(_table ${CMAKE_SOURCE_DIR}/assets/tables/${table}.txt)
    set(_out ${TT_GENERATED_DIR}/${out})
    add_custom_command(OUTPUT ${_out}
        COMMAND ${CMAKE_COMMAND} -DTABLE=${_table} -DROW=${row} -DOUT=${_out} -P ${TT_CMAKE_DIR}/table_rows.cmake
        DEPENDS ${_table} ${TT_CMAKE_DIR}/table_rows.cmake
        COMMENT "Reading the table ${table}.txt for ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${_out})
    target_include_directories(${target} PUBLIC ${TT_GENERATED_DIR})
endfunction()

# tt_add_test(NAME DEPS dep...): one GoogleTest binary of the .cpp files of the current folder,
# with the shared test main (a headless Qt application) and fixture helpers.
function(tt_add_test name)
    cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT _src)
        return()
    endif()
    add_executable(${name} ${_src})
    target_link_libraries(${name} PRIVATE tt_test_support ${A_DEPS})
    tt_warnings(${name})
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TT_SOURCE_DIR=${CMAKE_SOURCE_DIR};TT_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
