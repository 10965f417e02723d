# GoogleTest for the unit tests. Built from its sources where they are, so
# the same flags (-m32, sanitizers, the standard library) apply to it;
# otherwise an installed GoogleTest package, for a native build; otherwise
# the unit tests are left out with a message, and the command-line cases and
# the fuzz replays, which need no GoogleTest, still run.
set(GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")

if(EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GOOGLETEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL)
  return()
endif()

# A packaged library is built for the machine's own word size and standard
# library: it cannot serve an i386 build.
if(NOT CORVANE_M32)
  find_package(GTest QUIET)
endif()
if(TARGET GTest::gtest_main)
  message(STATUS "GoogleTest: the installed package")
  return()
endif()

message(WARNING
  "GoogleTest not found: no sources at GOOGLETEST_SOURCE_DIR (${GOOGLETEST_SOURCE_DIR})"
  " and no installed package usable for this build. The unit tests are switched off;"
  " the command-line cases and the fuzz corpus replays still run. To build the unit"
  " tests, install GoogleTest (Debian: googletest; Homebrew: googletest) or pass"
  " -DGOOGLETEST_SOURCE_DIR=<googletest sources>.")
