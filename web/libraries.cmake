# The web build links the libraries web/deps.sh built with emscripten, under the same target
# names the desktop build gets from pkg-config, so the layers' CMakeLists stay as they are.
set(ROLVEX_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "web/deps.sh's prefix")
if(NOT EXISTS "${ROLVEX_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${ROLVEX_WEB_DEPS}: run web/deps.sh (scripts/web does)")
endif()
file(STRINGS "${ROLVEX_WEB_DEPS}/icu_config.txt" ROLVEX_ICU_CONFIG)

function(rolvex_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "${ROLVEX_WEB_DEPS}/lib/lib${lib}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs})
  target_include_directories(${name} SYSTEM INTERFACE "${ROLVEX_WEB_DEPS}/include")
endfunction()

rolvex_web_library(PkgConfig::SDL2 SDL2)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE "${ROLVEX_WEB_DEPS}/include/SDL2")
rolvex_web_library(PkgConfig::SDL2_TTF SDL2_ttf harfbuzz freetype)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE PkgConfig::SDL2)
rolvex_web_library(PkgConfig::SQLITE3 sqlite3)
# The page is silent (the null audio service answers), so there is no mixer to link.
rolvex_web_library(PkgConfig::SDL2_MIXER)
rolvex_web_library(PkgConfig::ICU icui18n icuuc icudata)
target_compile_options(PkgConfig::ICU INTERFACE ${ROLVEX_ICU_CONFIG})
# WebGL 2 comes with emscripten's GLES 3 headers; fonts are bundled, not looked up.
rolvex_web_library(PkgConfig::EPOXY)
rolvex_web_library(PkgConfig::FONTCONFIG)

add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${ROLVEX_WEB_DEPS}/include")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${ROLVEX_WEB_DEPS}/include")
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE "${ROLVEX_WEB_DEPS}/include")

# What emscripten's libc++ 13 lacks of C++20, for every file of the web build.
add_compile_options(-include "${CMAKE_SOURCE_DIR}/web/compat/libcxx13.h" -fexceptions)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat/include")
add_link_options(-fexceptions)
