# What follows from the identity the top CMakeLists.txt states: the host and the year, the
# version as Windows and Windows Installer count it, the maintainers' address, the header the code
# reads and the file the packaging scripts read.

# The host is the address without its scheme and its closing slash, as the About window shows it.
if(NOT PROJECT_HOMEPAGE_URL MATCHES "^https://([^/]+)/$")
  message(FATAL_ERROR "The web address must read https://HOST/, not '${PROJECT_HOMEPAGE_URL}'")
endif()
set(TARNWICK_WEB_HOST ${CMAKE_MATCH_1})
if(NOT TARNWICK_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-[0-9][0-9]$")
  message(FATAL_ERROR "The release date must read YYYY-MM-DD, not '${TARNWICK_RELEASE_DATE}'")
endif()
set(TARNWICK_YEAR ${CMAKE_MATCH_1})
# The month and year the manual pages are dated by.
math(EXPR month_index "${CMAKE_MATCH_2} - 1")
set(months January February March April May June July August September October November December)
list(GET months ${month_index} month)
set(TARNWICK_RELEASE_MONTH "${month} ${TARNWICK_YEAR}")

# The program names itself with its version as "Tarnwick 1.0": all the numbers project() was given.
set(TARNWICK_NAME_AND_VERSION "${PROJECT_NAME} ${PROJECT_VERSION}")
# Windows' version resource counts four numbers and Windows Installer three; those not given are 0.
foreach(part MAJOR MINOR PATCH TWEAK)
  set(TARNWICK_VERSION_${part} 0)
  if(NOT "${PROJECT_VERSION_${part}}" STREQUAL "")
    set(TARNWICK_VERSION_${part} ${PROJECT_VERSION_${part}})
  endif()
endforeach()
set(TARNWICK_MSI_VERSION ${TARNWICK_VERSION_MAJOR}.${TARNWICK_VERSION_MINOR}.${TARNWICK_VERSION_PATCH})
set(TARNWICK_VERSION_DOTS ${TARNWICK_MSI_VERSION}.${TARNWICK_VERSION_TWEAK})
string(TOLOWER ${PROJECT_NAME} TARNWICK_PACKAGE_NAME)
# The maker's mailbox on its own host, as the Debian package and the copyright name it.
set(TARNWICK_CONTACT "${TARNWICK_MAKER} <maintainers@${TARNWICK_WEB_HOST}>")

# The header is rewritten only when a value changes, so that only a new identity rebuilds its
# readers.
configure_file(${PROJECT_SOURCE_DIR}/cmake/identity.h.in
               ${PROJECT_BINARY_DIR}/generated/tarnwick/identity.h @ONLY)
add_library(tarnwick_identity INTERFACE)
target_include_directories(tarnwick_identity INTERFACE ${PROJECT_BINARY_DIR}/generated)

configure_file(${PROJECT_SOURCE_DIR}/cmake/identity.sh.in ${PROJECT_BINARY_DIR}/identity.sh @ONLY)
