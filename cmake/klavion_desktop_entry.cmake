# Install-time script: writes klavion's desktop entry to ${klavion_desktop_entry} (in the build
# folder) with Exec naming the launcher under the prefix of this install, and installs it to
# share/applications.
include("${CMAKE_CURRENT_LIST_DIR}/desktop_entry_exec.cmake")
desktop_entry_exec(exec "${CMAKE_INSTALL_PREFIX}/bin/klavion")
file(WRITE "${klavion_desktop_entry}" "[Desktop Entry]
Type=Application
Name=Klavion
Exec=${exec}
Icon=klavion
Categories=Settings;HardwareSettings;
")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${klavion_desktop_entry}")
