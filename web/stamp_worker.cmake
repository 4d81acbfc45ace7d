# cmake -DWEB_DIR=... -DTEMPLATE=.../sw.js.in -P stamp_worker.cmake
# Writes WEB_DIR/sw.js with VZ_BUILD_ID set from the page's files: the same
# files give the same worker, any change gives a new one.
set(digests "")
foreach(name index.html varnek-zolt.js varnek-zolt.wasm manifest.webmanifest)
  file(SHA256 "${WEB_DIR}/${name}" digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 id "${digests}")
string(SUBSTRING "${id}" 0 16 VZ_BUILD_ID)
configure_file("${TEMPLATE}" "${WEB_DIR}/sw.js" @ONLY)
