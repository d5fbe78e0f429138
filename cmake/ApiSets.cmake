# Import libraries for API sets: functions that the system's core library (kernelbase) also
# exports are imported under their API-set name, so that calling them does not load the
# larger library that exports them under its own name (advapi32, with sechost and the C
# runtime behind it). Windows and Wine resolve an API-set name without loading a file.
#
#   api_set_library(OUT_VAR api-ms-win-core-registry-l1-1-0 RegOpenKeyExW RegCloseKey ...)
# sets OUT_VAR to an imported library that defines the named functions, to be linked before
# the library that would otherwise provide them.
function(api_set_library out dll)
  string(REGEX REPLACE "gcc(-posix)?$|g\\+\\+(-posix)?$" "" prefix "${CMAKE_CXX_COMPILER}")
  find_program(API_SET_DLLTOOL NAMES ${prefix}dlltool REQUIRED)
  set(def ${CMAKE_BINARY_DIR}/apisets/${dll}.def)
  set(lib ${CMAKE_BINARY_DIR}/apisets/lib${dll}.a)
  list(JOIN ARGN "\n" body)
  file(WRITE ${def}.new "LIBRARY ${dll}.dll\nEXPORTS\n${body}\n")
  # Rewritten only when the list changes, so that the library is not rebuilt at every configure.
  file(COPY_FILE ${def}.new ${def} ONLY_IF_DIFFERENT)
  add_custom_command(OUTPUT ${lib}
    COMMAND ${API_SET_DLLTOOL} -d ${def} -l ${lib} -D ${dll}.dll
    DEPENDS ${def}
    VERBATIM)
  add_custom_target(apiset_${dll} DEPENDS ${lib})
  add_library(apiset::${dll} STATIC IMPORTED)
  set_target_properties(apiset::${dll} PROPERTIES IMPORTED_LOCATION ${lib})
  add_dependencies(apiset::${dll} apiset_${dll})
  set(${out} apiset::${dll} PARENT_SCOPE)
endfunction()
