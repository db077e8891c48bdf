# Describes the Debian package that `cpack -G DEB` builds from the install rules:
# quillmere_<version>_<arch>.deb, its dependencies computed from the installed binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillmere developers")
set(CPACK_PACKAGE_CONTACT "Quillmere developers <quillmere@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "copies MIDI controller and knob assignments between Nord Modular patches")
# Debian shows the long description as it stands, so its lines are broken by hand.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quillmere copies the MIDI controller and knob assignments of Nord Modular\n"
  "template patches (.pch files) into any number of target patches, matching\n"
  "modules by type and name, and rewrites each target in place without ever\n"
  "losing a file.\n"
  "It comes as a small desktop window (quillmere) and as a command-line\n"
  "program (quillmere-cli) for scripting whole patch libraries and previewing\n"
  "the changes of a run.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME quillmere)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window loads its display plugin at run time, so no library lookup finds it.
if(TARGET quillmere)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
endif()

include(CPack)
