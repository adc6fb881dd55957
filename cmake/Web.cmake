# The browser build: ramondi.js and ramondi.wasm beside our own host page, all in the build
# directory, which a static server can serve as it is.
#
# Debian's emcc cannot write an .html page, so the program is emitted as .js and web/ brings the
# page. SDL2, SDL2_ttf and SDL2_image come from the prefix that scripts/setup-web-deps fills
# (cmake/Dependencies.cmake); Emscripten's own SDL ports stay off, as they download at first use.
# Configure it with -DCMAKE_BUILD_TYPE=MinSizeRel, as scripts/web does: the default build type
# would ship debug information with the program.

set(RAMONDI_WEB_PAGE_FILES index.html host.css host.js offline.js dialog.css dialog.js records.js
  settings.js players.js summary.css summary.js)
# Every file the game needs to start, as the page names them: the packing step (web-pack.mjs)
# hashes them for the service worker and compresses them, reading this list beside the page.
# The launcher's PNG icons are not among them: a browser fetches those itself when the game is
# added to the home screen, which takes a network anyway, so the first visit does not load them.
set(RAMONDI_WEB_START_FILES ${RAMONDI_WEB_PAGE_FILES} palette.css manifest.webmanifest ramondi.js ramondi.wasm
  RESEARCH_BASIS.md icon.svg)
list(JOIN RAMONDI_WEB_START_FILES "\n" _ramondi_start_list)
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/page-files.txt" CONTENT "${_ramondi_start_list}\n")

# The session logger reports a failure by an exception, which the browser build must be able to
# catch; the browser's own exception handling is the smallest and fastest way to that. Without
# USE_SDL=0 emcc would put its own SDL 1 headers before the prefix's SDL2.
target_compile_options(ramondi_core_base PUBLIC -fwasm-exceptions -sUSE_SDL=0)
# The program is the most of what a first visit loads: our own sources are optimised for size as
# one whole at the link, which leaves out far more than optimising each file alone.
target_compile_options(ramondi_core_base PUBLIC -flto)

add_executable(ramondi src/engine/main.cpp)
set_target_properties(ramondi PROPERTIES SUFFIX ".js")
target_compile_options(ramondi PRIVATE ${RAMONDI_WARNINGS})
target_link_libraries(ramondi PRIVATE ramondi_core)
target_link_options(ramondi PRIVATE
  -fwasm-exceptions
  -Oz
  -flto
  # Binaryen's size passes once more on the linked program, and the smaller of emcc's two
  # allocators: the game allocates its surfaces once and little during play.
  -sBINARYEN_EXTRA_PASSES=-Oz
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  # The page needs TextDecoder already (session_store.js): the program's own fallback would only
  # weigh. The page hands the program only these of Module's settings (host.js, offline.js,
  # session_store.js); emcc leaves out its handling of the others.
  -sTEXTDECODER=2
  "-sINCOMING_MODULE_JS_API=['canvas','instantiateWasm','preRun','print','printErr','onAbort','onRuntimeInitialized']"
  -sUSE_SDL=0
  -sALLOW_MEMORY_GROWTH=1
  # Five 1440 x 900 surfaces and the fonts fit without growing the heap during play.
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','UTF8ToString']"
  # The host page's records dialog asks the program for the records and the printable summary;
  # the linker would otherwise leave the functions out, as nothing in the program calls them.
  "-sEXPORTED_FUNCTIONS=['_main','_ramondi_records_json','_ramondi_player_records_json','_ramondi_summary_html','_ramondi_player_summary_html']"
  "LINKER:--undefined=ramondi_records_json"
  # SDL's Web Audio output calls two of Emscripten's library functions from its JavaScript, which
  # the linker cannot see; a dollar sign does not pass through the build's make, so a file names them.
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web_audio_library.js"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/session_store.js")
# emcc strips only the whitespace of the program's JavaScript; Debian's terser shortens it further.
# Node.js is there already: emcc runs on it.
find_program(RAMONDI_NODE NAMES node nodejs REQUIRED)
set(_ramondi_minify_tool "${CMAKE_CURRENT_SOURCE_DIR}/scripts/lib/web-minify.mjs")
# Binaryen (emcc's own optimiser, from Debian) goes over the finished program once more, its size
# passes repeated until they find nothing more to take out, which emcc's link does not ask for.
find_program(RAMONDI_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET ramondi POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs
          "${RAMONDI_NODE}" "${_ramondi_minify_tool}" "$<TARGET_FILE:ramondi>"
  COMMAND "${RAMONDI_WASM_OPT}" -Oz --converge --enable-exception-handling
          --enable-bulk-memory --enable-sign-ext --enable-mutable-globals
          --enable-nontrapping-float-to-int
          "$<TARGET_FILE_DIR:ramondi>/ramondi.wasm" -o "$<TARGET_FILE_DIR:ramondi>/ramondi.wasm"
  VERBATIM)
set_property(TARGET ramondi APPEND PROPERTY LINK_DEPENDS "${_ramondi_minify_tool}"
  ${CMAKE_CURRENT_SOURCE_DIR}/web/session_store.js
  ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web_audio_library.js)

