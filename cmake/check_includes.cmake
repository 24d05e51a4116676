# cmake -DRULE=behaviour|runtime|ports -DFOLDER=name -DDIR=folder [-DSEES=a;b] -DFILES=a.cpp;b.h
#       -DROOT=source-dir -DSTAMP=file -P check_includes.cmake
#
# FOLDER is the files' folder under src/ ("shell", "platform/display"), DIR where it lies; SEES the
# other behaviour folders it may include. Stops with one line per offending include, "file:line:
# includes X (what): rule NAME", and what each broken rule says; writes STAMP when every file keeps
# to its rule.
#
# The layers, from the top: the app (src/app) wires the behaviours; behaviour code (src/shell,
# src/ads, src/content, src/activities) uses the display API (the headers directly in
# platform/display/) and the ports (the headers directly in platform/); the display runtime and
# the platform's device layers reach the device; the ports are headers free of any library.
cmake_minimum_required(VERSION 3.25)
foreach(_v RULE FOLDER DIR ROOT STAMP)
    if(NOT DEFINED ${_v})
        message(FATAL_ERROR "check_includes.cmake: ${_v} is not given")
    endif()
endforeach()
if(NOT RULE MATCHES "^(behaviour|runtime|ports)$")
    message(FATAL_ERROR "check_includes.cmake: unknown rule '${RULE}'")
endif()

set(_behaviour_folders shell ads content activities)
set(_device_libraries
    "^<Q[A-Za-z0-9_/]*(\\.h)?>$" "Qt"
    "^<qt[a-z0-9_/]*\\.h>$" "Qt"
    "^<yaml-cpp/" "yaml-cpp"
    "^<fluidsynth" "FluidSynth"
    "^<sndfile" "libsndfile"
    "^<fstream>$" "file access"
    "^<filesystem>$" "file access")

set(_rule_no_device_behaviour "behaviour code never touches the device: no Qt, yaml-cpp, FluidSynth, sound files, file access or a device layer of the platform (sound, host, net, render, ads)")
set(_rule_no_device_runtime "the display runtime reaches the device through the ports beside platform/services.h only")
set(_rule_no_device_ports "the ports are headers free of any library")
set(_rule_no_climbing "a layer includes nothing above it: the app uses the behaviours, the behaviours the display runtime, the runtime the ports, never the other way")
set(_rule_no_crossing "a behaviour folder includes its own files, the display API and the ports, and no sibling (the shell also the advert manager, ads/)")
set(_rule_display_API_only "behaviour code uses the display runtime through its API, the headers directly in platform/display/; its subfolders are the runtime's own (platform/display/qt/ carries Qt)")
set(_rule_API_without_Qt "a header directly in platform/display/ is the display API, which behaviour code includes: it carries no Qt or yaml-cpp and includes nothing of the runtime's subfolders")

