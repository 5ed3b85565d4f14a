# libFuzzer targets (clang only): the scene loader with prefabs, the input-script reader and the
# preference store. Built by the "fuzz" preset; `make fuzz` runs them (see the README).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "the fuzz targets need clang (cmake --preset fuzz)")
endif()

foreach(target SceneLoaderFuzz InputScriptFuzz PrefStoreFuzz)
  add_executable(${target} fuzz/${target}.cpp)
  target_link_libraries(${target} PRIVATE orcade_game orcade_engine)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endforeach()
target_sources(InputScriptFuzz PRIVATE app/InputScript.cpp)
