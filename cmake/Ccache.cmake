# Use ccache when it is installed. Objects must not depend on the checkout's folder, so that a
# fresh clone elsewhere (CI) builds from the cache: paths under the source folder are hashed
# relative to it, and the folder is mapped away in debug information and __FILE__. Only the
# few sources that are given an absolute path of this checkout on purpose differ per clone.
# A fresh clone's files are all new: the sloppiness keeps ccache's direct mode for headers
# written moments before the build.
find_program(PARLIVO_CCACHE ccache)
if(PARLIVO_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime"
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" "CCACHE_NOHASHDIR=1"
      ${PARLIVO_CCACHE})
endif()
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
