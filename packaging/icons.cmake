# Installs the window's icon into the hicolor theme: each app/icons/quillmere-<size>.png
# at its size, and the drawing it is made from as the scalable version.
set(icon_folder ${PROJECT_SOURCE_DIR}/app/icons)
set(theme_folder ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

file(GLOB icon_images CONFIGURE_DEPENDS ${icon_folder}/quillmere-*.png)
foreach(image IN LISTS icon_images)
  string(REGEX REPLACE ".*/quillmere-([0-9]+)\\.png$" "\\1" size ${image})
  install(FILES ${image} DESTINATION ${theme_folder}/${size}x${size}/apps
          RENAME quillmere.png)
endforeach()

install(FILES ${icon_folder}/quillmere.svg DESTINATION ${theme_folder}/scalable/apps)
