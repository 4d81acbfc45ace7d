# cmake -DWEB_DIR=... -DTEMPLATE=.../sw.js.in -P stamp_worker.cmake
# Writes WEB_DIR/sw.js with VZ_BUILD_ID set from every file the page serves
# (the worker's FILES, read from the template): the same files give the same
# worker, any change, an icon's alone included, gives a new one.
file(READ "${TEMPLATE}" template)
string(REGEX MATCH "const FILES = \\[[^]]*\\]" list "${template}")
string(REGEX MATCHALL "'[^']+'" quoted "${list}")
if(NOT quoted)
  message(FATAL_ERROR "no FILES list in ${TEMPLATE}")
endif()
set(digests "")
foreach(item ${quoted})
  string(REPLACE "'" "" name "${item}")
  if(name STREQUAL "./")
    continue()
  endif()
  file(SHA256 "${WEB_DIR}/${name}" digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 id "${digests}")
string(SUBSTRING "${id}" 0 16 VZ_BUILD_ID)
configure_file("${TEMPLATE}" "${WEB_DIR}/sw.js" @ONLY)
