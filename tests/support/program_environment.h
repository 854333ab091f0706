#pragma once

namespace zarvex::test {

// Gives the test process the environment its program gives itself before its Qt application
// (tests/support/keyboard and tests/support/mouse each define it with their program's call).
void PrepareProgramEnvironment();

}  // namespace zarvex::test
