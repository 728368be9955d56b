# The web page's program: build/wasm/orbit-garage.js + .wasm, with the content files and the
# font subset embedded so the page needs nothing else.
file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
add_executable(orbit-web ${web_srcs})
set_target_properties(orbit-web PROPERTIES OUTPUT_NAME orbit-garage SUFFIX ".js")
target_link_libraries(orbit-web PRIVATE og_runner og_render)
# SHELL: keeps each --embed-file with its path (link options are otherwise de-duplicated).
set(web_embed "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/game/content/data@/content")
if(DEFINED ORBIT_FONT_SUBSET_FILE)
  # Embedded at the path the renderer was compiled to read.
  list(APPEND web_embed "SHELL:--embed-file ${ORBIT_FONT_SUBSET_FILE}@${ORBIT_FONT_SUBSET_FILE}")
  add_dependencies(orbit-web orbit_font_subset)
endif()
# The page's script is minified by the closure compiler (web/'s npm packages, installed by
# ./x deps and ./x web; emscripten finds it through EM_CLOSURE_COMPILER at the link). Without it
# the script is only stripped of white space (a third larger after brotli) and the build says so.
set(ORBIT_CLOSURE_COMPILER ${CMAKE_SOURCE_DIR}/web/node_modules/.bin/google-closure-compiler)
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND EXISTS ${ORBIT_CLOSURE_COMPILER})
  target_link_options(orbit-web PRIVATE --closure 1)
  set_property(TARGET orbit-web PROPERTY RULE_LAUNCH_LINK
               "${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${ORBIT_CLOSURE_COMPILER}")
elseif(CMAKE_BUILD_TYPE STREQUAL "Release")
  message(STATUS "web script not minified: no closure compiler in web/node_modules (./x deps)")
endif()
# Size first: -Oz with link-time optimisation gives the smallest download (about a fifth under
# -O3 after brotli) and the page's frames do not get slower (the browser's GPU work dominates).
# wasm-opt runs its passes until the code stops shrinking (2 KB less after brotli).
# emmalloc, emscripten's small allocator, is 2.4 KB less after brotli than dlmalloc, with the
# same first actionable frame and garage frame in the page's benchmark.
target_link_options(orbit-web PRIVATE $<$<CONFIG:Release>:-Oz -flto -sBINARYEN_EXTRA_PASSES=--converge>
  -sMALLOC=emmalloc
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  -sEXPORTED_FUNCTIONS=[_main,_og_pointer,_og_pause,_og_audio_unlock,_og_save_export,_og_save_import,_og_settings_json,_og_render_scale,_og_state_json,_og_point_json,_malloc,_free]
  -sEXPORTED_RUNTIME_METHODS=[UTF8ToString,stringToUTF8,lengthBytesUTF8]
  ${web_embed})
