# CLI11 is header-only, so the build machine's copy serves a cross-build as well. Its own
# package file would put the whole of /usr/include on the path, ahead of the target's C
# library, so only the CLI/ folder is offered here.
if(NOT TARGET CLI11::CLI11)
  find_path(QUILLMERE_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include /usr/local/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(QUILLMERE_CLI11_INCLUDE)
    set(cli11_staged ${CMAKE_BINARY_DIR}/cli11-include)
    file(MAKE_DIRECTORY ${cli11_staged})
    file(CREATE_LINK ${QUILLMERE_CLI11_INCLUDE}/CLI ${cli11_staged}/CLI SYMBOLIC COPY_ON_ERROR)
    add_library(CLI11::CLI11 INTERFACE IMPORTED)
    set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${cli11_staged})
  endif()
endif()
if(TARGET CLI11::CLI11)
  set(CLI11_FOUND TRUE)
else()
  set(CLI11_FOUND FALSE)
endif()
