# desktop_entry_exec(<variable> <program path>): the path as a desktop entry's Exec value. A path
# with characters that the desktop entry format reserves is quoted as it asks: inside double
# quotes, " ` $ and \ take a backslash, then the value's own escapes double every backslash; % is
# always doubled. A line break cannot be written: the install stops.
function(desktop_entry_exec variable path)
  string(REPLACE "%" "%%" exec "${path}")
  if(exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    set(exec "\"${exec}\"")
    string(REPLACE "\\" "\\\\" exec "${exec}")
  endif()
  if(exec MATCHES "\n")
    message(FATAL_ERROR "desktop entry: the program path ${path} holds a line break")
  endif()
  set(${variable} "${exec}" PARENT_SCOPE)
endfunction()
