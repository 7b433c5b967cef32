# lld when it is installed (scripts/install-deps.sh installs it): an asan test executable links
# in 3.4 CPU-s with it against 8.3 with GNU ld, and every preset links dozens of them. Version 16
# is preferred to Debian's default 14 (below); GCC runs the ld.lld of the folder given with -B.
# Looked for at every configuration, so that a build folder set up before lld 16 was installed
# finds it.
unset(PARLIVO_LLD CACHE)
find_program(PARLIVO_LLD NAMES ld.lld HINTS /usr/lib/llvm-16/bin NO_CACHE)
set(PARLIVO_LINKER_PACKS_RELOCATIONS OFF)
if(PARLIVO_LLD)
  get_filename_component(parlivo_lld_folder "${PARLIVO_LLD}" DIRECTORY)
  add_link_options(-fuse-ld=lld "-B${parlivo_lld_folder}/")
  # Optimised builds give each function a section of its own, so that the launch's function list
  # (CMakeLists.txt) gathers those functions alone, not their whole objects: about 32 fewer page
  # faults to the first screen. The debug builds of the test presets stay as they are.
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    add_compile_options(-ffunction-sections)
  endif()
  # lld 15 and later pack relative relocations (`-z pack-relative-relocs`) and mark the C library
  # version that reads them, which Debian 12's glibc 2.36 is; lld 14 does not mark it.
  execute_process(COMMAND "${PARLIVO_LLD}" --version OUTPUT_VARIABLE parlivo_lld_version)
  if(parlivo_lld_version MATCHES "LLD ([0-9]+)" AND CMAKE_MATCH_1 GREATER_EQUAL 15)
    set(PARLIVO_LINKER_PACKS_RELOCATIONS ON)
  endif()
endif()

# The executable's relative relocations (about 53,000: vtables, type information, pointer tables)
# as a bitmap of a few kilobytes instead of a 1.3 MB table the loader reads at every start:
# about 18 fewer page faults to the first screen.
function(parlivo_pack_relocations target)
  if(PARLIVO_LINKER_PACKS_RELOCATIONS)
    target_link_options(${target} PRIVATE LINKER:-z,pack-relative-relocs)
  endif()
endfunction()
