# SPDX-License-Identifier: MIT
# cmake --build BUILD --target api-docs (make docs): the API documentation
# of the public headers (CALCULEX_DOCUMENTED_HEADERS and Version.hpp) in
# BUILD/api/html, by Doxygen, with the README as its first page. The
# headers' comments are plain line comments: a filter hands them to
# Doxygen as its own (// before a declaration, // after one on its line).
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
    return()
endif()

set(headers "")
foreach(folder platform console screenkit mathkit matrixkit convkit)
    calculex_documented_headers(found ${PROJECT_SOURCE_DIR}/${folder})
    list(APPEND headers ${found})
endforeach()
list(APPEND headers ${CALCULEX_GENERATED_INCLUDE_DIR}/calculex/Version.hpp)

set(DOXYGEN_PROJECT_NAME Calculex)
set(DOXYGEN_PROJECT_BRIEF "${PROJECT_DESCRIPTION}")
set(DOXYGEN_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/api)
set(DOXYGEN_GENERATE_LATEX NO)
set(DOXYGEN_EXTRACT_ALL YES)
set(DOXYGEN_SHOW_INCLUDE_FILES NO)
set(DOXYGEN_FULL_PATH_NAMES YES)
set(DOXYGEN_STRIP_FROM_PATH ${PROJECT_SOURCE_DIR} ${CALCULEX_GENERATED_INCLUDE_DIR})
set(DOXYGEN_STRIP_FROM_INC_PATH ${PROJECT_SOURCE_DIR}/platform/include ${PROJECT_SOURCE_DIR}/console/include
    ${PROJECT_SOURCE_DIR}/screenkit/include ${PROJECT_SOURCE_DIR}/mathkit/include
    ${PROJECT_SOURCE_DIR}/matrixkit/include ${PROJECT_SOURCE_DIR}/convkit/include ${CALCULEX_GENERATED_INCLUDE_DIR})
set(DOXYGEN_USE_MDFILE_AS_MAINPAGE ${PROJECT_SOURCE_DIR}/README.md)
set(DOXYGEN_IMAGE_PATH ${PROJECT_SOURCE_DIR}/docs/pictures)
set(DOXYGEN_WARN_IF_UNDOCUMENTED NO)
set(DOXYGEN_QUIET YES)
# The licence line stays out; every other comment line becomes Doxygen's.
set(DOXYGEN_INPUT_FILTER
    "sed -e '/SPDX-License-Identifier/s/.*//' -e 's|^\\( *\\)// |\\1/// |' -e 's|^\\( *\\)//$|\\1///|' -e 's|;\\( *\\)// |;\\1///< |'")
doxygen_add_docs(api-docs ${headers} ${PROJECT_SOURCE_DIR}/README.md
    COMMENT "The API documentation of the public headers, in ${PROJECT_BINARY_DIR}/api/html")
