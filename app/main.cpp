#include "app/desktop/Desktop.h"
#include "app/driver/Driver.h"

// One command line for both front ends: the driver reads it and hands the window's modes to the desktop.
int main(int argc, char** argv) { return drev::driver::Main(argc, argv, drev::desktop::Main); }
