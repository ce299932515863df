// Work shared among threads for the length of one call.
#ifndef WORK_ON_THREADS_H
#define WORK_ON_THREADS_H

#include <cstddef>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

// Calls work(i) once for every i in [0, count): all but the first on
// threads of their own, the first on the calling thread. From the first
// thread that cannot start (or find memory) on, the rest run here too;
// nothing is thrown, so no started thread is left unjoined (which would end
// the process). Returns when all are done.
template <class Work>
void workOnThreads(int count, Work work)
{
    if (count <= 0)
        return;
    std::vector<std::thread> threads;
    int started = 1;
    try {
        // Room first: a thread that cannot start then leaves the others
        // as they were.
        threads.reserve(std::size_t(count - 1));
        for (; started < count; ++started)
            threads.emplace_back(work, started);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    work(0);
    for (int i = started; i < count; ++i)
        work(i);
    for (std::thread& thread : threads)
        thread.join();
}

#endif // WORK_ON_THREADS_H
