# Installing Folivane and FVViewer for one user:
#
#   cmake --install build --prefix ~/.local
#
# puts the three programs, the help file, the viewer's splash picture and the
# two programs' icons into <prefix>/lib/folivane (the string tables and the
# other pictures are built into the programs), the commands folivane and
# fvviewer into <prefix>/bin as links to them, and a menu entry for each
# program into <prefix>/share/applications. Last it writes the install
# manifest into <prefix>/lib/folivane, naming exactly what this install put
# there and the folders it made, so that "folivane uninstall" takes all of
# it away again.
#
# Before anything is copied, every file the install would write is looked
# at: one that is there already must be one an earlier install wrote (its
# manifest names it; a command must still be a link into the program
# folder) and still hold what that install wrote (the manifest records the
# SHA-256 of every file and menu entry). Any other file, a user's own
# script called fvviewer in bin say, or a menu entry the user rewrote,
# stops the install with a message that names it, and nothing is copied.
# Manifests of earlier versions, which record no digests, are read too.
#
# Included once at the end of the top-level CMakeLists.txt; "cmake --install"
# runs this same file again, with FV_INSTALL_STEP set to "check" before the
# files are copied and to "finish" after, for the parts that depend on the
# prefix given then.

if(FV_INSTALL_STEP)
  # The install script runs without the project's policies.
  cmake_policy(VERSION 3.22)
endif()

