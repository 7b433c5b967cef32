# Warnings are errors on the project's own targets (the fuzz build alone turns that off: a
# warning only its compiler gives must not stop a search for crashes); each is a unity build
# when those are on.
option(PARLIVO_WARNINGS_AS_ERRORS "Compile the project's own targets with -Werror" ON)
function(parlivo_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(PARLIVO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  parlivo_unity_build(${target})
  # GCC 12 inlining at -O3 (a Release build, or -O3 given) reports overlapping copies in plain
  # `"text" + std::string` all over correct code, a fault of that compiler fixed in GCC 13: its
  # -Wrestrict is left off there. Other builds keep it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    if(CMAKE_CXX_FLAGS MATCHES "-O3")
      target_compile_options(${target} PRIVATE -Wno-restrict)
    else()
      target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
    endif()
  endif()
endfunction()

# The C++ runtime from its archive, so that the loader binds none of its symbols at start, and
# the relative relocations packed (parlivo_pack_relocations). A sanitized build keeps the shared
# runtime, whose functions the sanitizer's runtime intercepts.
function(parlivo_link_cxx_runtime_statically target)
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    parlivo_pack_relocations(${target})
  endif()
endfunction()

# The C libraries from their archives, the logging libraries compiled in and the C++ runtime
# from its archive, for the executables a user starts and waits on: the dynamic loader then
# places only the C library and binds few symbols. Tests keep the shared libraries (their links
# stay small and quick); the device tests run the executable itself. An executable linked to a
# C++ shared library (KEEP_SHARED_CXX_RUNTIME) keeps the shared C++ runtime that library brings.
# A sanitized build is for testing, not for starting quickly: its executables link as the tests
# do, so it never compiles the logging libraries (a minute of CPU under the sanitizers).
function(parlivo_link_statically target)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "KEEP_SHARED_CXX_RUNTIME" "" "")
  set_target_properties(${target} PROPERTIES PARLIVO_STATIC_LIBRARIES ON)
  if(NOT arg_KEEP_SHARED_CXX_RUNTIME)
    parlivo_link_cxx_runtime_statically(${target})
  endif()
endfunction()

# A test, tool or replay of the tests' build links the application as one shared library when
# PARLIVO_SHARED_TEST_APP is on (see parlivo_app_shared).
function(parlivo_link_shared_app target)
  if(PARLIVO_SHARED_TEST_APP)
    set_target_properties(${target} PROPERTIES PARLIVO_SHARED_APP ON)
  endif()
endfunction()
