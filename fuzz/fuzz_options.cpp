// Sanitizer settings every fuzz target runs with. An allocation beyond 1 GiB fails as it does
// in the setup's 32-bit process on Windows (null, or std::bad_alloc), instead of ending the
// run: the code under test must cope with that failure like any other. Fontconfig keeps its
// process-wide configuration until exit; that is no leak of ours.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=1024"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
