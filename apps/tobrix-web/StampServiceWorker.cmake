# Writes the page's service worker (sw.js) into PAGE_DIR from TEMPLATE: every
# other file of the page with its SHA-256, and the build named by the digest
# of that list, so that any changed file makes a new build. The brotli
# copies (FILE.br) are the server's business, not files of the page.
#
#   cmake -DPAGE_DIR=build-web/apps/tobrix-web -DTEMPLATE=apps/tobrix-web/page/sw.js -P StampServiceWorker.cmake
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
if(NOT PAGE_DIR OR NOT TEMPLATE)
  message(FATAL_ERROR "StampServiceWorker: set PAGE_DIR and TEMPLATE")
endif()
file(GLOB page_files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
# The title's pictures, as later-files.js lists them (tobrixFrontFiles).
set(front_pictures "")
if(EXISTS ${PAGE_DIR}/later-files.js)
  file(READ ${PAGE_DIR}/later-files.js later_files)
  string(REGEX MATCH "tobrixFrontFiles = \\[[^]]*\\]" front_list "${later_files}")
  string(REGEX MATCHALL "name: '[^']+'" front_names "${front_list}")
  foreach(entry IN LISTS front_names)
    string(REGEX REPLACE "name: '([^']+)'" "\\1" front_name "${entry}")
    list(APPEND front_pictures ${front_name})
  endforeach()
endif()
list(SORT page_files)
set(listing "")
set(files "{\n")
foreach(name IN LISTS page_files)
  if(IS_DIRECTORY ${PAGE_DIR}/${name} OR name STREQUAL "sw.js" OR name MATCHES "^cmake_install|^CMakeFiles$|^build\\.ninja$|\\.br$")
    continue()
  endif()
  # A PNG beside its WebP is the fallback for a browser that cannot decode the
  # WebP exactly, fetched only then: not kept for offline use. The title's
  # pictures are kept as PNG instead, which a page from the cache takes (the
  # game decodes a PNG sooner than the page decodes and checks a WebP).
  string(REGEX REPLACE "\\.png$" ".webp" webp_twin ${name})
  string(REGEX REPLACE "\\.webp$" ".png" png_twin ${name})
  if(NOT webp_twin STREQUAL name AND EXISTS ${PAGE_DIR}/${webp_twin} AND NOT name IN_LIST front_pictures)
    continue()
  endif()
  if(NOT png_twin STREQUAL name AND png_twin IN_LIST front_pictures)
    continue()
  endif()
  file(SHA256 ${PAGE_DIR}/${name} digest)
  string(APPEND listing "${name} ${digest}\n")
  string(APPEND files "  '${name}': '${digest}',\n")
endforeach()
string(APPEND files "}")
string(SHA256 build "${listing}")
string(SUBSTRING ${build} 0 16 TOBRIX_BUILD)
set(TOBRIX_FILES "${files}")
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
