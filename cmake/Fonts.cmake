# The fonts compiled into the plug-in library: the theme families (from the
# pinned npm packages that scripts/deps.sh installs into .deps/npm) and the
# DejaVu faces (Debian's fonts-dejavu-core) that stand in for missing
# characters and families. Neither is kept in the repository.
set(RV_FONTSOURCE_DIR ${PROJECT_SOURCE_DIR}/.deps/npm/node_modules/@fontsource)
set(RV_DEJAVU_DIR /usr/share/fonts/truetype/dejavu)

function(rv_add_font_data target)
  set(files)
  foreach(family inter archivo space-grotesk ibm-plex-sans-condensed)
    foreach(weight 400 700)
      list(APPEND files ${RV_FONTSOURCE_DIR}/${family}/files/${family}-latin-${weight}-normal.woff2)
    endforeach()
  endforeach()
  # The medium weight of the light theme's family: small texts on its light
  # background need the heavier strokes.
  list(APPEND files ${RV_FONTSOURCE_DIR}/ibm-plex-sans-condensed/files/ibm-plex-sans-condensed-latin-500-normal.woff2)
  # And of its monospaced family: its regular weight is thinner than a pixel at
  # the small sizes and zooms the numbers are drawn at.
  list(APPEND files ${RV_FONTSOURCE_DIR}/ibm-plex-mono/files/ibm-plex-mono-latin-500-normal.woff2)
  foreach(family jetbrains-mono ibm-plex-mono)
    list(APPEND files ${RV_FONTSOURCE_DIR}/${family}/files/${family}-latin-400-normal.woff2)
  endforeach()
  foreach(file DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf)
    list(APPEND files ${RV_DEJAVU_DIR}/${file})
  endforeach()
  foreach(file IN LISTS files)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "Font file ${file} is missing: run scripts/deps.sh, which installs the fonts.")
    endif()
  endforeach()
  juce_add_binary_data(${target} NAMESPACE rv_fonts HEADER_NAME TembrioFonts.h SOURCES ${files})
endfunction()
