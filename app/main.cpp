#include "app/driver/Driver.h"

int main(int argc, char** argv) { return drev::driver::Main(argc, argv); }
