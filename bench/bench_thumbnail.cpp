// SPDX-License-Identifier: GPL-3.0-or-later
// Thumbnail speed as a file manager sees it: the whole plexora-cli
// thumbnail process (start, read the knot, draw, write the PNG) at the usual
// thumbnail sizes, for the default knot and for the heaviest file a
// download can hold (30 x 29 crossing points, a 5000 x 5000 frame, the
// thickness at the reader's limit). Targets: under 50 ms for the default
// knot; under 0.5 s and 100 MB at 256 px whatever the file says. The
// counter peak_MB is the process's largest resident size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// Runs the thumbnailer; its exit status (or -1), and its peak resident
// size in kilobytes.
int Run(const std::string& program, const std::string& knot, const std::string& out, const std::string& size,
        long& peakKb)
{
    const char* argv[] = {program.c_str(), "thumbnail", knot.c_str(), out.c_str(), size.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The largest knot with a 5000 x 5000 frame and thickness 100, written
// beside the output.
std::string HostileKnot()
{
    std::ifstream in(PLEXORA_BENCH_LARGE_KNOT, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 1020)
        return std::string();
    const int32_t frame = 5000;
    const double thickness = 100.0;
    std::memcpy(&bytes[908], &frame, 4);
    std::memcpy(&bytes[912], &frame, 4);
    std::memcpy(&bytes[1012], &thickness, 8);
    const std::string path = "/tmp/plexora-bench-hostile-" + std::to_string(getpid()) + ".knot";
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void RunThumbnails(benchmark::State& state, const std::string& knot)
{
    const std::string cli = ProgramBeside("plexora-cli");
    const std::string out = "/tmp/plexora-bench-thumbnail-" + std::to_string(getpid()) + ".png";
    const std::string size = std::to_string(state.range(0));
    long peakKb = 0;
    for (auto _ : state) {
        long peak = 0;
        if (knot.empty() || Run(cli, knot, out, size, peak) != 0) {
            state.SkipWithError("plexora-cli thumbnail failed");
            break;
        }
        peakKb = peak > peakKb ? peak : peakKb;
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    unlink(out.c_str());
}

void BM_ThumbnailProcess(benchmark::State& state) { RunThumbnails(state, PLEXORA_BENCH_KNOT); }
BENCHMARK(BM_ThumbnailProcess)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThumbnailHostile(benchmark::State& state)
{
    const std::string knot = HostileKnot();
    RunThumbnails(state, knot);
    if (!knot.empty())
        unlink(knot.c_str());
}
BENCHMARK(BM_ThumbnailHostile)->Arg(128)->Arg(256)->Arg(1024)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
