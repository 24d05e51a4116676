# cmake -DFIXTURES=tests/fixtures/tables -DWORK=dir -P table_rows_test.cmake
#
# The build's table reader (cmake/table_rows.cmake) refuses each malformed table of the fixtures,
# naming the file, the line its first line expects and what is wrong, and writes the good table's
# rows as the fixture's good.inc says.
cmake_policy(VERSION 3.25)
set(_reader ${CMAKE_CURRENT_LIST_DIR}/../../cmake/table_rows.cmake)
set(_faults "")
file(GLOB _bad ${FIXTURES}/bad_*.txt)
if(NOT _bad)
    message(FATAL_ERROR "no malformed tables in ${FIXTURES}")
endif()
foreach(_table IN LISTS _bad)
    file(STRINGS ${_table} _first LIMIT_COUNT 1)
    string(REGEX REPLACE "^# expect: " "" _expected "${_first}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DTABLE=${_table} "-DROW={@key@}," -DOUT=${WORK}/bad.inc
                            -P ${_reader}
                    RESULT_VARIABLE _result ERROR_VARIABLE _error OUTPUT_QUIET)
    # CMake wraps a long message: its words are compared, not its line breaks.
    string(REGEX REPLACE "[ \n]+" " " _error "${_error}")
    string(FIND "${_error}" "${_table}:${_expected}" _at)
    if(_result EQUAL 0)
        string(APPEND _faults "${_table}: read without a fault\n")
    elseif(_at LESS 0)
        string(APPEND _faults "${_table}: expected '${_expected}', got: ${_error}\n")
    endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DTABLE=${FIXTURES}/good.txt
    "-DROW={@key@, @hit@, @lang@, @frame@, @ad@, @half@, @notes@, @notes_count@, @more@, @more_count@, @pages@},"
    -DOUT=${WORK}/good.inc -P ${_reader} RESULT_VARIABLE _result ERROR_VARIABLE _error)
if(NOT _result EQUAL 0)
    string(APPEND _faults "good.txt refused: ${_error}\n")
else()
    file(READ ${WORK}/good.inc _got)
    file(READ ${FIXTURES}/good.inc _want)
    if(NOT _got STREQUAL _want)
        string(APPEND _faults "good.txt written as:\n${_got}expected:\n${_want}")
    endif()
endif()
if(_faults)
    message(FATAL_ERROR "${_faults}")
endif()
list(LENGTH _bad _count)
message(STATUS "${_count} malformed tables refused with their line; the good one written as expected")
