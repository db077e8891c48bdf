# nlohmann-json is header-only, so the build machine's copy serves a cross-build as well. As
# with CLI11, only its nlohmann/ folder is offered, not the whole of /usr/include.
if(NOT TARGET nlohmann_json::nlohmann_json)
  find_path(QUILLMERE_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include
            /usr/local/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(QUILLMERE_NLOHMANN_JSON_INCLUDE)
    set(nlohmann_json_staged ${CMAKE_BINARY_DIR}/nlohmann-json-include)
    file(MAKE_DIRECTORY ${nlohmann_json_staged})
    file(CREATE_LINK ${QUILLMERE_NLOHMANN_JSON_INCLUDE}/nlohmann ${nlohmann_json_staged}/nlohmann
         SYMBOLIC COPY_ON_ERROR)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES ${nlohmann_json_staged})
  endif()
endif()
if(TARGET nlohmann_json::nlohmann_json)
  set(nlohmann_json_FOUND TRUE)
else()
  set(nlohmann_json_FOUND FALSE)
endif()
