# The Windows build, cross-compiled with cmake/WindowsToolchain.cmake against the static
# libraries of scripts/setup-windows-deps (RAMONDI_MINGW_PREFIX). Static libraries of SDL2_ttf
# and SDL2_image install no pkg-config files, so all four are found through their CMake
# packages. Everything is linked statically: the program needs only Windows' own DLLs.
set(RAMONDI_MINGW_PREFIX "$ENV{RAMONDI_MINGW_PREFIX}" CACHE PATH
    "Prefix of the mingw-w64 SDL libraries")
list(APPEND CMAKE_PREFIX_PATH "${RAMONDI_MINGW_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${RAMONDI_MINGW_PREFIX}")
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
target_link_libraries(ramondi_sdl INTERFACE
  SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2::SDL2-static)
add_link_options(-static)

# The game alone gets SDL's WinMain and the GUI subsystem (no console window beside it); the
# test programs keep their own main and their console output.
function(ramondi_windows_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_libraries(${target} PRIVATE SDL2::SDL2main)
endfunction()
