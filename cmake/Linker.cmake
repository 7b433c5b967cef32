# lld when it is installed (scripts/install-deps.sh installs it): an asan test executable links
# in 3.4 CPU-s with it against 8.3 with GNU ld, and every preset links dozens of them.
find_program(PARLIVO_LLD ld.lld)
if(PARLIVO_LLD)
  add_link_options(-fuse-ld=lld)
  # Optimised builds give each function a section of its own, so that the launch's function list
  # (CMakeLists.txt) gathers those functions alone, not their whole objects: about 32 fewer page
  # faults to the first screen. The debug builds of the test presets stay as they are.
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    add_compile_options(-ffunction-sections)
  endif()
endif()
