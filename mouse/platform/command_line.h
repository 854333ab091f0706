#pragma once

// Command lines as desktop entries write them in their Exec key: arguments separated by blanks;
// an argument in double quotes may hold blanks, and inside the quotes a backslash takes the next
// character as it is when that is one of " ` $ \ . Field codes (%f %u %F %U %i %c %k and the old
// %d %D %n %N %v %m) are left out, an argument made only of them is dropped, and %% is a %.

#include <QString>
#include <QStringList>

// The program (first) and its arguments; empty when the line holds no program or a quote is not
// closed.
QStringList splitCommandLine(const QString& command);
