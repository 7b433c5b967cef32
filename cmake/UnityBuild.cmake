# Unity builds (PARLIVO_UNITY_BUILD, on in the sanitizer presets that CI builds): a target's
# sources are compiled in batches, each batch one translation unit that includes its sources,
# so the headers they share are parsed, and their inline code compiled, once per batch instead
# of once per source: it halved the asan preset's CPU per source and cut tsan's to a quarter.
# A batch takes its sources from one layer's folder (account/, platform/, tests/ ...) across
# its subfolders, up to 32 of them: batched by subfolder, a quarter of the batches held three
# sources or fewer and each paid again for the headers and the templates they instantiate.
# A name private to a source (in an anonymous namespace, or static) must therefore be unique in
# its layer's folder, since any two sources of it may share a batch.
#
# CMake's own unity build writes the sources' absolute paths into its batch files, which would
# tie every object to this checkout's folder and defeat ccache across clones; these batches
# name their sources relative to the source folder (found through its include path). Batches
# never span two layers' folders, so a source added or removed reshuffles only its own layer's
# batches. A source with its own compile definitions or options is compiled on its own.
#
# The dev preset compiles every source on its own: that build is where a source that misses an
# include of its own shows, since a batch may have been given that include by an earlier source.
option(PARLIVO_UNITY_BUILD "Compile each target's sources in batches" OFF)
set(PARLIVO_UNITY_BATCH_SIZE 32 CACHE STRING "Most sources in one batch of a unity build")

function(parlivo_unity_build target)
  if(PARLIVO_UNITY_BUILD)
    # Once the directory is read, so that every source and source property is known. A deferred
    # call reads its arguments' variables when it runs: the target's name is written in here.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _parlivo_write_unity_batches [[${target}]])")
  endif()
endfunction()

function(_parlivo_write_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  set(folders)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
    get_source_file_property(options ${source} COMPILE_OPTIONS)
    if(definitions OR options)
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" folder "${path}")
    list(APPEND folders ${folder})
    list(APPEND folder_${folder} ${path})
    set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  list(REMOVE_DUPLICATES folders)

  foreach(folder IN LISTS folders)
    # Batches of even size: 17 sources make batches of 9 and 8, not of 16 and 1.
    list(LENGTH folder_${folder} count)
    math(EXPR batches "(${count} + ${PARLIVO_UNITY_BATCH_SIZE} - 1) / ${PARLIVO_UNITY_BATCH_SIZE}")
    set(batch 0)
    set(content "")
    set(index 0)
    foreach(path IN LISTS folder_${folder})
      string(APPEND content "#include \"${path}\"\n")
      math(EXPR index "${index} + 1")
      math(EXPR batch_end "(${batch} + 1) * ${count} / ${batches}")
      if(index EQUAL batch_end)
        set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/${folder}_${batch}.cpp)
        file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
        target_sources(${target} PRIVATE ${file})
        math(EXPR batch "${batch} + 1")
        set(content "")
      endif()
    endforeach()
  endforeach()
endfunction()
