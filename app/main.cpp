#include "startup/Application.h"

#include <malloc.h>

int main(int argc, char** argv) {
    // Pictures are tens of megabytes. By default each one is mapped afresh and handed back on
    // release, so every temporary picture of a render pays for zeroing new pages; keeping them
    // in the heap lets the next picture reuse the memory.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return limner::app::RunApplication(argc, argv);
}
