#include "tests/support/program_environment.h"

#include "mouse/platform/qt_environment.h"

namespace zarvex::test {

void PrepareProgramEnvironment() {
    prepareQtPlatform();
}

}  // namespace zarvex::test
