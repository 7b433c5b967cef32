# Use ccache when it is installed; the sloppiness lets it cache objects built with precompiled headers.
find_program(PARLIVO_CCACHE ccache)
if(PARLIVO_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${PARLIVO_CCACHE})
endif()
