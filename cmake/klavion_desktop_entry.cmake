# Install-time script: writes klavion's desktop entry to ${klavion_desktop_entry} (in the build
# folder) with Exec naming the launcher under the prefix of this install, and installs it to
# share/applications.
set(exec "${CMAKE_INSTALL_PREFIX}/bin/klavion")
# Inside the quoted Exec these would need escapes of their own; no usable prefix holds them.
if(exec MATCHES "[\"`$\\\\%]")
  message(FATAL_ERROR "klavion.desktop: the install prefix holds \", `, $, \\ or %: ${exec}")
endif()
file(WRITE "${klavion_desktop_entry}" "[Desktop Entry]
Type=Application
Name=Klavion
Exec=\"${exec}\"
Icon=klavion
Categories=Settings;HardwareSettings;
")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${klavion_desktop_entry}")
