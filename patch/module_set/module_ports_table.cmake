# Writes the C++ rows of the module set's connectors from module-ports.tsv, so that the file
# stays the one source of them. Run as
#   cmake -DPORTS=module-ports.tsv -DOUT=table.inc -P this
# A line that is not a row of the file stops the build, naming the file and the line.

file(STRINGS ${PORTS} lines ENCODING UTF-8)
list(POP_FRONT lines)
set(text "// Made by module_ports_table.cmake from module-ports.tsv.\n")
string(APPEND text "constexpr ConnectorRow kConnectorRows[] = {\n")
foreach(line IN LISTS lines)
  string(REPLACE "\t" "|" row "${line}")
  if(NOT row MATCHES "^([0-9]+)\\|(in|out)\\|([0-9]+)\\|([^|;\"\\\\]+)\\|(audio|control|logic|slave)$")
    message(FATAL_ERROR "${PORTS}: not a row of the module set: ${line}")
  endif()
  set(output false)
  if(CMAKE_MATCH_2 STREQUAL "out")
    set(output true)
  endif()
  string(SUBSTRING "${CMAKE_MATCH_5}" 0 1 initial)
  string(TOUPPER "${initial}" initial)
  string(SUBSTRING "${CMAKE_MATCH_5}" 1 -1 rest)
  string(APPEND text "    {${CMAKE_MATCH_1}, ${output}, ${CMAKE_MATCH_3}, \"${CMAKE_MATCH_4}\", "
                     "Signal::k${initial}${rest}},\n")
endforeach()
string(APPEND text "};\n")
file(WRITE ${OUT} "${text}")
