# The window in German and French beside English, the language of the texts in the code.
# lrelease compiles translations/quillmere_<language>.ts, and the result is embedded in the
# program beside Qt's own qtbase translation of the same language (:/translations), so that
# no system needs files beside it. A cross-build runs the build machine's lrelease, as it
# runs its moc and rcc: a Qt for MinGW built from qtbase alone has no Linguist tools.
set(QUILLMERE_LANGUAGES de fr)

find_program(QUILLMERE_LRELEASE lrelease HINTS /usr/lib/qt6/bin
  DOC "Qt's lrelease, which compiles the window's translations")
if(NOT QUILLMERE_LRELEASE)
  message(FATAL_ERROR "Qt's lrelease compiles the window's translations and was not found "
    "(Debian: qt6-l10n-tools); without it the window would be English only.")
endif()
set(QUILLMERE_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH
  "Qt's own translations, qtbase_<language>.qm, of the build machine's Qt version")

set(translation_dir ${CMAKE_CURRENT_BINARY_DIR}/translations)
file(MAKE_DIRECTORY ${translation_dir})
set(ts_files)
set(qm_files)
foreach(language IN LISTS QUILLMERE_LANGUAGES)
  set(qtbase ${QUILLMERE_QT_TRANSLATIONS}/qtbase_${language}.qm)
  if(NOT EXISTS ${qtbase})
    message(FATAL_ERROR "${qtbase} is missing (Debian: qt6-translations-l10n); without it "
      "Qt's dialogs would stay English.")
  endif()
  set(ts ${CMAKE_CURRENT_SOURCE_DIR}/translations/quillmere_${language}.ts)
  set(qm ${translation_dir}/quillmere_${language}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${QUILLMERE_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} VERBATIM)
  set_source_files_properties(${qm} PROPERTIES QT_RESOURCE_ALIAS quillmere_${language}.qm)
  set_source_files_properties(${qtbase} PROPERTIES QT_RESOURCE_ALIAS qtbase_${language}.qm)
  list(APPEND ts_files ${ts})
  list(APPEND qm_files ${qm} ${qtbase})
endforeach()
# English, the language of the code, takes from its file only the plural forms of the texts
# that count (%n); Qt's own texts are English already.
set(english_ts ${CMAKE_CURRENT_SOURCE_DIR}/translations/quillmere_en.ts)
set(english_qm ${translation_dir}/quillmere_en.qm)
add_custom_command(OUTPUT ${english_qm}
  COMMAND ${QUILLMERE_LRELEASE} -silent ${english_ts} -qm ${english_qm}
  DEPENDS ${english_ts} VERBATIM)
set_source_files_properties(${english_qm} PROPERTIES QT_RESOURCE_ALIAS quillmere_en.qm)
list(APPEND qm_files ${english_qm})
qt_add_resources(quillmere_window translations PREFIX /translations FILES ${qm_files})
# The languages, for the tests of the translations.
set_property(TARGET quillmere_window PROPERTY QUILLMERE_LANGUAGES en ${QUILLMERE_LANGUAGES})

# `cmake --build <dir> --target update_translations` takes the texts of the window and those
# the libraries mark (patch/translatable.h) into the .ts files; texts gone from the code go.
find_program(QUILLMERE_LUPDATE lupdate HINTS /usr/lib/qt6/bin
  DOC "Qt's lupdate, which refreshes the window's translations from the code")
if(QUILLMERE_LUPDATE)
  add_custom_target(update_translations
    COMMAND ${QUILLMERE_LUPDATE} -source-language en -locations none -no-obsolete
      -extensions cpp,h -tr-function-alias QT_TRANSLATE_NOOP+=QUILLMERE_TRANSLATE_NOOP
      ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/batch ${PROJECT_SOURCE_DIR}/patch -ts ${ts_files}
    COMMAND ${QUILLMERE_LUPDATE} -source-language en -target-language en -pluralonly
      -locations none -no-obsolete -extensions cpp,h
      -tr-function-alias QT_TRANSLATE_NOOP+=QUILLMERE_TRANSLATE_NOOP
      ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/batch ${PROJECT_SOURCE_DIR}/patch -ts ${english_ts}
    VERBATIM)
endif()
