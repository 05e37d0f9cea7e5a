# The browser build's libraries, under the names the native build gets from pkg-config and
# find_package, so the targets below them read the same. SDL2 and Bullet come from the prefix
# web/deps.sh builds (KESTREL_WEB_DEPS); the header-only ones from the host's Debian packages,
# through a folder that holds only them (all of /usr/include would shadow the wasm libc).
if(NOT KESTREL_WEB_DEPS)
  message(FATAL_ERROR "KESTREL_WEB_DEPS: the prefix that web/deps.sh built")
endif()

set(host_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_include})
foreach(folder glm nlohmann)
  file(CREATE_LINK /usr/include/${folder} ${host_include}/${folder} SYMBOLIC)
endforeach()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${KESTREL_WEB_DEPS}/include
                                                     ${KESTREL_WEB_DEPS}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${KESTREL_WEB_DEPS}/lib/libSDL2.a)
# JavaScript helpers SDL's own code calls (emscripten's SDL port asks for the same); through a
# response file, since a '$' does not survive the generated build's shell quoting.
file(WRITE ${CMAKE_BINARY_DIR}/sdl-helpers.rsp
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
target_link_options(PkgConfig::SDL2 INTERFACE @${CMAKE_BINARY_DIR}/sdl-helpers.rsp)

# WebGL2 is GL ES 3.0: the GLES3 header stands in for libepoxy.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY INTERFACE ${CMAKE_SOURCE_DIR}/web/include)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${KESTREL_WEB_DEPS}/include/bullet)
foreach(lib BulletDynamics BulletCollision LinearMath)
  target_link_libraries(PkgConfig::BULLET INTERFACE ${KESTREL_WEB_DEPS}/lib/lib${lib}.a)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
# glm rides along: the native build finds it in /usr/include.
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_include})

# GoogleTest from the sources libgtest-dev ships; it names its targets GTest::gtest and so on.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The JSON reader reports bad files through exceptions; libc++ 13 has coroutines only as
# std::experimental (engine/core/Routine.h).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
