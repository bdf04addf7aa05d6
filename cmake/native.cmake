# The driver's sources as a Linux library. Exceptions stay on here so that the fake firmware can
# end a call that never returns, such as a reset; the firmware build proves that none is used.

set(VORQ_SANITIZERS "" CACHE STRING "The sanitizers to build with")
if(VORQ_SANITIZERS)
  add_compile_options(-fsanitize=${VORQ_SANITIZERS} -fno-sanitize=vptr -fno-sanitize-recover=all)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${VORQ_SANITIZERS})
endif()
add_link_options(-fuse-ld=mold)

find_package(Freetype REQUIRED)
find_package(PNG REQUIRED)
find_package(LibLZMA REQUIRED)
find_package(GTest REQUIRED)

function(vorq_system_library name)
  add_library(lib::${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(lib::${name} INTERFACE ${ARGN})
endfunction()

vorq_system_library(freetype Freetype::Freetype)
vorq_system_library(png PNG::PNG)
vorq_system_library(zlib ZLIB::ZLIB)
vorq_system_library(lzma LibLZMA::LibLZMA)
vorq_system_library(mbedtls mbedcrypto)
vorq_system_library(uthash)
