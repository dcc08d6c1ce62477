# SPDX-License-Identifier: MIT
# calculex/Version.hpp, from the project's version; installed with the
# other public headers and reached through Calculex::Types.
set(CALCULEX_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
configure_file(${PROJECT_SOURCE_DIR}/cmake/templates/Version.hpp.in
    ${CALCULEX_GENERATED_INCLUDE_DIR}/calculex/Version.hpp @ONLY)
