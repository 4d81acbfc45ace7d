# Checks of an installed game, shared by tests/install_prefix.cmake (`cmake
# --install` into a scratch prefix) and tests/package/deb_checks.cmake (the
# Debian package's files, unpacked): every file a desktop looks for is in its
# place, and the game started by name from PATH, away from the build tree,
# behaves as the build's own.
# Needs SOURCE_DIR (the tests folder) and WORK_DIR (scratch); VZ_BINDIR is
# the executable's folder under the prefix: bin, or games in the package.
include("${CMAKE_CURRENT_LIST_DIR}/../render/capture_run.cmake")

if(NOT DEFINED VZ_BINDIR)
  set(VZ_BINDIR bin)
endif()
set(vz_icon_sizes 16 24 32 48 64 128 256)

# What a player's desktop, shell and man look for, under the prefix.
set(vz_installed_files
  ${VZ_BINDIR}/varnek-zolt
  share/applications/varnek-zolt.desktop
  share/metainfo/org.example.varnek_zolt.metainfo.xml
  share/icons/hicolor/scalable/apps/varnek-zolt.svg
  share/man/man6/varnek-zolt.6.gz
  share/doc/varnek-zolt/README.md
  share/doc/varnek-zolt/LICENSE
  share/doc/varnek-zolt/docs/capture.png)
foreach(size ${vz_icon_sizes})
  list(APPEND vz_installed_files share/icons/hicolor/${size}x${size}/apps/varnek-zolt.png)
endforeach()

# Key=value lines the desktop entry must hold (the categories are checked
# on their own: a CMake list cannot hold their semicolons).
set(vz_desktop_keys
  "Type=Application"
  "Name=VARNEK//ZOLT - Orvantis"
  "Exec=varnek-zolt"
  "Icon=varnek-zolt"
  "Terminal=false")

function(expect_installed_files prefix)
  foreach(rel ${vz_installed_files})
    if(NOT EXISTS "${prefix}/${rel}")
      message(FATAL_ERROR "not installed: ${prefix}/${rel}")
    endif()
  endforeach()
  execute_process(COMMAND test -x "${prefix}/${VZ_BINDIR}/varnek-zolt" RESULT_VARIABLE code)
  expect_equal("${prefix}/${VZ_BINDIR}/varnek-zolt is executable (test -x)" "${code}" "0")
  file(READ "${prefix}/share/doc/varnek-zolt/LICENSE" installed)
  file(READ "${SOURCE_DIR}/../LICENSE" licence)
  expect_equal("the installed LICENSE" "${installed}" "${licence}")
endfunction()

# run_from_path(<prefix> <output var> <exit code var> ARGS...): runs
# `varnek-zolt ARGS` found through PATH (the prefix's executable folder on
# it), from an empty folder.
function(run_from_path prefix out_var code_var)
  set(cwd "${WORK_DIR}/elsewhere")
  file(MAKE_DIRECTORY "${cwd}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "PATH=${prefix}/${VZ_BINDIR}:/usr/bin:/bin" varnek-zolt ${ARGN}
    WORKING_DIRECTORY "${cwd}"
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code
    TIMEOUT 120)
  if(err)
    message(STATUS "varnek-zolt ${ARGN}: stderr: ${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${code_var} "${code}" PARENT_SCOPE)
endfunction()

function(expect_runs_from_path prefix)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "PATH=${prefix}/${VZ_BINDIR}:/usr/bin:/bin" sh -c "command -v varnek-zolt"
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  expect_equal("varnek-zolt found on PATH" "${found}" "${prefix}/${VZ_BINDIR}/varnek-zolt")

  run_from_path("${prefix}" out code --smoke-test)
  file(READ "${SOURCE_DIR}/smoke_test.expected" expected)
  expect_equal("exit code of the installed --smoke-test" "${code}" "0")
  expect_equal("report of the installed --smoke-test" "${out}" "${expected}")

  set(image "${WORK_DIR}/from-path.png")
  file(REMOVE "${image}")
  run_from_path("${prefix}" out code --capture "${image}")
  string(STRIP "${out}" out)
  string(REGEX REPLACE ".*\n" "" last "${out}")
  expect_equal("exit code of the installed --capture" "${code}" "0")
  expect_equal("last line of the installed --capture" "${last}" "CAPTURE_OK: ${image}")
  file(READ "${image}" size OFFSET 16 LIMIT 8 HEX)
  expect_equal("width and height of the installed capture" "${size}" "00000500000002d0")
endfunction()

function(expect_desktop_entry prefix)
  set(entry "${prefix}/share/applications/varnek-zolt.desktop")
  execute_process(COMMAND desktop-file-validate "${entry}"
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE code)
  expect_equal("desktop-file-validate ${entry}: exit code (${out})" "${code}" "0")
  expect_equal("desktop-file-validate ${entry}: messages" "${out}" "")
  file(READ "${entry}" content)
  foreach(key IN LISTS vz_desktop_keys)
    string(FIND "\n${content}" "\n${key}\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${entry} lacks the line '${key}'")
    endif()
  endforeach()
  if(NOT content MATCHES "\nCategories=Game.ActionGame.\n")
    message(FATAL_ERROR "${entry} lacks the line 'Categories=Game;ActionGame;'")
  endif()
endfunction()

# PNG signature, then IHDR: width, height (big-endian words), bit depth 8,
# colour type 6 (RGBA: the corners of the tile are transparent).
function(expect_icons prefix)
  foreach(size ${vz_icon_sizes})
    set(icon "${prefix}/share/icons/hicolor/${size}x${size}/apps/varnek-zolt.png")
    file(READ "${icon}" signature LIMIT 8 HEX)
    expect_equal("PNG signature of ${icon}" "${signature}" "89504e470d0a1a0a")
    file(READ "${icon}" header OFFSET 16 LIMIT 10 HEX)
    math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REPLACE "0x" "" side "${side}")
    string(LENGTH "${side}" digits)
    math(EXPR pad "8 - ${digits}")
    string(REPEAT "0" ${pad} zeros)
    expect_equal("size, depth and colour type of ${icon}" "${header}" "${zeros}${side}${zeros}${side}0806")
  endforeach()
  file(READ "${prefix}/share/icons/hicolor/scalable/apps/varnek-zolt.svg" svg)
  if(NOT svg MATCHES "<svg [^>]*viewBox=\"0 0 256 256\"")
    message(FATAL_ERROR "the scalable icon is not a square SVG")
  endif()
