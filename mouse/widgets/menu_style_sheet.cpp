#include "mouse/widgets/menu_style_sheet.h"

const QString MenuStyleSheet = QStringLiteral(
    "QMenu{background-color:rgb(70,0,0);border:1px solid rgb(70,0,0);}"
    "QMenu::item{text-align:right;color:rgb(225,225,225);border:1px solid rgb(0,0,0);"
    "background-color:rgb(70,0,0);margin:0px 0px;padding:0px 20px;}"
    "QMenu::item:selected{border:1px solid rgb(255,0,0);background-color:rgb(0,0,0);}"
    "QMenu::item:pressed{border:1px solid rgb(255,0,0);background-color:rgb(90,0,0);}");

const QString RateMenuStyleSheet = QStringLiteral(
    "QMenu{background-color:rgb(70,0,0);border:1px solid rgb(70,0,0);}"
    "QMenu::item{text-align:right;color:rgb(225,225,225);border:1px solid rgb(0,0,0);"
    "background-color:rgb(70,0,0);margin:0px 0px;}"
    "QMenu::item:selected{border:1px solid rgb(255,0,0);background-color:rgb(0,0,0);}"
    "QMenu::item:pressed{border:1px solid rgb(255,0,0);background-color:rgb(90,0,0);}");
