// The test seam of readFileBytes, run by each platform's reader between its
// read and its check that the file stayed the same. Only the platform layer
// calls it.
#pragma once

void runFileReadHook();
