# The browser page's files beside the game's two: the manifest, the icons
# (the game's own, from packaging/icons/) and the service worker, whose cache
# is named after the build so a new build replaces the old copy cleanly.
configure_file(${CMAKE_SOURCE_DIR}/web/manifest.webmanifest "${VZ_WEB_DIR}/manifest.webmanifest" COPYONLY)
foreach(size 32 192 512)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/icons/varnek-zolt-${size}.png
                 "${VZ_WEB_DIR}/icons/varnek-zolt-${size}.png" COPYONLY)
endforeach()
add_custom_command(
  OUTPUT "${VZ_WEB_DIR}/sw.js"
  COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${VZ_WEB_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js.in
          -P ${CMAKE_SOURCE_DIR}/web/stamp_worker.cmake
  DEPENDS varnek-zolt ${CMAKE_SOURCE_DIR}/web/sw.js.in ${CMAKE_SOURCE_DIR}/web/stamp_worker.cmake
          "${VZ_WEB_DIR}/index.html" "${VZ_WEB_DIR}/manifest.webmanifest"
          "${VZ_WEB_DIR}/icons/varnek-zolt-32.png" "${VZ_WEB_DIR}/icons/varnek-zolt-192.png"
          "${VZ_WEB_DIR}/icons/varnek-zolt-512.png"
  VERBATIM)
add_custom_target(vz_service_worker ALL DEPENDS "${VZ_WEB_DIR}/sw.js")
