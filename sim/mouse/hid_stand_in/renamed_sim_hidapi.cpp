// The simulator's hidapi functions under the names of renamed_hidapi.h.
#include "sim/mouse/hid_stand_in/renamed_hidapi.h"
#include "sim/mouse/sim_hidapi.cpp"
