// The calling thread's COM apartment, for the layer's own COM calls.
#pragma once

namespace winlayer {

// True when the thread may create objects: it initialised COM itself, or it belongs to the
// process's multithreaded apartment implicitly because another thread created that.
bool ComUsableOnThread();

}  // namespace winlayer
