# SPDX-License-Identifier: MIT
# calculex/Version.hpp, from the project's version; installed with the
# other public headers and reached through Calculex::Types.
set(CALCULEX_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/Version.hpp.in
    ${CALCULEX_GENERATED_INCLUDE_DIR}/calculex/Version.hpp @ONLY)

# calculex/ExtendedChoice.hpp: whether Extended is the software type on a
# machine with the x87 unit too (CALCULEX_SOFT_EXTENDED).
if(CALCULEX_SOFT_EXTENDED)
    set(CALCULEX_SOFT_EXTENDED_OPTION 1)
else()
    set(CALCULEX_SOFT_EXTENDED_OPTION 0)
endif()
# Whether Extended is the software type in this build, for the parts of the
# build that hold to the x87's long double.
if(CALCULEX_SOFT_EXTENDED OR NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
    set(CALCULEX_EXTENDED_IS_SOFT ON)
else()
    set(CALCULEX_EXTENDED_IS_SOFT OFF)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/ExtendedChoice.hpp.in
    ${CALCULEX_GENERATED_INCLUDE_DIR}/calculex/ExtendedChoice.hpp @ONLY)
