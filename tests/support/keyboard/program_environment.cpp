#include "tests/support/program_environment.h"

#include "keyboard/platform/window/qt_environment.h"

namespace zarvex::test {

void PrepareProgramEnvironment() {
    PrepareQtEnvironment();
}

}  // namespace zarvex::test
