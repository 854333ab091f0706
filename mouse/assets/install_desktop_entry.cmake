# Run by cmake --install: writes share/applications/murion.desktop under the prefix (and DESTDIR)
# given then, its Exec the prefix's launcher.
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/desktop_entry_exec.cmake")
desktop_entry_exec(MURION_EXEC "${CMAKE_INSTALL_PREFIX}/bin/murion")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/murion.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/murion.desktop.in" "${entry}" @ONLY)
