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

# tt_add_library(NAME DEPS dep...): a static library of the .cpp files of the current folder, or
# an interface library while the folder has headers only.
function(tt_add_library name)
    cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
    file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(_src)
        add_library(${name} STATIC ${_src})
        target_include_directories(${name} PUBLIC ${TT_SRC})
        target_link_libraries(${name} PUBLIC ${A_DEPS})
        tt_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${TT_SRC})
        target_link_libraries(${name} INTERFACE ${A_DEPS})
    endif()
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
