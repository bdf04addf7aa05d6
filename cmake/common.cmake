# What the firmware build and the native builds share.

set(CMAKE_CXX_STANDARD 23)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Debian's Python modules belong to the system's interpreter, whichever is first on the PATH.
set(VORQ_PYTHON /usr/bin/python3 -B)
set(VORQ_TOOLS ${PROJECT_SOURCE_DIR}/tools)
set(VORQ_GENERATED ${PROJECT_BINARY_DIR}/generated)

find_program(VORQ_CCACHE ccache)
if(VORQ_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${VORQ_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# The settings of our own code; third-party sources do not get them.
add_library(vorq_options INTERFACE)
target_include_directories(vorq_options INTERFACE ${PROJECT_SOURCE_DIR}/src ${VORQ_GENERATED})
target_compile_options(vorq_options INTERFACE
  -Wall -Wextra -Werror -Wnon-virtual-dtor -Wsuggest-override -Wno-missing-field-initializers)

# vorq_sources(<out> <folder>): the C++ sources below a folder. An image's main.cpp and the
# runtime belong to the firmware images alone.
function(vorq_sources out folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$|/uefi/runtime/")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# vorq_layer(<name> [USES <layer>...]): the library vorq_<name>, made of src/<name>/.
function(vorq_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" USES)
  vorq_sources(sources ${PROJECT_SOURCE_DIR}/src/${name})
  if(NOT sources)
    file(CONFIGURE OUTPUT ${VORQ_GENERATED}/empty.cpp CONTENT "")
    set(sources ${VORQ_GENERATED}/empty.cpp)
  endif()
  add_library(vorq_${name} STATIC ${sources})
  list(TRANSFORM layer_USES PREPEND vorq_)
  target_link_libraries(vorq_${name} PUBLIC vorq_options ${layer_USES})
endfunction()
