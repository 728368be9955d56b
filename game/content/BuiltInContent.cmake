# The shipped content files compiled into the game (BuiltInContent.cpp in the build tree): the
# built-in copy a damaged or missing content file falls back to, and the shape it is checked
# against. Regenerated whenever a file under game/content/data changes.
file(GLOB ORBIT_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/content/data/*.json)
set(ORBIT_BUILTIN_CONTENT ${CMAKE_BINARY_DIR}/generated/BuiltInContent.cpp)
add_custom_command(
  OUTPUT ${ORBIT_BUILTIN_CONTENT}
  COMMAND ${CMAKE_COMMAND} -DOUT=${ORBIT_BUILTIN_CONTENT} -DDIR=${CMAKE_SOURCE_DIR}/game/content/data
          -P ${CMAKE_SOURCE_DIR}/game/content/EmbedContent.cmake
  DEPENDS ${ORBIT_CONTENT_FILES} ${CMAKE_SOURCE_DIR}/game/content/EmbedContent.cmake
  COMMENT "Embedding the shipped content files")
target_sources(og_game PRIVATE ${ORBIT_BUILTIN_CONTENT})
