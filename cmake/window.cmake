# The windowed game: SDL2 window and events, OpenGL through libepoxy, OpenAL sound.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

# The backends the headless engine leaves out: every source under a gl/, sdl/ or al/ folder.
file(GLOB_RECURSE WINDOW_BACKEND_SOURCES CONFIGURE_DEPENDS
  engine/render/gl/*.cpp engine/platform/sdl/*.cpp engine/audio/al/*.cpp)
add_library(orcade_window STATIC ${WINDOW_BACKEND_SOURCES} app/Game.cpp app/JoystickOverlay.cpp)
target_link_libraries(orcade_window PUBLIC orcade_app orcade_engine PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::OPENAL)

# The glyph atlas is drawn at build time (a start-up would spend tens of milliseconds on it),
# from the font and the texts of the data folder; the game reads it from the build folder.
add_executable(orcade-bake-glyphs tools/glyphs/bake_glyphs.cpp)
target_link_libraries(orcade-bake-glyphs PRIVATE orcade_engine)
file(GLOB ORCADE_TEXT_SOURCES CONFIGURE_DEPENDS ${ORCADE_DATA_DIR}/scenes/*.json ${ORCADE_DATA_DIR}/prefabs/*.json
  ${ORCADE_DATA_DIR}/fonts/*.ttf)
set(ORCADE_GLYPH_ATLAS "${CMAKE_BINARY_DIR}/data/glyphs.atlas")
add_custom_command(OUTPUT ${ORCADE_GLYPH_ATLAS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:orcade-bake-glyphs> ${ORCADE_DATA_DIR} ${ORCADE_GLYPH_ATLAS}
  DEPENDS orcade-bake-glyphs ${ORCADE_TEXT_SOURCES}
  COMMENT "Drawing the glyph atlas")
add_custom_target(orcade_glyph_atlas ALL DEPENDS ${ORCADE_GLYPH_ATLAS})
add_dependencies(orcade_window orcade_glyph_atlas)
target_compile_definitions(orcade_window PRIVATE ORCADE_GLYPH_ATLAS="${ORCADE_GLYPH_ATLAS}")

add_executable(orcade app/orcade_main.cpp)
target_link_libraries(orcade PRIVATE orcade_window orcade_game orcade_engine)

# The frame-time benchmark: the level drawn at 540x960, with its own frame loop and figures.
# It lives apart from bench/*.cpp, which build without a window.
if(ORCADE_BENCH)
add_executable(orcade_render_bench bench/window/render_bench.cpp)
target_link_libraries(orcade_render_bench PRIVATE orcade_window orcade_game orcade_engine)
# The start-up floor: an empty window with the game's kind of OpenGL context.
add_executable(orcade_empty_window bench/window/empty_window.cpp)
target_link_libraries(orcade_empty_window PRIVATE PkgConfig::SDL2 PkgConfig::EPOXY)
endif()

# The tests run the built game (screenshots), so it is built before them. The test target is
# defined after this file is read, hence the deferred call.
function(orcade_tests_need_the_game)
  if(TARGET orcade_tests)
    add_dependencies(orcade_tests orcade)
  endif()
endfunction()
cmake_language(DEFER CALL orcade_tests_need_the_game)
