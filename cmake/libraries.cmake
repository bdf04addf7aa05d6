# The third-party libraries, compiled from Debian's source packages in one configuration: the
# firmware carries them, and the native tests and the fuzz entries run the same copies under their
# sanitizers (VORQ_LIBRARY_OPTIONS).

if(DEFINED ENV{XDG_CACHE_HOME})
  set(user_cache "$ENV{XDG_CACHE_HOME}")
else()
  set(user_cache "$ENV{HOME}/.cache")
endif()
set(VORQ_SOURCE_CACHE "${user_cache}/vorq-setup/sources" CACHE PATH "Third-party sources")
execute_process(
  COMMAND "${PROJECT_SOURCE_DIR}/tools/fetch_sources.py" "${VORQ_SOURCE_CACHE}"
          freetype libpng1.6 zlib xz-utils mbedtls
  COMMAND_ERROR_IS_FATAL ANY)

enable_language(C)
set(library_config "${CMAKE_CURRENT_LIST_DIR}/library_config")
set(library_headers "${PROJECT_BINARY_DIR}/library_headers")

# Declares lib::<name> from SOURCES of a source package. Each function gets a section of its own,
# so that the link drops those that need a hosted C library and that nothing calls.
function(add_source_library name package)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;INCLUDES;PRIVATE_INCLUDES")
  foreach(list arg_SOURCES arg_INCLUDES arg_PRIVATE_INCLUDES)
    list(TRANSFORM ${list} PREPEND "${VORQ_SOURCE_CACHE}/${package}/")
  endforeach()
  add_library(lib_${name} STATIC EXCLUDE_FROM_ALL ${arg_SOURCES})
  add_library(lib::${name} ALIAS lib_${name})
  target_include_directories(lib_${name} SYSTEM
    PUBLIC ${arg_INCLUDES} "${library_config}" "${library_headers}"
    PRIVATE ${arg_PRIVATE_INCLUDES})
  set_target_properties(lib_${name} PROPERTIES
    COMPILE_OPTIONS "-O2;-w;-ffunction-sections;${VORQ_LIBRARY_OPTIONS}")
  target_compile_definitions(lib_${name} PRIVATE NDEBUG)
endfunction()

add_source_library(freetype freetype INCLUDES include SOURCES
  src/base/ftbase.c src/base/ftbbox.c src/base/ftbitmap.c src/base/ftdebug.c src/base/ftglyph.c
  src/base/ftinit.c src/base/ftstroke.c src/base/ftsynth.c src/base/ftsystem.c
  src/autofit/autofit.c src/sfnt/sfnt.c src/smooth/smooth.c src/truetype/truetype.c)
target_compile_definitions(lib_freetype
  PUBLIC "FT_CONFIG_OPTIONS_H=<freetype_options.h>"
  PRIVATE FT2_BUILD_LIBRARY "FT_CONFIG_MODULES_H=<freetype_modules.h>")

add_source_library(zlib zlib INCLUDES . SOURCES
  adler32.c crc32.c inffast.c inflate.c inftrees.c uncompr.c zutil.c)

add_source_library(png libpng1.6 INCLUDES . SOURCES
  png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c
  pngtrans.c)
target_link_libraries(lib_png PUBLIC lib::zlib)
# libpng's stock configuration, less writing, files, clocks and floating point. Less the chunks
# that are read whole into a buffer of the length that they claim, which a length beyond libpng's
# limit does not prevent (it is only a warning): text, suggested palettes, calibrations, scales
# and Exif. A picture needs none of them, and they are passed over like unknown chunks.
file(READ "${VORQ_SOURCE_CACHE}/libpng1.6/scripts/pnglibconf.h.prebuilt" png_options)
string(REGEX REPLACE "#define PNG_[A-Z_]*(WRITE|STDIO|CONSOLE_IO|CONVERT_tIME|FLOATING|SAVE_INT_32)[^\n]*" ""
  png_options "${png_options}")
string(REGEX REPLACE
  "#define PNG_(READ_)?(COMPRESSED_)?(TEXT|iTXt|tEXt|zTXt|sPLT|pCAL|sCAL|eXIf)_SUPPORTED" ""
  png_options "${png_options}")
file(CONFIGURE OUTPUT "${library_headers}/pnglibconf.h" CONTENT "${png_options}" @ONLY)

add_source_library(lzma xz-utils INCLUDES src/liblzma/api
  PRIVATE_INCLUDES src/common src/liblzma/common src/liblzma/lz src/liblzma/lzma
                   src/liblzma/rangecoder
  SOURCES src/liblzma/common/alone_decoder.c src/liblzma/common/common.c
          src/liblzma/lz/lz_decoder.c src/liblzma/lzma/lzma_decoder.c)
target_compile_definitions(lib_lzma
  PUBLIC LZMA_API_STATIC
  PRIVATE HAVE_INTTYPES_H HAVE_LIMITS_H HAVE_STDBOOL_H HAVE_STDINT_H HAVE_STRING_H)

add_source_library(mbedtls mbedtls INCLUDES include SOURCES
  library/bignum.c library/constant_time.c library/md.c library/oid.c library/platform_util.c
  library/rsa.c library/rsa_internal.c library/sha1.c library/sha256.c)
target_compile_definitions(lib_mbedtls PUBLIC "MBEDTLS_CONFIG_FILE=<mbedtls_options.h>")

# Only this one header may come from the host: the rest of its folder is for Linux.
find_file(UTHASH_HEADER uthash.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
configure_file("${UTHASH_HEADER}" "${library_headers}/uthash.h" COPYONLY)
add_library(lib_uthash INTERFACE)
add_library(lib::uthash ALIAS lib_uthash)
target_include_directories(lib_uthash SYSTEM INTERFACE "${library_headers}")
