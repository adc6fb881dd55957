# The Debian package, made by CPack's DEB generator from the same install() list as every other
# installation: the files of cmake/Linux.cmake plus Debian's copyright file and changelog in
# /usr/share/doc/ramondi. Its Depends are what dpkg-shlibdeps finds the program linked against;
# CPack writes the control file, md5sums and the files' owners and modes.
#   cpack --config <build>/CPackConfig.cmake   (scripts/linux)
set(RAMONDI_MAINTAINER "" CACHE STRING "Whoever builds the Debian package (default: the project)")
if(NOT RAMONDI_MAINTAINER)
  # The address is none of the project's.
  set(RAMONDI_MAINTAINER "${RAMONDI_PUBLISHER} <maintainers@ramondi.invalid>")
endif()

# The OFL paragraph of licenses/RamondiGothic.txt (below its dashed line), in DEP-5's form: each
# line indented by a space, an empty line as " .".
file(READ "${PROJECT_SOURCE_DIR}/licenses/RamondiGothic.txt" RAMONDI_OFL)
string(REGEX REPLACE "^.*\n-+\n\n?" "" RAMONDI_OFL "${RAMONDI_OFL}")
string(REGEX REPLACE "\n+$" "" RAMONDI_OFL "${RAMONDI_OFL}")
string(REPLACE "\n" "\n " RAMONDI_OFL " ${RAMONDI_OFL}")
string(REGEX REPLACE "\n( \n)" "\n .\n" RAMONDI_OFL "${RAMONDI_OFL}")
string(REGEX REPLACE "\n( \n)" "\n .\n" RAMONDI_OFL "${RAMONDI_OFL}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/licenses/RamondiGothic.txt")
configure_file("${_ramondi_linux_dir}/copyright.in" "${CMAKE_BINARY_DIR}/linux/copyright" @ONLY)

# A native package's own changelog, in Debian's form, pointing at the players' one; dated by the
# release's entry in CHANGELOG.md and kept compressed without a time stamp.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d "${RAMONDI_RELEASE_DATE}"
                OUTPUT_VARIABLE RAMONDI_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file("${_ramondi_linux_dir}/changelog.in" "${CMAKE_BINARY_DIR}/linux/changelog" @ONLY)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/linux/changelog.gz"
  COMMAND gzip -9nkf "${CMAKE_BINARY_DIR}/linux/changelog"
  DEPENDS "${CMAKE_BINARY_DIR}/linux/changelog"
  VERBATIM)
add_custom_target(ramondi_debian_files ALL DEPENDS "${CMAKE_BINARY_DIR}/linux/changelog.gz")
install(FILES CHANGELOG.md "${CMAKE_BINARY_DIR}/linux/copyright"
              "${CMAKE_BINARY_DIR}/linux/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ramondi)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RAMONDI_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-noto-cjk, speech-dispatcher, speech-dispatcher-espeak-ng")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "memory game for older adults: the order of everyday events")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
라몬디 (Ramondi) is a cognitive-training game for older adults, shown in
Korean. Each level shows a list of everyday events in the order in which
they happened; four questions then ask about that order. There are 20
levels, no time limit and no penalty.

Every session leaves one row in a CSV file in the user's data directory
(~/.local/share/ramondi/ramondi/session_logs), which stays when the
package is removed.]])
include(CPack)
