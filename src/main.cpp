/*
 * Hands the command line to RunProgram, whose result becomes the exit status.
 */
#include "startup/start_up.h"

int main(int argc, char** argv) { return vel::RunProgram(argc, argv); }
