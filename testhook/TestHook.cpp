#include "testhook/TestHook.h"

void StartTestHook() {
    // The hook library and its spy form are not part of this program yet:
    // without the library there is nothing to start.
}
