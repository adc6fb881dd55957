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
# Read-aloud speaks through SAPI 5 (sapi, ole32 and uuid for its COM objects).
target_link_libraries(ramondi_sdl INTERFACE
  SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2::SDL2-static sapi ole32 uuid)
add_link_options(-static)

find_program(RAMONDI_ICOTOOL icotool)
if(NOT RAMONDI_ICOTOOL)
  message(FATAL_ERROR "The exe's icon is made with icotool: install the Debian package icoutils.")
endif()

# The game alone gets SDL's WinMain and the GUI subsystem (no console window beside it), the
# icon and the version resource, and release.nsh for the installer (scripts/windows.d); the test
# programs keep their own main and their console output.
function(ramondi_windows_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_libraries(${target} PRIVATE SDL2::SDL2main)
  # The sizes Explorer and the task bar ask for; 256 px is kept as PNG, as Windows expects.
  set(pngs "")
  foreach(size 16 24 32 48 64 256)
    ramondi_icon_png(${size} "${RAMONDI_ICON_DIR}/ramondi-${size}.png")
    list(APPEND pngs "${RAMONDI_ICON_DIR}/ramondi-${size}.png")
  endforeach()
  list(POP_BACK pngs large)
  set(RAMONDI_ICO "${RAMONDI_ICON_DIR}/ramondi.ico")
  add_custom_command(
    OUTPUT "${RAMONDI_ICO}"
    COMMAND "${RAMONDI_ICOTOOL}" -c -o "${RAMONDI_ICO}" ${pngs} -r "${large}"
    DEPENDS ${pngs} "${large}"
    VERBATIM)
  set(RAMONDI_RC_VERSION
      "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(rc "${CMAKE_BINARY_DIR}/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/windows/ramondi.rc.in" "${rc}" @ONLY)
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${RAMONDI_ICO}")
  target_sources(${target} PRIVATE "${rc}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/windows/release.nsh.in"
                 "${CMAKE_BINARY_DIR}/release.nsh" @ONLY)
endfunction()

# The zip's folder and the installer's: the program with its files beside it, where it looks for
# them; the text files as Notepad reads them (windows/text.cmake), the licences of the bundled
# libraries from the prefix. scripts/windows stages it with cmake --install.
function(ramondi_windows_install target)
  set(texts "scripts/windows.d/readme-ko.txt=읽어 주세요.txt" "RESEARCH_BASIS.md=RESEARCH_BASIS.md"
            "CHANGELOG.md=CHANGELOG.md"
            # The fonts folder's note as it holds on Windows, where the system's own font comes next.
            "scripts/windows.d/fonts-readme.md=assets/fonts/README.md")
  file(GLOB licences "${PROJECT_SOURCE_DIR}/licenses/*.txt"
       "${RAMONDI_MINGW_PREFIX}/share/licenses/*.txt")
  foreach(licence IN LISTS licences)
    get_filename_component(name "${licence}" NAME)
    list(APPEND texts "${licence}=licenses/${name}")
  endforeach()
  set(outputs "")
  foreach(entry IN LISTS texts)
    string(REGEX MATCH "^([^=]+)=(.+)$" _ "${entry}")
    get_filename_component(input "${CMAKE_MATCH_1}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
    set(output "${CMAKE_BINARY_DIR}/windows-texts/${CMAKE_MATCH_2}")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output}
              -P "${PROJECT_SOURCE_DIR}/cmake/windows/text.cmake"
      DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/windows/text.cmake"
      VERBATIM)
    list(APPEND outputs "${output}")
  endforeach()
  add_custom_target(${target}_texts DEPENDS ${outputs})
  add_dependencies(${target} ${target}_texts)

  install(TARGETS ${target} DESTINATION .)
  install(DIRECTORY assets/ DESTINATION assets REGEX "/fonts/README\\.md$" EXCLUDE)
  install(DIRECTORY "${CMAKE_BINARY_DIR}/windows-texts/" DESTINATION .)
endfunction()
