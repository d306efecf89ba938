# The WebAssembly build (emcmake): the libraries come from SUSHI_WEB_PREFIX (tools/web/deps.sh builds them
# from Debian's sources), the assets and the font are packed beside the program.
set(SUSHI_WEB_PREFIX "" CACHE PATH "Folder with include/ and lib/ of the libraries built for WebAssembly")
set(SUSHI_WEB_FONT "" CACHE FILEPATH "The font packed with the assets")
if(NOT SUSHI_WEB_PREFIX OR NOT SUSHI_WEB_FONT)
  message(FATAL_ERROR "The web build needs SUSHI_WEB_PREFIX and SUSHI_WEB_FONT (tools/web/build.sh sets them)")
endif()

# Threads for the ad service; exceptions, which the runtime catches around every component's hooks.
set(web_flags -pthread -fexceptions)
add_compile_options(${web_flags} "SHELL:-include ${CMAKE_CURRENT_SOURCE_DIR}/tools/web/libcxx_compat.h")
add_link_options(${web_flags})

add_library(platform_libs INTERFACE)
target_include_directories(platform_libs SYSTEM INTERFACE ${SUSHI_WEB_PREFIX}/include/SDL2
                                                          ${SUSHI_WEB_PREFIX}/include)
foreach(lib SDL2_ttf SDL2_mixer SDL2_image harfbuzz freetype vorbisfile vorbis ogg SDL2 sqlite3)
  target_link_libraries(platform_libs INTERFACE ${SUSHI_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()
set(SUSHI_ASSET_DIR "/assets")

function(sushi_web_executable target)
  set(web "${CMAKE_CURRENT_SOURCE_DIR}/tools/web")
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web,worker
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -Wno-pthreads-mem-growth
    # No worker made ready before main: the page's first frame does not wait for one. The ad service's
    # thread gets its worker when main starts it, and runs once the page's first frame has gone.
    -sPTHREAD_POOL_SIZE=0
    -lidbfs.js
    # The JavaScript helpers of emscripten that SDL calls (its own port adds them so).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_funcs.txt
    -sEXPORTED_FUNCTIONS=_main,_sushi_probe,_sushi_clear_frame_times
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    "SHELL:--shell-file ${web}/shell.html" -sMINIFY_HTML=0
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/content/assets@/assets"
    "SHELL:--preload-file ${SUSHI_WEB_FONT}@/fonts/VL-PGothic-Regular.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${SUSHI_WEB_FONT})
endfunction()