# The host page. Its text is set in the font compiled into the program, which the program hands
# the page once it has loaded, so the page shows every character the game can send.
# The page's scripts are shortened as the program's are, and its style sheets too, their comments
# left in the sources.
set(_ramondi_page_outputs "")
foreach(file IN LISTS RAMONDI_WEB_PAGE_FILES)
  set(_ramondi_shorten "")
  if(file MATCHES "\\.(js|css)$")
    set(_ramondi_shorten COMMAND "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs
                         "${RAMONDI_NODE}" "${_ramondi_minify_tool}" "${CMAKE_BINARY_DIR}/${file}")
  endif()
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/${file}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_SOURCE_DIR}/web/${file}"
            "${CMAKE_BINARY_DIR}/${file}"
    ${_ramondi_shorten}
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/${file}" "${_ramondi_minify_tool}"
    VERBATIM)
  list(APPEND _ramondi_page_outputs "${CMAKE_BINARY_DIR}/${file}")
endforeach()
# The page's colours, from the program's palettes. In high contrast the page takes the canvas's
# roles for its text, outlines and the ring; its pale fills (the records' rows and grid lines)
# keep their plain colours.
set(_ramondi_palette_tool "${CMAKE_CURRENT_SOURCE_DIR}/cmake/PagePalette.cmake")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/palette.css"
  COMMAND "${CMAKE_COMMAND}" "-DCONSTANTS=${CMAKE_CURRENT_SOURCE_DIR}/src/content/constants.h"
          "-DOUTPUT=${CMAKE_BINARY_DIR}/palette.css"
          "-DPAGE_HIGH_CONTRAST_ROLES=BACKGROUND,BLACK,DARK_GRAY,PANEL_BORDER,HEADER,SUCCESS,ACCENT"
          -P "${_ramondi_palette_tool}"
  DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/content/constants.h" "${_ramondi_palette_tool}"
  VERBATIM)
list(APPEND _ramondi_page_outputs "${CMAKE_BINARY_DIR}/palette.css")
# The guide names it and links to it: it lies beside the page as it lies beside the program.
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/RESEARCH_BASIS.md"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_SOURCE_DIR}/RESEARCH_BASIS.md"
          "${CMAKE_BINARY_DIR}/RESEARCH_BASIS.md"
  DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/RESEARCH_BASIS.md"
  VERBATIM)
list(APPEND _ramondi_page_outputs "${CMAKE_BINARY_DIR}/RESEARCH_BASIS.md")
# The manifest carries the release's version, from which web-pack.mjs names the offline cache.
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest"
               "${CMAKE_BINARY_DIR}/manifest.webmanifest" @ONLY)
list(APPEND _ramondi_page_outputs "${CMAKE_BINARY_DIR}/manifest.webmanifest")
# The page's icons: the program's own, drawn from art/icon.svg; the maskable one fills its
# square with the icon's green, its shapes inside the middle 80 % that every launcher keeps.
ramondi_icon_png(192 "${CMAKE_BINARY_DIR}/icon-192.png")
ramondi_icon_png(512 "${CMAKE_BINARY_DIR}/icon-512.png")
ramondi_icon_png(512 "${CMAKE_BINARY_DIR}/icon-maskable.png" BACKGROUND "#5c8e64")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/icon.svg"
  COMMAND "${CMAKE_COMMAND}" -E copy "${RAMONDI_ICON_SVG}" "${CMAKE_BINARY_DIR}/icon.svg"
  DEPENDS "${RAMONDI_ICON_SVG}"
  VERBATIM)
list(APPEND _ramondi_page_outputs "${CMAKE_BINARY_DIR}/icon.svg" "${CMAKE_BINARY_DIR}/icon-192.png"
  "${CMAKE_BINARY_DIR}/icon-512.png" "${CMAKE_BINARY_DIR}/icon-maskable.png")
add_custom_target(ramondi_web_page ALL DEPENDS ${_ramondi_page_outputs})

# ---- An app that starts offline, sent compressed ----
# The service worker with the content hash of every file the page needs,
# and a gzip and a brotli copy beside each file they make smaller (scripts/lib/web-server.mjs
# sends those where the browser accepts them).
set(_ramondi_pack_tool "${CMAKE_CURRENT_SOURCE_DIR}/scripts/lib/web-pack.mjs")
set(_ramondi_worker_template "${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js")
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/sw.js"
  COMMAND "${RAMONDI_NODE}" "${_ramondi_pack_tool}" "${CMAKE_BINARY_DIR}"
          "${_ramondi_worker_template}"
  DEPENDS ramondi ${_ramondi_page_outputs}
          "${_ramondi_pack_tool}" "${_ramondi_worker_template}" "${CMAKE_BINARY_DIR}/page-files.txt"
  VERBATIM)
add_custom_target(ramondi_web_pack ALL DEPENDS "${CMAKE_BINARY_DIR}/sw.js")
add_dependencies(ramondi_web_pack ramondi ramondi_web_page)
