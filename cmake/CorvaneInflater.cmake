# The library that inflates gzip input. ISA-L's inflater is several times
# as fast as zlib's; zlib is everywhere (the i386 build: lib32z1-dev; macOS:
# the system's). CORVANE_INFLATER picks one: auto takes ISA-L where the
# build finds it, else zlib. The choice is CORVANE_INFLATER_IN_USE (isal or
# zlib), and the target corvane_inflater_library links it.
set(CORVANE_INFLATER auto CACHE STRING "Inflater of gzip input: auto, isal or zlib")
set_property(CACHE CORVANE_INFLATER PROPERTY STRINGS auto isal zlib)
if(NOT CORVANE_INFLATER MATCHES "^(auto|isal|zlib)$")
  message(FATAL_ERROR "CORVANE_INFLATER must be auto, isal or zlib, not '${CORVANE_INFLATER}'")
endif()

add_library(corvane_inflater_library INTERFACE)
# Chosen afresh at every configure: the option may have changed.
unset(CORVANE_INFLATER_IN_USE CACHE)
unset(CORVANE_INFLATER_IN_USE)

# The i386 build is made with -m32 by a compiler that CMake takes for an
# x86-64 one, so its searches would find the x86-64 libraries: there the
# linker looks zlib up by name, and ISA-L, which Debian has no i386 build of
# on an x86-64 machine, is not looked for.
if(CORVANE_M32)
  if(CORVANE_INFLATER STREQUAL "isal")
    message(FATAL_ERROR "CORVANE_INFLATER=isal: ISA-L is not available to an i386 (-m32) build")
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -m32)
  set(CMAKE_REQUIRED_LIBRARIES z)
  check_cxx_source_compiles("#include <zlib.h>\nint main() { return zlibVersion() == nullptr; }"
                            CORVANE_M32_ZLIB_LINKS)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LIBRARIES)
  if(NOT CORVANE_M32_ZLIB_LINKS)
    message(FATAL_ERROR "The i386 build needs zlib for -m32 (Debian: lib32z1-dev and zlib1g-dev)")
  endif()
  target_link_libraries(corvane_inflater_library INTERFACE z)
  set(CORVANE_INFLATER_IN_USE zlib)
else()
  if(NOT CORVANE_INFLATER STREQUAL "zlib")
    find_path(CORVANE_ISAL_INCLUDE_DIR isa-l/igzip_lib.h)
    find_library(CORVANE_ISAL_LIBRARY isal)
    if(CORVANE_ISAL_INCLUDE_DIR AND CORVANE_ISAL_LIBRARY)
      target_include_directories(corvane_inflater_library INTERFACE ${CORVANE_ISAL_INCLUDE_DIR})
      target_link_libraries(corvane_inflater_library INTERFACE ${CORVANE_ISAL_LIBRARY})
      set(CORVANE_INFLATER_IN_USE isal)
    elseif(CORVANE_INFLATER STREQUAL "isal")
      message(FATAL_ERROR "CORVANE_INFLATER=isal: ISA-L not found (Debian: libisal-dev)")
    endif()
  endif()
  if(NOT CORVANE_INFLATER_IN_USE)
    find_package(ZLIB)
    if(NOT ZLIB_FOUND)
      message(FATAL_ERROR "Neither ISA-L nor zlib found: install one (Debian: libisal-dev or zlib1g-dev)")
    endif()
    target_link_libraries(corvane_inflater_library INTERFACE ZLIB::ZLIB)
    set(CORVANE_INFLATER_IN_USE zlib)
  endif()
endif()
# Kept in the cache too, where the benchmark reads which one a build uses.
set(CORVANE_INFLATER_IN_USE ${CORVANE_INFLATER_IN_USE} CACHE INTERNAL "The inflater the build uses")
if(CORVANE_INFLATER_IN_USE STREQUAL "isal")
  message(STATUS "corvane: gzip input is inflated with ISA-L (CORVANE_INFLATER=${CORVANE_INFLATER})")
else()
  message(STATUS "corvane: gzip input is inflated with zlib (CORVANE_INFLATER=${CORVANE_INFLATER})")
endif()
