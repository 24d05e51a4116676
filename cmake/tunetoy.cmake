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

# tt_add_library(NAME [DEPS dep...] [PRIVATE dep...] [RULE behaviour|runtime]): a static library of
# the .cpp files of the current folder, or an interface library while the folder has headers only.
# DEPS are what the library's headers include (passed on to its users), PRIVATE what only its .cpp
# files include. RULE names what the folder's files may include; a build step checks every file of
# the folder against it and stops the build, naming the file and the line, when one breaks it:
#   behaviour  behaviour code: the display API and the ports only (no Qt, YAML, FluidSynth,
#              files, nor the platform's device layers)
#   runtime    the display runtime: the ports, not the device layers (sound, host, net, render)
function(tt_add_library name)
    cmake_parse_arguments(A "" "RULE" "DEPS;PRIVATE" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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
        tt_check_includes(${name} ${A_RULE})
    endif()
endfunction()

# A build step that checks the includes of every .cpp and .h file of the current folder against a
# rule of tt_add_library (cmake/check_includes.cmake). New files are found on the next build
# (CONFIGURE_DEPENDS); a changed file is checked again.
function(tt_check_includes name rule)
    file(GLOB _files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_includes.stamp)
    add_custom_command(OUTPUT ${_stamp}
        COMMAND ${CMAKE_COMMAND} -DRULE=${rule} "-DFILES=${_files}" -DROOT=${CMAKE_SOURCE_DIR} -DSTAMP=${_stamp}
                -P ${TT_CMAKE_DIR}/check_includes.cmake
        DEPENDS ${_files} ${TT_CMAKE_DIR}/check_includes.cmake
        COMMENT "Checking what ${name} includes (${rule} rule)"
        VERBATIM)
    add_custom_target(${name}_includes ALL DEPENDS ${_stamp})
    add_dependencies(${name} ${name}_includes)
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
