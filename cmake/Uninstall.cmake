# SPDX-License-Identifier: MIT
# cmake -DMANIFEST=BUILD/install_manifest.txt -P Uninstall.cmake
# Removes every file that the install listed in MANIFEST (under DESTDIR when
# that is set, as for the install), then the folders of Calculex's own that
# are left empty: those named after it (include/calculex, libexec/calculex,
# lib/cmake/Calculex, ...) and the folders inside them. Folders shared with
# other software (bin, lib, include, share/man) stay.
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (run cmake --install first)")
endif()
file(STRINGS "${MANIFEST}" files)
if(NOT files)
    return()
endif()

# The prefix: the folder that every installed file lies in.
list(GET files 0 prefix)
get_filename_component(prefix "${prefix}" DIRECTORY)
foreach(file ${files})
    string(FIND "${file}" "${prefix}/" at)
    while(NOT at EQUAL 0 AND NOT prefix STREQUAL "/")
        get_filename_component(prefix "${prefix}" DIRECTORY)
        string(FIND "${file}" "${prefix}/" at)
    endwhile()
endforeach()

set(folders "")
foreach(file ${files})
    set(path "$ENV{DESTDIR}${file}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing ${path}")
        file(REMOVE "${path}")
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    list(APPEND folders "${folder}")
endforeach()

# The deepest first, so that a folder emptied by its children goes too.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
    string(LENGTH "${prefix}" length)
    string(SUBSTRING "${folder}" ${length} -1 below)
    while(below MATCHES "/[Cc]alculex" AND IS_DIRECTORY "$ENV{DESTDIR}${folder}")
        # rmdir removes a folder only when nothing at all is left in it.
        execute_process(COMMAND rmdir "$ENV{DESTDIR}${folder}" RESULT_VARIABLE failed ERROR_QUIET)
        if(failed)
            break()
        endif()
        message(STATUS "Removed $ENV{DESTDIR}${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
        string(SUBSTRING "${folder}" ${length} -1 below)
    endwhile()
endforeach()
