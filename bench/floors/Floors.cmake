# The floor programs of the benchmark (bench/report.py): the least a frame can cost in the
# game's own window, built with the same compiler and flags as the game.
foreach(floor floor_clear floor_quads)
  add_executable(${floor} ${CMAKE_SOURCE_DIR}/bench/floors/${floor}.cpp)
  target_include_directories(${floor} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${floor} PRIVATE glfw ${GLESV2_LIB} ${EGL_LIB})
endforeach()
