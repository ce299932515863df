// The main program of the plug-in's tests. The engine keeps a few
// process-wide blocks that it does not return when it is unloaded (its
// allocator would return them with its chunks, but sanitizer builds serve
// every block from the system), and the maker's libraries end their own
// statics at process exit before the engine's unload steps reach them.
// So the tests leave the plug-in and the engine loaded, look for leaks
// while everything is still in place, and end the process without running
// the libraries' exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::fflush(nullptr);
    _exit(result);
}
