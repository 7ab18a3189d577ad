// SPDX-License-Identifier: GPL-3.0-or-later
// Thumbnail speed as a file manager sees it: the whole plexora-cli
// thumbnail process (start, read the knot, draw, write the PNG) for the
// default knot at the usual thumbnail sizes. The target is under 50 ms.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Beside this program in the build's bin/ folder.
std::string ProgramBeside(const char* name)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, size_t(n)) : std::string();
    return path.substr(0, path.rfind('/') + 1) + name;
}

int Run(const std::string& program, const std::string& knot, const std::string& out, const std::string& size)
{
    const char* argv[] = {program.c_str(), "thumbnail", knot.c_str(), out.c_str(), size.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_ThumbnailProcess(benchmark::State& state)
{
    const std::string cli = ProgramBeside("plexora-cli");
    const std::string knot = PLEXORA_BENCH_KNOT;
    const std::string out = "/tmp/plexora-bench-thumbnail-" + std::to_string(getpid()) + ".png";
    const std::string size = std::to_string(state.range(0));
    for (auto _ : state) {
        if (Run(cli, knot, out, size) != 0) {
            state.SkipWithError("plexora-cli thumbnail failed");
            break;
        }
    }
    unlink(out.c_str());
}
BENCHMARK(BM_ThumbnailProcess)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
