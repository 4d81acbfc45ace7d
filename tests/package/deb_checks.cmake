# The Debian package that scripts/package.sh made: what Debian's own checker
# (lintian) says of it, with no error or warning let through; its control
# fields, its dependencies as computed from the executable (plus the OpenGL
# libraries that SDL and libepoxy open at run time), its file list, its
# licence and changelog, and the game unpacked from it, run by name from
# PATH. The executable carries nothing of the build: no path of the source or
# build tree, no run path, no debugging symbols.
# Arguments: -DPACKAGE_DIR=<build-package> -DSOURCE_DIR=<tests folder> -DWORK_DIR=<scratch>
foreach(arg PACKAGE_DIR SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "deb_checks.cmake needs -D${arg}=...")
  endif()
endforeach()
set(root "${WORK_DIR}/root")
set(VZ_BINDIR games)  # Debian's place for games, on every player's PATH
set(GAME "${root}/usr/games/varnek-zolt")
include("${CMAKE_CURRENT_LIST_DIR}/installed_checks.cmake")
fresh_work_dir()

file(GLOB debs "${PACKAGE_DIR}/varnek-zolt_*.deb")
list(LENGTH debs count)
expect_equal("number of varnek-zolt_*.deb in ${PACKAGE_DIR}" "${count}" "1")
set(deb "${debs}")
message(STATUS "checking ${deb}")

function(deb_field field out_var)
  execute_process(COMMAND dpkg-deb -f "${deb}" ${field}
    OUTPUT_VARIABLE value RESULT_VARIABLE code OUTPUT_STRIP_TRAILING_WHITESPACE)
  expect_equal("exit code of dpkg-deb -f ${field}" "${code}" "0")
  set(${out_var} "${value}" PARENT_SCOPE)
endfunction()

# ---- Debian's checker ---------------------------------------------------------
execute_process(COMMAND lintian --fail-on error,warning --display-info "${deb}"
  OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE code)
message(STATUS "lintian: ${said}")
expect_equal("exit code of lintian --fail-on error,warning (${said})" "${code}" "0")

# ---- Control fields -----------------------------------------------------------
file(STRINGS "${PACKAGE_DIR}/CMakeCache.txt" version_line REGEX "^CMAKE_PROJECT_VERSION:")
string(REGEX REPLACE ".*=" "" version "${version_line}")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(deb_name "${deb}" NAME)
expect_equal("file name" "${deb_name}" "varnek-zolt_${version}-1_${arch}.deb")

foreach(pair "Package=varnek-zolt" "Version=${version}-1" "Section=games"
             "Priority=optional" "Architecture=${arch}")
  string(REGEX MATCH "^[^=]+" field "${pair}")
  string(REGEX REPLACE "^[^=]+=" "" want "${pair}")
  deb_field(${field} got)
  expect_equal("${field}" "${got}" "${want}")
endforeach()

deb_field(Maintainer maintainer)
if(NOT maintainer MATCHES "^[^<]+ <[^@ ]+@[^> ]+>$")
  message(FATAL_ERROR "Maintainer is not 'Name <address>': '${maintainer}'")
endif()

# A one-line summary, then a long description of lines that fit 80 columns.
deb_field(Description description)
string(REPLACE "\n" ";" description_lines "${description}")
list(LENGTH description_lines description_count)
list(GET description_lines 0 summary)
if(summary STREQUAL "" OR description_count LESS 3)
  message(FATAL_ERROR "Description needs a summary and a long description:\n${description}")
endif()
foreach(line IN LISTS description_lines)
  string(LENGTH "${line}" length)
  if(length GREATER 80)
    message(FATAL_ERROR "Description line longer than 80 characters: '${line}'")
  endif()
endforeach()

# ---- Dependencies -------------------------------------------------------------
deb_field(Depends depends)
message(STATUS "Depends: ${depends}")
foreach(package libsdl2-2.0-0 libepoxy0 libopenal1 libgl1 libegl1 libc6 libstdc++6)
  string(REPLACE "+" "\\+" pattern "${package}")
  if(NOT depends MATCHES "(^|, )${pattern}( \\(|,|$)")
    message(FATAL_ERROR "Depends does not name ${package}: ${depends}")
  endif()
endforeach()
if(depends MATCHES "-dev( |,|$)")
  message(FATAL_ERROR "Depends names a development package: ${depends}")
endif()

# ---- Files --------------------------------------------------------------------
execute_process(COMMAND dpkg-deb -c "${deb}" OUTPUT_VARIABLE listing RESULT_VARIABLE code)
expect_equal("exit code of dpkg-deb -c" "${code}" "0")
foreach(rel ${vz_installed_files})
  if(NOT listing MATCHES " \\./usr/${rel}\n")
    message(FATAL_ERROR "the package does not hold /usr/${rel}:\n${listing}")
  endif()
endforeach()
if(NOT listing MATCHES "\n?-rwxr-xr-x root/root [^\n]* \\./usr/games/varnek-zolt\n")
  message(FATAL_ERROR "/usr/games/varnek-zolt is not an executable owned by root:\n${listing}")
endif()
if(listing MATCHES " \\./usr/bin/")
  message(FATAL_ERROR "the package holds /usr/bin, which a game leaves alone:\n${listing}")
endif()
string(REGEX MATCHALL " \\./[^\n]*" paths "${listing}")
foreach(path IN LISTS paths)
  if(NOT path MATCHES "^ \\./usr/")
    message(FATAL_ERROR "the package holds a file outside /usr:${path}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -x "${deb}" "${root}" RESULT_VARIABLE code)
expect_equal("exit code of dpkg-deb -x" "${code}" "0")

get_filename_component(tree "${SOURCE_DIR}/.." ABSOLUTE)
file(STRINGS "${GAME}" leaks REGEX "${tree}|${PACKAGE_DIR}")
expect_equal("paths of the source or build tree in the executable" "${leaks}" "")
execute_process(COMMAND readelf -d "${GAME}" OUTPUT_VARIABLE dynamic)
if(dynamic MATCHES "RPATH|RUNPATH")
  message(FATAL_ERROR "the executable carries a run path:\n${dynamic}")
endif()
execute_process(COMMAND readelf -S "${GAME}" OUTPUT_VARIABLE sections)
if(sections MATCHES "\\.debug_|\\.symtab")
  message(FATAL_ERROR "the executable was not stripped")
endif()

# The licence as Debian keeps it, and the changelog whose newest entry is
# this very version.
set(doc "${root}/usr/share/doc/varnek-zolt")
file(STRINGS "${doc}/copyright" format LIMIT_COUNT 1)
expect_equal("first line of the copyright file" "${format}"
             "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
execute_process(COMMAND gzip -dc "${doc}/changelog.Debian.gz" OUTPUT_VARIABLE changelog
  RESULT_VARIABLE code)
expect_equal("exit code of gzip -dc changelog.Debian.gz" "${code}" "0")
string(REGEX MATCH "^[^\n]*" newest "${changelog}")
expect_equal("the changelog's newest entry" "${newest}"
             "varnek-zolt (${version}-1) unstable; urgency=medium")

expect_installed_game("${root}/usr")
