# Every NAME.forms of the board and of the tests becomes the header "forms/NAME.h", and one whose
# variables have indices also a setup database, forms/NAME.database.

file(GLOB_RECURSE form_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/reference_board/*.forms ${PROJECT_SOURCE_DIR}/tests/*.forms)
file(GLOB form_compiler ${VORQ_TOOLS}/compile_forms.py ${VORQ_TOOLS}/forms/*.py)

# The board's own.
set(VORQ_SETUP_DATABASE ${VORQ_GENERATED}/forms/setup.database)

foreach(source IN LISTS form_sources)
  cmake_path(GET source STEM name)
  set(outputs ${VORQ_GENERATED}/forms/${name}.h)
  if(name STREQUAL setup)
    list(APPEND outputs ${VORQ_SETUP_DATABASE})
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${VORQ_PYTHON} ${VORQ_TOOLS}/compile_forms.py ${source} ${VORQ_GENERATED}/forms
    DEPENDS ${source} ${form_compiler}
    DEPFILE ${VORQ_GENERATED}/forms/${name}.d
    COMMENT "Compiling ${name}.forms")
  list(APPEND form_outputs ${outputs})
endforeach()
add_custom_target(vorq_forms DEPENDS ${form_outputs})