if(FV_INSTALL_STEP STREQUAL "check")
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(manifest "${root}/${FV_INSTALL_DIR}/fvinstall.manifest")
  set(earlier_files "")
  set(earlier_launchers "")
  set(earlier_links "")
  set(earlier_folders "")
  set(refused "")
  set(changed "")
  # The digests the manifest records, by name: d_<MD5 of the name>.
  function(fv_note_digest name digest)
    string(MD5 key "${name}")
    set(d_${key} "${digest}" PARENT_SCOPE)
  endfunction()
  if(EXISTS "${manifest}" OR IS_SYMLINK "${manifest}")
    set(lines "")
    if(NOT IS_SYMLINK "${manifest}" AND NOT IS_DIRECTORY "${manifest}")
      file(STRINGS "${manifest}" lines)
    endif()
    list(LENGTH lines count)
    set(head "")
    if(count GREATER 0)
      list(GET lines 0 head)
    endif()
    if(head MATCHES "^Folivane install manifest ([123])$")
      set(version "${CMAKE_MATCH_1}")
      foreach(line IN LISTS lines)
        if(line MATCHES "^file (.+)$")
          set(name "${CMAKE_MATCH_1}")
          set(digest "")
          if(version EQUAL 3 AND name MATCHES "^([0-9a-f]+) (.+)$")
            string(LENGTH "${CMAKE_MATCH_1}" length)
            if(length EQUAL 64)
              set(digest "${CMAKE_MATCH_1}")
              set(name "${CMAKE_MATCH_2}")
            endif()
          elseif(version EQUAL 3 AND name MATCHES "^- (.+)$")
            set(name "${CMAKE_MATCH_1}")
          endif()
          list(APPEND earlier_files "${name}")
          if(NOT digest STREQUAL "")
            fv_note_digest("${name}" "${digest}")
          endif()
        elseif(line MATCHES "^launcher ([0-9a-f]+) (/.+)$")
          list(APPEND earlier_launchers "${CMAKE_MATCH_2}")
          string(LENGTH "${CMAKE_MATCH_1}" length)
          if(length EQUAL 64)
            fv_note_digest("${CMAKE_MATCH_2}" "${CMAKE_MATCH_1}")
          endif()
        elseif(line MATCHES "^launcher (/.+)$")
          list(APPEND earlier_launchers "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^link (.+)$")
          list(APPEND earlier_links "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^folder (.+)$")
          list(APPEND earlier_folders "${CMAKE_MATCH_1}")
        endif()
      endforeach()
    else()
      list(APPEND refused "${manifest}")
    endif()
  endif()

  # A file that is there already: a plain file the earlier install named
  # (kind "file" or "launcher") that still holds what it wrote, or a link it
  # named (kind "link") that still leads to target.
  function(fv_check_file path named kind target)
    set(real "$ENV{DESTDIR}${path}")
    if(NOT EXISTS "${real}" AND NOT IS_SYMLINK "${real}")
      return()
    endif()
    if(kind STREQUAL "link")
      if(IS_SYMLINK "${real}" AND "${path}" IN_LIST earlier_links)
        file(READ_SYMLINK "${real}" leads_to)
        if(leads_to STREQUAL target)
          return()
        endif()
        set(changed ${changed} "${real}" PARENT_SCOPE)
        return()
      endif()
    elseif(NOT IS_SYMLINK "${real}" AND NOT IS_DIRECTORY "${real}" AND "${named}" IN_LIST earlier_${kind}s)
      string(MD5 key "${named}")
      if(NOT DEFINED d_${key})
        return()
      endif()
      file(SHA256 "${real}" digest)
      if(digest STREQUAL "${d_${key}}")
        return()
      endif()
      set(changed ${changed} "${real}" PARENT_SCOPE)
      return()
    endif()
    set(refused ${refused} "${real}" PARENT_SCOPE)
  endfunction()

  foreach(name IN LISTS FV_INSTALLED_FILES)
    fv_check_file("${CMAKE_INSTALL_PREFIX}/${FV_INSTALL_DIR}/${name}" "${name}" file "")
  endforeach()
  foreach(program folivane fvviewer)
    fv_check_file("${CMAKE_INSTALL_PREFIX}/bin/${program}" "" link "../${FV_INSTALL_DIR}/${program}")
    set(desktop "${CMAKE_INSTALL_PREFIX}/share/applications/${program}.desktop")
    fv_check_file("${desktop}" "${desktop}" launcher "")
  endforeach()
  if(refused OR changed)
    set(text "Nothing is installed.")
    if(refused)
      list(JOIN refused "\n  " names)
      string(APPEND text " These files are not of an earlier install of Folivane (its install manifest does not "
                         "name them) and would be replaced:\n  ${names}\n")
    endif()
    if(changed)
      list(JOIN changed "\n  " names)
      string(APPEND text " These files were changed after Folivane installed them, so they are yours now, and "
                         "would be replaced:\n  ${names}\n")
    endif()
    message(FATAL_ERROR "${text}Move them away, or choose another prefix.")
  endif()

  # The folders this install makes, and those the earlier install made that
  # are still there: the uninstaller removes them when they are empty again.
  set(FV_MADE_FOLDERS "")
  foreach(folder IN ITEMS "${CMAKE_INSTALL_PREFIX}/bin" "${CMAKE_INSTALL_PREFIX}/${FV_INSTALL_DIR}"
                          "${CMAKE_INSTALL_PREFIX}/share/applications")
    set(missing "")
    while(NOT folder STREQUAL "" AND NOT folder STREQUAL "/" AND NOT EXISTS "$ENV{DESTDIR}${folder}"
          AND NOT IS_SYMLINK "$ENV{DESTDIR}${folder}")
      list(PREPEND missing "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
    foreach(made IN LISTS missing)
      if(NOT made IN_LIST FV_MADE_FOLDERS)
        list(APPEND FV_MADE_FOLDERS "${made}")
      endif()
    endforeach()
  endforeach()
  foreach(made IN LISTS earlier_folders)
    if(IS_DIRECTORY "$ENV{DESTDIR}${made}" AND NOT IS_SYMLINK "$ENV{DESTDIR}${made}" AND NOT made IN_LIST FV_MADE_FOLDERS)
      list(APPEND FV_MADE_FOLDERS "${made}")
    endif()
  endforeach()
  return()
endif()

if(FV_INSTALL_STEP STREQUAL "finish")
  # A desktop entry's Exec argument: quoted, with \ " ` $ escaped inside the
  # quotes, then every \ doubled as the entry's string rules ask; % doubled.
  function(fv_exec_argument path out)
    string(REPLACE "\\" "\\\\" p "${path}")
    foreach(c "\"" "`" "$")
      string(REPLACE "${c}" "\\${c}" p "${p}")
    endforeach()
    string(REPLACE "\\" "\\\\" p "${p}")
    string(REPLACE "%" "%%" p "${p}")
    set(${out} "\"${p}\"" PARENT_SCOPE)
  endfunction()

  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(dir "${CMAKE_INSTALL_PREFIX}/${FV_INSTALL_DIR}")
  set(manifest "Folivane install manifest 3\n")
  foreach(name IN LISTS FV_INSTALLED_FILES)
    file(SHA256 "${root}/${FV_INSTALL_DIR}/${name}" digest)
    string(APPEND manifest "file ${digest} ${name}\n")
  endforeach()

  # A program's menu entry, and its command on PATH: a link into the
  # program folder, so that the program finds its files beside itself.
  function(fv_launcher program name comment categories argument)
    fv_exec_argument("${dir}/${program}" exec)
    string(REPLACE "\\" "\\\\" icon "${dir}/${program}.png")
    set(desktop "${CMAKE_INSTALL_PREFIX}/share/applications/${program}.desktop")
    message(STATUS "Installing: $ENV{DESTDIR}${desktop}")
    file(WRITE "$ENV{DESTDIR}${desktop}"
         "[Desktop Entry]\nType=Application\nVersion=1.0\nName=${name}\nComment=${comment}\n"
         "Exec=${exec}${argument}\nIcon=${icon}\nTerminal=false\nCategories=${categories}\n")
    file(SHA256 "$ENV{DESTDIR}${desktop}" digest)
    message(STATUS "Installing: ${root}/bin/${program}")
    file(CREATE_LINK "../${FV_INSTALL_DIR}/${program}" "${root}/bin/${program}" SYMBOLIC)
    set(manifest "${manifest}launcher ${digest} ${desktop}\nlink ${CMAKE_INSTALL_PREFIX}/bin/${program}\n"
        PARENT_SCOPE)
  endfunction()

  file(MAKE_DIRECTORY "${root}/share/applications" "${root}/bin")
  fv_launcher(folivane Folivane "Make electronic publications from HTML pages" "Office;Publishing;" "")
  fv_launcher(fvviewer FVViewer "Read compiled publications" "Office;Viewer;" " %f")
  foreach(made IN LISTS FV_MADE_FOLDERS)
    string(APPEND manifest "folder ${made}\n")
  endforeach()

  # The manifest last, and whole: written beside its place, then renamed.
  message(STATUS "Installing: ${root}/${FV_INSTALL_DIR}/fvinstall.manifest")
  file(WRITE "${root}/${FV_INSTALL_DIR}/fvinstall.manifest.new" "${manifest}")
  file(RENAME "${root}/${FV_INSTALL_DIR}/fvinstall.manifest.new" "${root}/${FV_INSTALL_DIR}/fvinstall.manifest")
  return()
endif()

set(FV_INSTALL_PROGRAMS folivane fvviewer fvsetup)
set(FV_INSTALL_DATA ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/help.hhz
                    ${CMAKE_SOURCE_DIR}/resources/viewer/pictures/splash.bmp
                    ${CMAKE_SOURCE_DIR}/resources/authoring/pictures/folivane.png
                    ${CMAKE_SOURCE_DIR}/resources/viewer/pictures/fvviewer.png)
foreach(program IN LISTS FV_INSTALL_PROGRAMS)
  if(NOT TARGET ${program})
    return()
  endif()
endforeach()
# The uninstaller finds the menu entries in share/applications of the
# prefix that this folder lies in (kProgramInstallFolder and
# kProgramEntriesFolder in installer/core/uninstaller.h).
set(FV_INSTALL_DIR lib/folivane)
# The manifest names what the two copying rules below install, by the names
# they install it under.
set(names ${FV_INSTALL_PROGRAMS})
foreach(file IN LISTS FV_INSTALL_DATA)
  get_filename_component(name ${file} NAME)
  list(APPEND names ${name})
endforeach()
install(CODE "set(FV_INSTALL_STEP check)
set(FV_INSTALL_DIR \"${FV_INSTALL_DIR}\")
set(FV_INSTALLED_FILES ${names})")
install(SCRIPT ${CMAKE_CURRENT_LIST_FILE})
install(TARGETS ${FV_INSTALL_PROGRAMS} RUNTIME DESTINATION ${FV_INSTALL_DIR})
install(FILES ${FV_INSTALL_DATA} DESTINATION ${FV_INSTALL_DIR})
install(CODE "set(FV_INSTALL_STEP finish)")
install(SCRIPT ${CMAKE_CURRENT_LIST_FILE})
install(CODE "unset(FV_INSTALL_STEP)")
