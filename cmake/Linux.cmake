# What a Linux installation adds beside the program and its assets: the icon in the hicolor
# theme, the desktop entry, the AppStream metainfo and the manual page, the last two with the
# project's version and its release date from CHANGELOG.md.
set(RAMONDI_APPSTREAM_ID io.github.ramondi)
set(_ramondi_linux_dir "${PROJECT_SOURCE_DIR}/scripts/linux.d")

# The date of the version's own entry, "## x.y.z (YYYY-MM-DD)": a version without one fails here,
# so that no release goes out that the changelog does not describe.
file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" _ramondi_release
     REGEX "^## ${PROJECT_VERSION} \\([0-9-]+\\)$")
if(NOT _ramondi_release MATCHES "\\(([0-9]+-[0-9]+-[0-9]+)\\)")
  message(FATAL_ERROR "CHANGELOG.md has no entry '## ${PROJECT_VERSION} (YYYY-MM-DD)'")
endif()
set(RAMONDI_RELEASE_DATE "${CMAKE_MATCH_1}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG.md")

set(_ramondi_icon_outputs "")
foreach(size 16 24 32 48 64 128 256 512)
  set(png "${RAMONDI_ICON_DIR}/ramondi-${size}.png")
  ramondi_icon_png(${size} "${png}")
  list(APPEND _ramondi_icon_outputs "${png}")
  install(FILES "${png}" RENAME ramondi.png
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
install(FILES "${RAMONDI_ICON_SVG}" RENAME ramondi.svg
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

set(_ramondi_metainfo "${CMAKE_BINARY_DIR}/linux/${RAMONDI_APPSTREAM_ID}.metainfo.xml")
configure_file("${_ramondi_linux_dir}/ramondi.metainfo.xml.in" "${_ramondi_metainfo}" @ONLY)
configure_file("${_ramondi_linux_dir}/ramondi.6.in" "${CMAKE_BINARY_DIR}/linux/ramondi.6" @ONLY)
# Manual pages are kept compressed, without a time stamp, so that a rebuild gives the same file.
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/linux/ramondi.6.gz"
  COMMAND gzip -9nkf "${CMAKE_BINARY_DIR}/linux/ramondi.6"
  DEPENDS "${CMAKE_BINARY_DIR}/linux/ramondi.6"
  VERBATIM)
add_custom_target(ramondi_linux_files ALL
  DEPENDS ${_ramondi_icon_outputs} "${CMAKE_BINARY_DIR}/linux/ramondi.6.gz")

install(FILES "${_ramondi_linux_dir}/ramondi.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_ramondi_metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${CMAKE_BINARY_DIR}/linux/ramondi.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
include(cmake/Debian.cmake)
