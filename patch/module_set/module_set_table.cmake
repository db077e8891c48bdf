# Writes the C++ rows of the module set from its two tab-separated files, so that the files
# stay the one source of the names. Run as
#   cmake -DTYPES=module-types.tsv -DPARAMETERS=module-parameters.tsv -DOUT=table.inc -P this
# A line that is not a row of its file stops the build, naming the file and the line.

# The rows of `file` after its header line, each as "first|second|...", in `out_var`; every
# row must match `pattern`, which also keeps out the characters a CMake list would split.
function(read_rows file pattern out_var)
  file(STRINGS ${file} lines ENCODING UTF-8)
  list(POP_FRONT lines)
  set(rows)
  foreach(line IN LISTS lines)
    string(REPLACE "\t" "|" row "${line}")
    if(NOT row MATCHES "${pattern}")
      message(FATAL_ERROR "${file}: not a row of the module set: ${line}")
    endif()
    list(APPEND rows "${row}")
  endforeach()
  set(${out_var} "${rows}" PARENT_SCOPE)
endfunction()

# `text` as a C++ string literal.
function(quoted text out_var)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out_var} "\"${text}\"" PARENT_SCOPE)
endfunction()

read_rows(${TYPES} "^[0-9]+\\|[^|;]+$" type_rows)
read_rows(${PARAMETERS} "^[0-9]+\\|[0-9]+\\|[^|;]+$" parameter_rows)

set(text "// Made by module_set_table.cmake from module-types.tsv and module-parameters.tsv.\n")
string(APPEND text "constexpr ModuleTypeRow kTypeRows[] = {\n")
foreach(row IN LISTS type_rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 type)
  list(GET fields 1 name)
  quoted("${name}" name)
  string(APPEND text "    {${type}, ${name}},\n")
endforeach()
string(APPEND text "};\n\nconstexpr ParameterRow kParameterRows[] = {\n")
foreach(row IN LISTS parameter_rows)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 type)
  list(GET fields 1 parameter)
  list(GET fields 2 label)
  quoted("${label}" label)
  string(APPEND text "    {${type}, ${parameter}, ${label}},\n")
endforeach()
string(APPEND text "};\n")
file(WRITE ${OUT} "${text}")