# What an include breaks: sets _what (what the include is) and _rule (the rule's name, spaces as
# underscores), or leaves _rule empty when the include keeps to the rule. api: the including file
# is a header of the display API.
function(_classify inc api)
    set(_what "")
    set(_rule "")
    if(inc MATCHES "^<")
        list(LENGTH _device_libraries _count)
        math(EXPR _last "${_count} - 1")
        foreach(_i RANGE 0 ${_last} 2)
            math(EXPR _j "${_i} + 1")
            list(GET _device_libraries ${_i} _pattern)
            if(inc MATCHES "${_pattern}")
                list(GET _device_libraries ${_j} _what)
                break()
            endif()
        endforeach()
        if(_what STREQUAL "")
        elseif(RULE STREQUAL "behaviour")
            set(_rule no_device_behaviour)
        elseif(RULE STREQUAL "ports")
            set(_rule no_device_ports)
        elseif(api AND _what MATCHES "^(Qt|yaml-cpp)$")
            set(_rule API_without_Qt)
        endif()
    else()
        string(REGEX REPLACE "^\"(.*)\"$" "\\1" _path "${inc}")
        string(REGEX MATCH "^[^/]+" _top "${_path}")
        if(NOT _path MATCHES "/")
            # A bare name: a file beside this one or generated for its folder.
        elseif(_path MATCHES "^platform/[^/]+$")
            # A port.
        elseif(_path MATCHES "^platform/display/[^/]+$")
            if(RULE STREQUAL "ports")
                set(_what "the display API, above the ports")
                set(_rule no_climbing)
            endif()
        elseif(_path MATCHES "^platform/display/")
            if(RULE STREQUAL "behaviour")
                set(_what "inside the display runtime, not its API")
                set(_rule display_API_only)
            elseif(RULE STREQUAL "ports")
                set(_what "the display runtime, above the ports")
                set(_rule no_climbing)
            elseif(api)
                set(_what "a subfolder of the display runtime")
                set(_rule API_without_Qt)
            endif()
        elseif(_path MATCHES "^platform/[^/]+/")
            set(_what "a device layer of the platform")
            set(_rule no_device_${RULE})
        elseif(RULE STREQUAL "runtime" AND api AND _path MATCHES "^[^/]+/" AND EXISTS "${DIR}/${_top}")
            set(_what "a subfolder of the display runtime")
            set(_rule API_without_Qt)
        elseif(RULE STREQUAL "behaviour" AND (_path MATCHES "^${FOLDER}/" OR _top IN_LIST SEES))
            # Its own folder, or one it is allowed to see.
        elseif(RULE STREQUAL "runtime" AND EXISTS "${DIR}/${_top}")
            # A subfolder of the runtime, from inside the runtime.
        elseif(_top STREQUAL "app")
            set(_what "the app, above every other layer")
            set(_rule no_climbing)
        elseif(_top IN_LIST _behaviour_folders)
            if(RULE STREQUAL "behaviour")
                set(_what "${_top}/, a sibling of ${FOLDER}/")
                set(_rule no_crossing)
            else()
                set(_what "behaviour code, above ${FOLDER}/")
                set(_rule no_climbing)
            endif()
        elseif(RULE STREQUAL "behaviour")
            set(_what "outside ${FOLDER}/, the display API and the ports")
            set(_rule no_crossing)
        endif()
    endif()
    set(_what "${_what}" PARENT_SCOPE)
    set(_rule "${_rule}" PARENT_SCOPE)
endfunction()

set(_faults "")
set(_broken "")
foreach(_file IN LISTS FILES)
    get_filename_component(_dir "${_file}" DIRECTORY)
    get_filename_component(_dir_real "${_dir}" REALPATH)
    get_filename_component(_home_real "${DIR}" REALPATH)
    set(_api FALSE)
    if(RULE STREQUAL "runtime" AND _file MATCHES "\\.h$" AND _dir_real STREQUAL _home_real)
        set(_api TRUE)
    endif()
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
        _classify("${_inc}" ${_api})
        if(_rule)
            string(REPLACE "_" " " _name "${_rule}")
            string(REGEX REPLACE " (behaviour|runtime|ports)$" "" _name "${_name}")
            string(APPEND _faults "${_shown}:${_n}: includes ${_inc} (${_what}): rule \"${_name}\"\n")
            list(APPEND _broken ${_rule})
        endif()
    endforeach()
endforeach()

if(_faults)
    list(REMOVE_DUPLICATES _broken)
    set(_why "")
    foreach(_rule IN LISTS _broken)
        string(REPLACE "_" " " _name "${_rule}")
        string(REGEX REPLACE " (behaviour|runtime|ports)$" "" _name "${_name}")
        string(APPEND _why "  ${_name}: ${_rule_${_rule}}.\n")
    endforeach()
    message(NOTICE "${_faults}The rules of the ${RULE} layer that these lines break:\n${_why}")
    message(FATAL_ERROR "the include check failed")
endif()
file(WRITE "${STAMP}" "")
