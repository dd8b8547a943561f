// The heap of a program that runs for one command and exits (the
// converter): its buffers are not handed back to the system along the way.
#pragma once

namespace vel {

// Buffers up to 1 MiB (a data file's records, a file read whole, the text
// of an export to a file) come from the heap, not from a mapping of their
// own that is unmapped again when they go; and the heap gives back only
// more than 4 MiB at its top, not the pages the next buffer would take
// fresh. Larger buffers (a file made to blow a reader up) are still mapped
// and given back, so the peak stays as it was. Call first thing in main.
void KeepHeapForShortRun();

}  // namespace vel
