#pragma once

// Serves the outside GUI test tool when its hook library is installed: loads
// the hidden spy form. Start-up calls it as its second step.
void StartTestHook();
