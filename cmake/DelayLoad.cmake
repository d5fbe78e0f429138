# Delay-loaded system libraries: a DLL named here is loaded at the first call into it, not
# when the process starts. A silent run never makes a window, so it never pays for loading
# the window's libraries (user32, GDI+, COM, the shell, ...).
#
#   delay_load_libraries(OUT_VAR user32 shell32 ...)
# sets OUT_VAR to the delay-import libraries, the delay-load helper, and then the plain import
# libraries, which still provide the constants (GUIDs) that some of them define.
function(delay_load_libraries out)
  string(REGEX REPLACE "gcc(-posix)?$|g\\+\\+(-posix)?$" "" prefix "${CMAKE_CXX_COMPILER}")
  find_program(DELAY_NM NAMES ${prefix}nm REQUIRED)
  find_program(DELAY_DLLTOOL NAMES ${prefix}dlltool REQUIRED)
  set(libs)
  foreach(name IN LISTS ARGN)
    find_library(DELAY_IMPORT_${name} NAMES lib${name}.a REQUIRED)
    set(def ${CMAKE_BINARY_DIR}/delayload/${name}.def)
    set(lib ${CMAKE_BINARY_DIR}/delayload/lib${name}_delay.a)
    # The exports are the functions that the plain import library defines.
    add_custom_command(OUTPUT ${lib}
      COMMAND ${CMAKE_COMMAND} -DNM=${DELAY_NM} -DIMPORT=${DELAY_IMPORT_${name}} -DDLL=${name}.dll -DDEF=${def}
              -P ${PROJECT_SOURCE_DIR}/cmake/WriteExportsDef.cmake
      COMMAND ${DELAY_DLLTOOL} -d ${def} -y ${lib} -D ${name}.dll
      DEPENDS ${DELAY_IMPORT_${name}} ${PROJECT_SOURCE_DIR}/cmake/WriteExportsDef.cmake
      VERBATIM)
    add_custom_target(delay_${name} DEPENDS ${lib})
    add_library(delay::${name} STATIC IMPORTED)
    set_target_properties(delay::${name} PROPERTIES IMPORTED_LOCATION ${lib})
    add_dependencies(delay::${name} delay_${name})
    list(APPEND libs delay::${name})
  endforeach()
  list(APPEND libs delayimp ${ARGN})
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
