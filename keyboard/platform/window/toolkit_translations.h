#pragma once
// Qt's own texts (the buttons of message boxes, the file and colour dialogs, the overwrite
// question) in the program's language.

#include <string>

// Installs Qt's catalogue "qtbase_<localeName>" ("pt_BR") from Qt's translations folder, in
// place of one an earlier call installed. False, leaving Qt's English texts, for an empty
// name or when there is no such catalogue. GUI thread, with the application object made.
bool LoadToolkitTranslations(const std::string& localeName);