endfunction()

# The manual page renders without a warning and keeps up with the README:
# every input of its Controls table, both tool modes and every exit code.
function(expect_manual_page prefix)
  set(page "${prefix}/share/man/man6/varnek-zolt.6.gz")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=200
            man --warnings --nh --nj -E UTF-8 -l -Tutf8 "${page}"
    OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE code)
  expect_equal("man -l ${page}: exit code" "${code}" "0")
  expect_equal("man -l ${page}: warnings" "${warnings}" "")
  # Bold and underline may come as overstrikes; the words are what matter.
  string(ASCII 8 backspace)
  string(REGEX REPLACE ".${backspace}" "" page_lines "${text}")
  string(REGEX REPLACE "[ \t\n]+" " " text "${page_lines}")
  string(FIND "${page_lines}" "\nEXIT STATUS\n" exit_at)
  string(SUBSTRING "${page_lines}" ${exit_at} -1 exit_status)

  # The README's Controls rows, and its exit-code rows wherever they are.
  file(STRINGS "${SOURCE_DIR}/../README.md" readme)
  set(controls "")
  set(codes "")
  set(in_controls FALSE)
  set(header_read FALSE)  # the table's first row names its columns
  foreach(line IN LISTS readme)
    if(line MATCHES "^#+ ")
      string(COMPARE EQUAL "${line}" "### Controls" in_controls)
    elseif(line MATCHES "^\\| ([0-9]+) \\|")
      list(APPEND codes "${CMAKE_MATCH_1}")
    elseif(in_controls AND line MATCHES "^\\| ([^|]*[^ |]) +\\|")
      if(header_read)
        list(APPEND controls "${CMAKE_MATCH_1}")
      endif()
      set(header_read TRUE)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES codes)
  list(LENGTH controls control_count)
  if(control_count LESS 5 OR NOT codes)
    message(FATAL_ERROR "found no Controls table or no exit codes in README.md")
  endif()

  foreach(phrase IN ITEMS "--smoke-test" "--capture PATH" "SMOKE_TEST_OK" "CAPTURE_OK: PATH"
                          "CAPTURE_FAILED: PATH")
    string(FIND "${text}" "${phrase}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the manual page (packaging/varnek-zolt.6.in) does not say "
                          "'${phrase}', which the README says")
    endif()
  endforeach()
  # Each input and each exit code is an item of its own: its tag starts a
  # line and ends it, or is followed by the item's text.
  foreach(input IN LISTS controls)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${input}")
    if(NOT page_lines MATCHES "\n +${pattern}(\n|  )")
      message(FATAL_ERROR "the manual page (packaging/varnek-zolt.6.in) has no control "
                          "'${input}', which the README's Controls table has")
    endif()
  endforeach()
  foreach(code IN LISTS codes)
    if(NOT exit_status MATCHES "\n +${code}(\n|  )")
      message(FATAL_ERROR "the manual page's EXIT STATUS lacks ${code}, which the README lists")
    endif()
  endforeach()
endfunction()

# What software centres read: AppStream's own validator passes it with no
# remark at all (the screenshot's address is not fetched), its id is the
# file's name, and it launches the desktop entry installed beside it.
function(expect_metainfo prefix)
  set(metainfo "${prefix}/share/metainfo/org.example.varnek_zolt.metainfo.xml")
  execute_process(COMMAND appstreamcli validate --no-net --pedantic "${metainfo}"
    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE code)
  expect_equal("appstreamcli validate ${metainfo}: exit code (${out})" "${code}" "0")
  if(out MATCHES "(^|\n)[IWEP]: ")
    message(FATAL_ERROR "appstreamcli validate remarks on ${metainfo}:\n${out}")
  endif()
  file(READ "${metainfo}" content)
  foreach(needle "<id>org.example.varnek_zolt</id>"
                 "<launchable type=\"desktop-id\">varnek-zolt.desktop</launchable>"
                 "<content_rating type=\"oars-1.1\">" "<project_license>Zlib</project_license>")
    string(FIND "${content}" "${needle}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${metainfo} lacks ${needle}")
    endif()
  endforeach()
endfunction()

function(expect_installed_game prefix)
  expect_installed_files("${prefix}")
  expect_runs_from_path("${prefix}")
  expect_desktop_entry("${prefix}")
  expect_metainfo("${prefix}")
  expect_icons("${prefix}")
  expect_manual_page("${prefix}")
endfunction()
