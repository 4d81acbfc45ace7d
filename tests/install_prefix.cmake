# `cmake --install` into a scratch prefix, as a player or packager would,
# with no root: the game, its desktop entry, icons, manual page and README
# land in their GNU places, and the installed game, started by name from
# PATH, reports as the build's own.
include("${SOURCE_DIR}/package/installed_checks.cmake")
fresh_work_dir()

get_filename_component(build_dir "${GAME}" DIRECTORY)
if(NOT EXISTS "${build_dir}/cmake_install.cmake")
  message(FATAL_ERROR "no install rules in ${build_dir}, the game's build folder")
endif()
set(prefix "${WORK_DIR}/prefix")
execute_process(
  COMMAND ${CMAKE_COMMAND} --install "${build_dir}" --prefix "${prefix}"
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE code)
expect_equal("exit code of cmake --install (${out})" "${code}" "0")
expect_installed_game("${prefix}")
# The package's own files stay out of a prefix: no games/ beside bin/, no
# Debian copyright or changelog.
foreach(debian_only games share/doc/varnek-zolt/copyright share/doc/varnek-zolt/changelog.Debian.gz)
  if(EXISTS "${prefix}/${debian_only}")
    message(FATAL_ERROR "cmake --install put the package's ${debian_only} in ${prefix}")
  endif()
endforeach()
