# Installs the manual page of quillmere-cli, with the project's version filled in and
# compressed as Debian keeps manual pages.
find_program(QUILLMERE_GZIP gzip REQUIRED)
configure_file(quillmere-cli.1 quillmere-cli.1 @ONLY)
set(manual_page ${CMAKE_CURRENT_BINARY_DIR}/quillmere-cli.1.gz)
add_custom_command(
  OUTPUT ${manual_page}
  COMMAND ${QUILLMERE_GZIP} -9 -n -c ${CMAKE_CURRENT_BINARY_DIR}/quillmere-cli.1 > ${manual_page}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/quillmere-cli.1
  VERBATIM)
add_custom_target(quillmere-manual ALL DEPENDS ${manual_page})
install(FILES ${manual_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
