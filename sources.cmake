# The source lists of the engine, the renderer, the Android platform and the
# game, and the link options of libtobrix.so, shared by this build
# (CMakeLists.txt) and the Android project's NDK build
# (android/app/src/main/cpp). Set TOBRIX_ROOT to the repository first.
file(GLOB ENGINE_SOURCES CONFIGURE_DEPENDS ${TOBRIX_ROOT}/engine/src/*.cpp)

# Offscreen EGL contexts and screenshots serve the desktop tools only.
file(GLOB RENDER_ALL_SOURCES CONFIGURE_DEPENDS ${TOBRIX_ROOT}/engine/render/*.cpp)
set(RENDER_SOURCES ${RENDER_ALL_SOURCES})
list(FILTER RENDER_SOURCES EXCLUDE REGEX "/Offscreen[^/]*\\.cpp$")
set(RENDER_OFFSCREEN_SOURCES ${RENDER_ALL_SOURCES})
list(FILTER RENDER_OFFSCREEN_SOURCES INCLUDE REGEX "/Offscreen[^/]*\\.cpp$")

file(GLOB ANDROID_PLATFORM_SOURCES CONFIGURE_DEPENDS ${TOBRIX_ROOT}/engine/platform/android/*.cpp)

# Host-specific files: Android* (JNI host services and entry points) go into the
# Android library only, Web* (browser host services) into the web page only,
# Desktop* (recording host services) into every other build.
file(GLOB_RECURSE GAME_ALL_SOURCES CONFIGURE_DEPENDS ${TOBRIX_ROOT}/Classes/*.cpp)
set(GAME_SOURCES ${GAME_ALL_SOURCES})
list(FILTER GAME_SOURCES EXCLUDE REGEX "/(Android|Desktop|Web)[^/]*\\.cpp$")
foreach(host Android Desktop Web)
  string(TOUPPER ${host} HOST)
  set(GAME_${HOST}_SOURCES ${GAME_ALL_SOURCES})
  list(FILTER GAME_${HOST}_SOURCES INCLUDE REGEX "/${host}[^/]*\\.cpp$")
endforeach()

# libtobrix.so: every symbol resolved inside the library (the Java VM gives it
# nothing but the JNI tables), and LOAD segments aligned to 16 KB so that it
# loads on phones with 16 KB memory pages (the store requires it from Android
# 15 on); 4 KB-page phones load it as well.
set(TOBRIX_ANDROID_LINK_OPTIONS -Wl,--no-undefined -Wl,-z,max-page-size=16384)
