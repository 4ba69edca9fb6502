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
# there, so that "folivane uninstall" takes all of it away again.
#
# Included once at the end of the top-level CMakeLists.txt; "cmake --install"
# runs this same file again, with FV_INSTALL_STEP set, for the part that
# depends on the prefix given then.

if(FV_INSTALL_STEP)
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
  set(manifest "Folivane install manifest 1\n")
  foreach(name IN LISTS FV_INSTALLED_FILES)
    string(APPEND manifest "file ${name}\n")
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
    message(STATUS "Installing: ${root}/bin/${program}")
    file(CREATE_LINK "../${FV_INSTALL_DIR}/${program}" "${root}/bin/${program}" SYMBOLIC)
    set(manifest "${manifest}launcher ${desktop}\nlink ${CMAKE_INSTALL_PREFIX}/bin/${program}\n" PARENT_SCOPE)
  endfunction()

  file(MAKE_DIRECTORY "${root}/share/applications" "${root}/bin")
  fv_launcher(folivane Folivane "Make electronic publications from HTML pages" "Office;Publishing;" "")
  fv_launcher(fvviewer FVViewer "Read compiled publications" "Office;Viewer;" " %f")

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
install(TARGETS ${FV_INSTALL_PROGRAMS} RUNTIME DESTINATION ${FV_INSTALL_DIR})
install(FILES ${FV_INSTALL_DATA} DESTINATION ${FV_INSTALL_DIR})
# The manifest names what the two rules above install, by the names they
# install it under.
set(names ${FV_INSTALL_PROGRAMS})
foreach(file IN LISTS FV_INSTALL_DATA)
  get_filename_component(name ${file} NAME)
  list(APPEND names ${name})
endforeach()
install(CODE "set(FV_INSTALL_STEP ON)
set(FV_INSTALL_DIR \"${FV_INSTALL_DIR}\")
set(FV_INSTALLED_FILES ${names})")
install(SCRIPT ${CMAKE_CURRENT_LIST_FILE})
install(CODE "unset(FV_INSTALL_STEP)")
