# The windowed game: SDL2 window and events, OpenGL through libepoxy, OpenAL sound.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

# The backends the headless engine leaves out: every source under a gl/, sdl/ or al/ folder.
file(GLOB_RECURSE WINDOW_BACKEND_SOURCES CONFIGURE_DEPENDS
  engine/render/gl/*.cpp engine/platform/sdl/*.cpp engine/audio/al/*.cpp)
add_library(orcade_window STATIC ${WINDOW_BACKEND_SOURCES} app/Game.cpp)
target_link_libraries(orcade_window PUBLIC orcade_app orcade_engine PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::OPENAL)

add_executable(orcade app/orcade_main.cpp)
target_link_libraries(orcade PRIVATE orcade_window orcade_game orcade_engine)

# The frame-time benchmark: the level drawn at 540x960, with its own frame loop and figures.
# It lives apart from bench/*.cpp, which build without a window.
if(ORCADE_BENCH)
add_executable(orcade_render_bench bench/window/render_bench.cpp)
target_link_libraries(orcade_render_bench PRIVATE orcade_window orcade_game orcade_engine)
endif()

# The tests run the built game (screenshots), so it is built before them. The test target is
# defined after this file is read, hence the deferred call.
function(orcade_tests_need_the_game)
  if(TARGET orcade_tests)
    add_dependencies(orcade_tests orcade)
  endif()
endfunction()
cmake_language(DEFER CALL orcade_tests_need_the_game)
