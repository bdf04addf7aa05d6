# The driver's sources as a Linux library. Exceptions stay on here so that the fake firmware can
# end a call that never returns, such as a reset; the firmware build proves that none is used.

set(VORQ_SANITIZERS "" CACHE STRING "The sanitizers to build with")
if(VORQ_SANITIZERS)
  set(VORQ_LIBRARY_OPTIONS -fsanitize=${VORQ_SANITIZERS} -fno-sanitize-recover=all)
  add_compile_options(-fsanitize=${VORQ_SANITIZERS} -fno-sanitize=vptr -fno-sanitize-recover=all)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${VORQ_SANITIZERS})
endif()
# As in the firmware, what nothing calls is dropped, with the calls it makes into parts of the
# libraries that are not built.
add_link_options(-fuse-ld=mold LINKER:--gc-sections)

include(${CMAKE_CURRENT_LIST_DIR}/libraries.cmake)
# The tests' own packers also compress; the firmware only decompresses.
set(zlib_packer zlib/deflate.c zlib/trees.c zlib/compress.c)
set(lzma_packer common/alone_encoder.c lz/lz_encoder.c lz/lz_encoder_mf.c lzma/fastpos_table.c
  lzma/lzma_encoder.c lzma/lzma_encoder_optimum_fast.c lzma/lzma_encoder_optimum_normal.c
  lzma/lzma_encoder_presets.c rangecoder/price_table.c check/crc32_table.c)
list(TRANSFORM zlib_packer PREPEND "${VORQ_SOURCE_CACHE}/")
list(TRANSFORM lzma_packer PREPEND "${VORQ_SOURCE_CACHE}/xz-utils/src/liblzma/")
target_sources(lib_zlib PRIVATE ${zlib_packer})
target_sources(lib_lzma PRIVATE ${lzma_packer})
target_include_directories(lib_lzma PRIVATE "${VORQ_SOURCE_CACHE}/xz-utils/src/liblzma/check")
target_compile_definitions(lib_lzma PRIVATE HAVE_MF_HC3 HAVE_MF_HC4 HAVE_MF_BT2 HAVE_MF_BT3 HAVE_MF_BT4)
find_package(GTest REQUIRED)
