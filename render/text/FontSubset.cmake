# The font the game ships: WenQuanYi Micro Hei cut down to the characters the game can show
# (its texts in the game and front-end sources and the content files, plus ASCII). Included by the top-level build
# when the desktop front-end is on; the renderer falls back to the full font when the subset
# is missing.
set(ORBIT_FONT_SUBSET_FILE ${CMAKE_BINARY_DIR}/orbit-font.ttf)
set(ORBIT_GLYPH_FILE ${CMAKE_BINARY_DIR}/orbit-glyphs.txt)
set(ORBIT_FONT_PYTHON /usr/bin/python3)

execute_process(COMMAND ${ORBIT_FONT_PYTHON} -c "import fontTools.subset"
                RESULT_VARIABLE orbit_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(orbit_fonttools_missing)
  message(STATUS "font subset off: /usr/bin/python3 has no fontTools (python3-fonttools); the full font is used")
  return()
endif()

file(GLOB_RECURSE orbit_text_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
     ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/platform/*.cpp
     ${CMAKE_SOURCE_DIR}/game/content/data/*.json)

add_custom_command(
  OUTPUT ${ORBIT_GLYPH_FILE}
  COMMAND ${ORBIT_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/render/text/collect_glyphs.py
          ${CMAKE_SOURCE_DIR} ${ORBIT_GLYPH_FILE}
  DEPENDS ${orbit_text_sources} ${CMAKE_SOURCE_DIR}/render/text/collect_glyphs.py
  COMMENT "Collecting the characters the game shows"
  VERBATIM)

add_custom_command(
  OUTPUT ${ORBIT_FONT_SUBSET_FILE}
  COMMAND ${ORBIT_FONT_PYTHON} -m fontTools.subset
          /usr/share/fonts/truetype/wqy/wqy-microhei.ttc --font-number=0
          --text-file=${ORBIT_GLYPH_FILE} --output-file=${ORBIT_FONT_SUBSET_FILE}
          # The renderer draws the outlines alone (stb_truetype): no hinting programs, no
          # kerning or substitution tables, no vertical metrics (a sixth less download); the
          # font's names and notices stay.
          --no-hinting --layout-features= --drop-tables+=GPOS,GSUB,GDEF,vhea,vmtx,gasp
  DEPENDS ${ORBIT_GLYPH_FILE} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Subsetting the game's font"
  VERBATIM)

add_custom_target(orbit_font_subset DEPENDS ${ORBIT_FONT_SUBSET_FILE})
add_dependencies(og_render orbit_font_subset)
target_compile_definitions(og_render PUBLIC ORBIT_FONT_SUBSET="${ORBIT_FONT_SUBSET_FILE}")
