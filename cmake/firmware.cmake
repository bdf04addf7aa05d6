# UEFI images: the libraries and the freestanding runtime under them, and uefi_image().

include(${CMAKE_CURRENT_LIST_DIR}/libraries.cmake)
find_program(VORQ_WINDRES x86_64-w64-mingw32-windres REQUIRED)

# When it optimises, GCC 12 raises these warnings against sound uses of the standard library.
target_compile_options(vorq_options INTERFACE -O2
  -Wno-maybe-uninitialized -Wno-array-bounds -Wno-restrict -Wno-stringop-overflow
  -Wno-stringop-overread -Wno-free-nonheap-object)

# All of libstdc++.a would bring the unwinder and stdio. The containers need only these members.
set(container_objects tree.o list.o hashtable_c++0x.o hash_bytes.o)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a
                OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
list(TRANSFORM container_objects PREPEND ${VORQ_GENERATED}/ OUTPUT_VARIABLE container_paths)
add_custom_command(
  OUTPUT ${container_paths}
  COMMAND ${CMAKE_AR} x --output ${VORQ_GENERATED} ${libstdcxx} ${container_objects}
  DEPENDS ${libstdcxx}
  COMMENT "Taking the containers out of libstdc++")
add_library(vorq_containers STATIC ${container_paths})
set_target_properties(vorq_containers PROPERTIES LINKER_LANGUAGE CXX)

file(GLOB runtime_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/uefi/runtime/*.cpp)
add_library(vorq_runtime OBJECT ${runtime_sources})
target_link_libraries(vorq_runtime PRIVATE vorq_options)
# The compiler must not turn the body of memcpy or calloc into a call of the same function.
target_compile_options(vorq_runtime PRIVATE -fno-builtin -fno-tree-vectorize)

# uefi_image(<name> [APPLICATION | RUNTIME] SOURCES <file>... [LIBRARIES <target>...]
#            [HII <package list>])
#
# Links <name>.efi, a boot-service driver unless APPLICATION or RUNTIME (a runtime driver, which
# the firmware keeps and moves for the operating system) is given, into the top of the build
# folder. Its sources define ImageMain (uefi/image_main.h). Firmware offers the HII package list to
# the image when it loads it. <name>.symbols is the same image, not stripped.
function(uefi_image name)
  cmake_parse_arguments(PARSE_ARGV 1 image "APPLICATION;RUNTIME" HII "SOURCES;LIBRARIES")
  if(image_HII)
    set(resource ${CMAKE_CURRENT_BINARY_DIR}/${name}_hii)
    file(CONFIGURE OUTPUT ${resource}.rc CONTENT "1 HII \"${image_HII}\"\n")
    add_custom_command(
      OUTPUT ${resource}.o
      COMMAND ${VORQ_WINDRES} --preprocessor=cat ${resource}.rc ${resource}.o
      DEPENDS ${resource}.rc ${image_HII}
      COMMENT "Attaching the HII packages of ${name}")
    list(APPEND image_SOURCES ${resource}.o)
  endif()
  set(subsystem 11)
  if(image_APPLICATION)
    set(subsystem 10)
  elseif(image_RUNTIME)
    set(subsystem 12)
  endif()
  add_executable(${name} ${image_SOURCES})
  set_target_properties(${name} PROPERTIES
    SUFFIX .efi RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE vorq_runtime ${image_LIBRARIES} vorq_contracts)
  target_link_options(${name} PRIVATE
    -nostdlib LINKER:-e,efi_main,--subsystem,${subsystem},--dynamicbase,--gc-sections
    LINKER:--no-insert-timestamp,--disable-auto-import,--exclude-all-symbols)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND cp $<TARGET_FILE:${name}> ${PROJECT_BINARY_DIR}/${name}.symbols
    COMMAND env SOURCE_DATE_EPOCH=0 ${CMAKE_STRIP} $<TARGET_FILE:${name}>)
  add_dependencies(${name} vorq_containers)
endfunction()

# These come after every library of ours, whatever the order among those.
set(CMAKE_CXX_STANDARD_LIBRARIES "${PROJECT_BINARY_DIR}/libvorq_containers.a -lmingwex -lgcc")
