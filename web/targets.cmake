# How the browser build links: WebGL2 for GL ES 3.0, the assets and the two fonts packed into
# one data file at the paths the native game reads them from, and a growing heap.
set(fonts /usr/share/fonts/truetype/dejavu)
set(KESTREL_WEB_LINK
    -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")

# The game: the page (web/index.html) sets up Module and loads kestrelmark.js; web/pre.js
# mounts the saves in IndexedDB before main runs.
target_link_options(kestrelmark PRIVATE ${KESTREL_WEB_LINK} -sENVIRONMENT=web -lidbfs.js
                    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
set_property(TARGET kestrelmark APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
# The pages sit beside what they load: the game's and the test runner's (web/tests).
foreach(page index.html tests/suite.html)
  get_filename_component(name ${page} NAME)
  configure_file(${CMAKE_SOURCE_DIR}/web/${page} ${CMAKE_BINARY_DIR}/${name} COPYONLY)
endforeach()
# The game opens its privacy policy as a page of the site (see localServicesSO).
configure_file(${CMAKE_SOURCE_DIR}/assets/privacy.html ${CMAKE_BINARY_DIR}/privacy.html COPYONLY)

# The test binaries run under node (web/tests/runSuites.mjs) and in Chromium (the suites that
# draw), so they are built for both, and exit with gtest's code.
foreach(suite engine game)
  if(TARGET ${suite}_tests)
    target_link_options(${suite}_tests PRIVATE ${KESTREL_WEB_LINK} -sENVIRONMENT=web,node
                        -sEXIT_RUNTIME=1)
    if(suite STREQUAL engine)  # the layering test reads the engine's own sources
      target_link_options(${suite}_tests PRIVATE
                          "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/engine@${CMAKE_SOURCE_DIR}/engine")
    endif()
  endif()
endforeach()
