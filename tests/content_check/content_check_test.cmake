# cmake -DCHECKER=tt_check_content -DASSETS=build/assets -DWORK=dir -P content_check_test.cmake
#
# The build's check of the content (tools/content/check_content.cpp) loads the app's own content,
# and refuses a copy of it with one fault, naming the file and the line: a switch frame's label
# misspelt, a page button's hit target renamed (a child its behaviour needs), a key's unknown sound.
cmake_policy(VERSION 3.25)
set(_faults "")

# case: file, text, replaced by, the message expected (a regular expression)
set(_cases
    "root.yaml" "\"Scene 3 language 2\"" "\"Scene 3 langage 2\""
        "root\\.yaml:[0-9]+: 'RootTimeline' needs a frame labelled 'Scene 3 language 2'"
    "cards.yaml" "{name: a, symbol: Art_PageHit}" "{name: b, symbol: Art_PageHit}"
        "cards\\.yaml:[0-9]+: '[A-Za-z0-9_]+' needs a child named 'a'"
    "instrument_keyboard.yaml" "sound: piano_c4\n" "sound: piano_c44\n"
        "instrument_keyboard\\.yaml:[0-9]+: unknown sound 'piano_c44'")

function(check name content expected)
    execute_process(COMMAND ${CHECKER} ${ASSETS} ${content} RESULT_VARIABLE _result ERROR_VARIABLE _error)
    if(expected STREQUAL "")
        if(NOT _result EQUAL 0)
            set(_faults "${_faults}${name}: refused:\n${_error}" PARENT_SCOPE)
        endif()
    elseif(_result EQUAL 0)
        set(_faults "${_faults}${name}: loaded without a fault\n" PARENT_SCOPE)
    elseif(NOT _error MATCHES "${expected}")
        set(_faults "${_faults}${name}: expected '${expected}', got:\n${_error}" PARENT_SCOPE)
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK}/content)
file(COPY ${ASSETS}/content DESTINATION ${WORK})
check("the app's content" ${WORK}/content "")
set(_n 0)
while(_cases)
    list(POP_FRONT _cases _file _text _with _expected)
    math(EXPR _n "${_n} + 1")
    set(_dir ${WORK}/fault${_n})
    file(REMOVE_RECURSE ${_dir})
    file(COPY ${ASSETS}/content/ DESTINATION ${_dir})
    file(READ ${_dir}/${_file} _body)
    string(FIND "${_body}" "${_text}" _at)
    if(_at LESS 0)
        string(APPEND _faults "${_file} no longer holds '${_text}': the fault of case ${_n} is not made\n")
        continue()
    endif()
    string(REPLACE "${_text}" "${_with}" _body "${_body}")
    file(WRITE ${_dir}/${_file} "${_body}")
    check("${_file} with '${_with}'" ${_dir} "${_expected}")
endwhile()
if(_faults)
    message(FATAL_ERROR "${_faults}")
endif()
message(STATUS "the content loads; each of its ${_n} broken copies is refused with the fault's file and line")
