// Runs a program and prints its peak memory (maximum resident set size, KB) after whatever the
// program printed, as the last line of standard output.
//
//   velmora_bench_peak <program> [arguments...]
//
// The kernel counts into a process's peak the memory of the process it was started from, as it
// was at the start: a program started straight from the Python script would report at least the
// script's own 20 MB or so. Started from this small program, it reports its own peak.

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program> [arguments...]\n", argv[0]);
        return 2;
    }
    const pid_t child = ::fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        return 2;
    std::fflush(stdout);
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
