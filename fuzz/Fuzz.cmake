# The libFuzzer targets (included by the ORBIT_FUZZ block of CMakeLists.txt; clang only).
# Every game library gets the fuzzer's coverage and ASan/UBSan. Most parsers need only a few
# sources: ORBIT_FUZZ_LIGHT=ON (the short CI form) builds just those targets from just those
# sources, without compiling any library.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ORBIT_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()
option(ORBIT_FUZZ_LIGHT "Fuzz build: only the targets that need no game library" OFF)

set(ORBIT_FUZZ_SAN -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
foreach(lib og_engine og_platform og_core og_meshes og_game og_runner)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${ORBIT_FUZZ_SAN})
  target_link_options(${lib} INTERFACE ${ORBIT_FUZZ_SAN})  # so orbit-sim and tests still link
endforeach()

# name | library | game sources compiled in | the light build: all sources it needs
set(ORBIT_FUZZ_TABLE
  "savelong|og_core|game/economy/UserLevel.cpp|game/economy/UserLevel.cpp game/core/SaveManager.cpp game/core/EventManager.cpp game/core/EventNames.cpp game/core/RaiseTrace.cpp platform/MemoryPrefsStore.cpp platform/PrefsStore.cpp engine/Log.cpp"
  "quittime|og_core|game/economy/QuitTime.cpp|game/economy/QuitTime.cpp platform/Clock.cpp engine/Log.cpp"
  "blueprint|og_core|game/garage/BlueprintData.cpp|game/garage/BlueprintData.cpp engine/Log.cpp"
  "remoteconfig|og_core||platform/RemoteConfig.cpp engine/FileBytes.cpp engine/Log.cpp"
  "prefsblob|og_core||platform/PrefsBlob.cpp platform/PrefsStore.cpp engine/Log.cpp"
  "admediation|og_core||platform/AdMediation.cpp engine/FileBytes.cpp engine/Log.cpp"
  "script|og_runner||"
  "desk|og_runner||"
  "content|og_game||")
set(ORBIT_FUZZ_TARGETS "")
foreach(row ${ORBIT_FUZZ_TABLE})
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 lib)
  list(GET row 2 extra)
  list(GET row 3 light)
  separate_arguments(extra)
  separate_arguments(light)
  if(ORBIT_FUZZ_LIGHT)
    if(NOT light)
      continue()
    endif()
    set(extra ${light})
  endif()
  set(srcs ${CMAKE_SOURCE_DIR}/fuzz/${name}_fuzz.cpp)
  foreach(e ${extra})
    list(APPEND srcs ${CMAKE_SOURCE_DIR}/${e})
  endforeach()
  add_executable(${name}_fuzz ${srcs})
  target_compile_options(${name}_fuzz PRIVATE -fsanitize=fuzzer ${ORBIT_FUZZ_SAN})
  target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer ${ORBIT_FUZZ_SAN})
  if(ORBIT_FUZZ_LIGHT)
    target_include_directories(${name}_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
    target_include_directories(${name}_fuzz SYSTEM PRIVATE ${GLM_INCLUDE_DIR})
    target_link_libraries(${name}_fuzz PRIVATE nlohmann_json::nlohmann_json)
  else()
    target_link_libraries(${name}_fuzz PRIVATE ${lib})
  endif()
  list(APPEND ORBIT_FUZZ_TARGETS ${name}_fuzz)
endforeach()
add_custom_target(fuzz_all DEPENDS ${ORBIT_FUZZ_TARGETS})
