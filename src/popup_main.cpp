/*
 * Runs the pop-up client and returns its result as exit status.
 */
#include "platform/resident/popup_client.h"

int main(int argc, char** argv) { return vel::RunPopupClient(argc, argv); }
