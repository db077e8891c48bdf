# Makes the guide for Windows from the same template as the Linux packages, with CR LF line
# ends, which every Windows editor shows. scripts/package-windows runs it:
#   cmake -DPROJECT_VERSION=<version> -DOUTPUT=<file> -P packaging/windows/guide.cmake
configure_file(${CMAKE_CURRENT_LIST_DIR}/../../Quillmere.txt ${OUTPUT} @ONLY NEWLINE_STYLE CRLF)
