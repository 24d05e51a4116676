# cmake -DRULE=behaviour|runtime -DFILES=a.cpp;b.h -DROOT=source-dir -DSTAMP=file -P check_includes.cmake
#
# Stops with one line per offending include, "file:line: what is wrong", when a file includes
# something its layer may not; writes STAMP when every file keeps to the rule.
if(RULE STREQUAL "behaviour")
    # Behaviour code talks to the display API (platform/display), the ports beside
    # platform/services.h and its own folders, never to the device: no Qt, no YAML, no
    # FluidSynth or sound files, no file access, no platform layer below the ports.
    set(_forbidden
        "^<Q[A-Za-z0-9_/]*(\\.h)?>$" "Qt"
        "^<qt[a-z0-9_/]*\\.h>$" "Qt"
        "^<yaml-cpp/" "yaml-cpp"
        "^<fluidsynth" "FluidSynth"
        "^<sndfile" "libsndfile"
        "^<fstream>$" "file access"
        "^<filesystem>$" "file access"
        "^\"platform/(sound|host|net|render|ads)/" "a device layer of the platform")
    set(_why "behaviour code (src/shell, src/ads, src/content, src/activities) uses only the display API (platform/display) and the ports beside platform/services.h")
elseif(RULE STREQUAL "runtime")
    set(_forbidden
        "^\"platform/(sound|host|net|render|ads)/" "a device layer of the platform")
    set(_why "the display runtime reaches the device through the ports beside platform/services.h only")
else()
    message(FATAL_ERROR "check_includes.cmake: unknown rule '${RULE}'")
endif()

set(_faults "")
foreach(_file IN LISTS FILES)
    # One list element per line: the list's own separators and brackets are taken out of the text.
    file(READ "${_file}" _text)
    string(REGEX REPLACE "[][;\\]" " " _text "${_text}")
    string(REPLACE "\n" ";" _lines "${_text}")
    file(RELATIVE_PATH _shown "${ROOT}" "${_file}")
    set(_n 0)
    foreach(_line IN LISTS _lines)
        math(EXPR _n "${_n} + 1")
        if(NOT _line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]+[>\"])")
            continue()
        endif()
        set(_inc "${CMAKE_MATCH_1}")
        list(LENGTH _forbidden _count)
        math(EXPR _last "${_count} - 1")
        foreach(_i RANGE 0 ${_last} 2)
            math(EXPR _j "${_i} + 1")
            list(GET _forbidden ${_i} _pattern)
            list(GET _forbidden ${_j} _what)
            if(_inc MATCHES "${_pattern}")
                string(APPEND _faults "${_shown}:${_n}: includes ${_inc} (${_what})\n")
                break()
            endif()
        endforeach()
    endforeach()
endforeach()

if(_faults)
    message(NOTICE "${_faults}Not allowed: ${_why}.")
    message(FATAL_ERROR "the include check failed")
endif()
file(WRITE "${STAMP}" "")
