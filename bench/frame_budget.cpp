// The frame budget of a whole level: the product started as `soliva --headless --level Stage:0 --seed 7` runs,
// played to its end by a drag script, frame by frame. For each frame the benchmark counts the allocations our
// code makes and times it. The benchmark's own operator new counts on the game's thread; an allocation is ours
// when its first caller outside the C++ standard library lies in the executable (the GPU driver's shader compiler
// allocates on the game's thread too, and the C libraries allocate with malloc: those are not ours).
//
// Frames fall into phases by what the log says, what the flow is asked and when the script touches:
// - loading: up to "--- Game is starting  ---";
// - start: the level's opening and its intro, up to the rest window;
// - resting: the game panel after its intro, before the first touch (nobody touches the screen);
// - play: from the first touch to the level's end; its drag frames run from each touch down to a while after
//   the release, the cascade included;
// - end: from the frame that asks the flow for the out-of-moves or game-over popup on.
// The report gives the allocations per frame of the resting frames (median, max), of the drag frames (median)
// and of all play frames (max), the longest frame after loading and the peak RSS, each against its target.
// With --sites it prints the call stacks that allocated in resting and play frames, most frequent first; with
// --sites-over=N only those of the frames that allocated more than N times, with --sites-frame=N those of frame N.
#include <execinfo.h>
#include <link.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/Application.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/InputScript.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/UniqueIds.hpp"
#include "platform/store/MemorySharedObjectStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"
#include "product/AndroidApplicationStarter.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "support/HeadlessServices.hpp"

// ---- the counting allocator -------------------------------------------------------------------------------------

namespace {

/// Counted while set, on the thread that set it (the game's); other threads never count.
thread_local bool tCounting = false;
/// Inside the counter: its own allocations are not counted.
thread_local bool tInRecorder = false;
std::uint64_t gAllocations = 0;       // of our code
std::uint64_t gOtherAllocations = 0;  // of the other C++ libraries on the game's thread (the GPU driver's compiler)
bool gRecordSites = false;
bool gRecordNow = false;

constexpr int kSiteDepth = 14;
struct Site {
    void* frames[kSiteDepth];
    int depth;
    bool operator<(const Site& other) const {
        if (depth != other.depth) return depth < other.depth;
        return std::memcmp(frames, other.frames, sizeof(void*) * static_cast<std::size_t>(depth)) < 0;
    }
};
std::map<Site, std::uint64_t>* gSites = nullptr;       // of the frames reported
std::map<Site, std::uint64_t>* gFrameSites = nullptr;  // of the frame running
/// Only frames with more allocations than this report their sites; with a frame number, only that frame.
std::uint64_t gSitesOver = 0;
std::size_t gSitesFrame = 0;

/// Where the code of the executable (ours, the libraries linked into it included) and of the C++ standard
/// library lies in memory.
struct CodeRange {
    std::uintptr_t from;
    std::uintptr_t to;
};
std::vector<CodeRange> gOurCode;
std::vector<CodeRange> gRuntime;  // the C and C++ runtime libraries and the loader

bool inRanges(const std::vector<CodeRange>& ranges, const void* address) {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    return std::any_of(ranges.begin(), ranges.end(), [a](const CodeRange& r) { return a >= r.from && a < r.to; });
}

int noteCodeRanges(dl_phdr_info* info, std::size_t, void*) {
    const bool executable = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    bool runtime = false;
    for (const char* name : {"libstdc++", "libc.so", "libgcc_s", "ld-linux", "libm.so"})
        runtime = runtime || (!executable && std::strstr(info->dlpi_name, name) != nullptr);
    if (!executable && !runtime) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
        const std::uintptr_t from = info->dlpi_addr + segment.p_vaddr;
        (executable ? gOurCode : gRuntime).push_back({from, from + segment.p_memsz});
    }
    return 0;
}

/// An allocation is ours when its call stack, as far as it is read, runs through the executable and the runtime
/// libraries only: the GPU driver's shader compiler allocates on the game's thread too, through the same
/// operator new (and through the standard library's code in the executable, which the shared libraries share).
bool isOurs() {
    void* frames[32];
    const int depth = backtrace(frames, 32);
    for (int i = 0; i < depth; ++i)
        if (!inRanges(gOurCode, frames[i]) && !inRanges(gRuntime, frames[i])) return false;
    return true;
}

void noteAllocation() {
    if (!tCounting || tInRecorder) return;
    tInRecorder = true;
    if (!isOurs()) {
        ++gOtherAllocations;
        tInRecorder = false;
        return;
    }
    ++gAllocations;
    if (gRecordNow) {
        Site site{};
        site.depth = backtrace(site.frames, kSiteDepth);
        if (gFrameSites == nullptr) gFrameSites = new std::map<Site, std::uint64_t>();
        ++(*gFrameSites)[site];
    }
    tInRecorder = false;
}

void* allocate(std::size_t size) {
    noteAllocation();
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    noteAllocation();
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    void* p = nullptr;
    if (posix_memalign(&p, align, size == 0 ? 1 : size) != 0) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

// ---- the run ----------------------------------------------------------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;

enum class Phase { Loading, Start, Resting, Play, End };
constexpr const char* kPhaseNames[] = {"loading", "start", "resting", "play", "end"};

/// The rest window: the last seconds before the script's first touch, well after the intro's last tween.
constexpr double kRestFromMs = 6000;
constexpr double kFirstTouchMs = 9000;
/// A drag's frames run from its touch down to this long after its release, the cascade it starts included.
constexpr double kCascadeMs = 1500;
/// Frames the run goes on after the level's end, and the cap of a run that never ends.
constexpr int kFramesAfterEnd = 120;
constexpr int kMaxFrames = 20000;

constexpr std::uint64_t kRestingTarget = 0;
constexpr std::uint64_t kPlayMedianTarget = 8;
constexpr std::uint64_t kPlayMaxTarget = 64;
constexpr double kLongestFrameTargetMs = 50;
constexpr double kPeakRssTargetMb = 64;

struct Frame {
    Phase phase;
    bool dragOrCascade;  ///< a play frame inside a drag's window
    std::uint64_t allocations;
    std::uint64_t others;  ///< of the other C++ libraries
    double ms;
};

/// Grid cells of the first stage on screen: the top-left corner at (39, 193), 81 px a cell.
int cellX(int col) {
    return 39 + 81 * col + 40;
}
int cellY(int row) {
    return 193 + 81 * row + 40;
}

struct Drag {
    double atMs;
    int fromCol, fromRow, toCol, toRow;
};

/// The level's eighteen moves with seed 7: two merges with their cascades (the cyan pairs stacked, then the orange
/// columns side by side), two plain slides, and the corner tile slid right and back until no move is left.
std::vector<Drag> levelDrags() {
    std::vector<Drag> drags = {
        {kFirstTouchMs, 3, 0, 3, 1}, {13500, 1, 1, 1, 2}, {16000, 2, 1, 1, 1}, {20500, 1, 4, 0, 4}};
    for (int i = 0; i < 14; ++i) {
        const double at = 23000 + 2000.0 * i;
        drags.push_back(i % 2 == 0 ? Drag{at, 0, 5, 1, 5} : Drag{at, 1, 5, 0, 5});
    }
    return drags;
}

/// Each drag as the finger moves it: down on the tile, four steps of 50 ms to the next cell, up 100 ms later.
std::string dragScript(const std::vector<Drag>& drags) {
    std::string script;
    char line[64];
    for (const Drag& d : drags) {
        const int x0 = cellX(d.fromCol), y0 = cellY(d.fromRow), x1 = cellX(d.toCol), y1 = cellY(d.toRow);
        std::snprintf(line, sizeof line, "%.0f down %d %d\n", d.atMs, x0, y0);
        script += line;
        for (int k = 1; k <= 4; ++k) {
            std::snprintf(line, sizeof line, "%.0f move %d %d\n", d.atMs + 50 * k, x0 + (x1 - x0) * k / 4,
                          y0 + (y1 - y0) * k / 4);
            script += line;
        }
        std::snprintf(line, sizeof line, "%.0f up %d %d\n", d.atMs + 300, x1, y1);
        script += line;
    }
    return script;
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Summary {
    std::uint64_t median = 0;
    std::uint64_t max = 0;
    double mean = 0;
    std::size_t frames = 0;
};
template <class Pred>
Summary summarize(const std::vector<Frame>& frames, Pred pick) {
    std::vector<std::uint64_t> counts;
    for (const Frame& f : frames)
        if (pick(f)) counts.push_back(f.allocations);
    Summary s;
    s.frames = counts.size();
    if (counts.empty()) return s;
    std::sort(counts.begin(), counts.end());
    s.median = counts[counts.size() / 2];
    s.max = counts.back();
    std::uint64_t total = 0;
    for (const std::uint64_t c : counts) total += c;
    s.mean = static_cast<double>(total) / static_cast<double>(counts.size());
    return s;
}

/// The sites of the frame that ran go to the report if it is reported and allocated more than gSitesOver times.
void keepFrameSites(bool reported, std::uint64_t allocations) {
    if (gFrameSites == nullptr) return;
    if (reported && allocations > gSitesOver) {
        if (gSites == nullptr) gSites = new std::map<Site, std::uint64_t>();
        for (const auto& [site, count] : *gFrameSites) (*gSites)[site] += count;
    }
    gFrameSites->clear();
}

void printSites() {
    if (gSites == nullptr) return;
    std::vector<std::pair<std::uint64_t, const Site*>> sorted;
    for (const auto& [site, count] : *gSites) sorted.emplace_back(count, &site);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("\nAllocation sites of the resting and play frames (most frequent first):\n");
    for (std::size_t i = 0; i < sorted.size() && (i < 60 || gSitesFrame != 0); ++i) {
        const Site& site = *sorted[i].second;
        std::printf("%llu allocations:\n", static_cast<unsigned long long>(sorted[i].first));
        char** names = backtrace_symbols(site.frames, site.depth);
        for (int f = 1; f < site.depth; ++f) std::printf("    %s\n", names != nullptr ? names[f] : "?");
        std::free(names);
    }
}

void printRow(const char* figure, double value, double target, bool met, const char* precision = "%10.0f") {
    std::printf("%-44s ", figure);
    std::printf(precision, value);
    std::printf(" ");
    std::printf(precision, target);
    std::printf("  %s\n", met ? "met" : "MISSED");
}

int runLevel() {
    using namespace platform::runtime;
    Phase phase = Phase::Loading;
    bool levelEnded = false;
    platform::trace::Trace::setSink([&](std::string_view line) {
        if (phase == Phase::Loading && line.find("--- Game is starting") != std::string_view::npos)
            phase = Phase::Start;
    });

    auto headless = bench_support::headlessServices();
    Runtime::Services& services = headless.services;
    platform::time::ManualClock* manual = headless.clock;
    services.sharedObjects = std::make_unique<platform::store::MemorySharedObjectStore>(*services.clock);
    services.system = std::make_unique<FakeSystemServices>();
    services.ids = std::make_unique<SequentialIdGenerator>();
    services.random = std::make_unique<SeededRandomSource>(1);
    Runtime runtime(std::move(services));
    runtime.capabilities.playerType = "Headless";
    runtime.stage().setSize(480, 762);

    const std::vector<Drag> drags = levelDrags();
    const auto inDragWindow = [&drags](double ms) {
        return std::any_of(drags.begin(), drags.end(),
                           [ms](const Drag& d) { return ms >= d.atMs && ms < d.atMs + 300 + kCascadeMs; });
    };
    std::vector<Frame> frames;
    frames.reserve(kMaxFrames);
    {
        HeadlessHost host(runtime, *manual);
        host.setInput(InputScript::parse(dragScript(drags)));
        auto starter = std::make_shared<product::AndroidApplicationStarter>(product::AndroidApplicationStarter::Options{
            .showStats = false,
            .settings = {},
            .launch = {.levelType = std::string("Stage"), .levelIndex = 0, .seed = 7, .parts = {}}});
        runtime.stage().addChild(starter);
        // The level ends when the flow is asked for the popup of its last move.
        platform::events::SubscriptionSet flow;
        const auto listenForTheEnd = [&] {
            auto* managers = puzzle::locator::CommonManagers::instance();
            if (!flow.empty() || managers == nullptr || !managers->eventBus()) return;
            for (const std::string_view type : {puzzle::events::GameFlowEvent::OPEN_OUT_OF_MOVES_POPUP,
                                                puzzle::events::GameFlowEvent::OPEN_GAME_OVER_POPUP})
                flow.add(managers->eventBus()->subscribeDisplay(
                    type, [&levelEnded](platform::display::Event&) { levelEnded = true; }));
        };
        const double startMs = manual->nowMs();
        int afterEnd = 0;
        for (int n = 0; n < kMaxFrames && !runtime.exitRequested() && afterEnd < kFramesAfterEnd; ++n) {
            // The frame about to run is at the clock's next step.
            const double at = manual->nowMs() + HeadlessHost::kFrameMs - startMs;
            if (phase == Phase::Start && at >= kRestFromMs) phase = Phase::Resting;
            if (phase == Phase::Resting && at >= kFirstTouchMs) phase = Phase::Play;
            if (phase != Phase::Loading) listenForTheEnd();
            const Phase counted = phase;
            gRecordNow = gRecordSites && (counted == Phase::Resting || counted == Phase::Play);
            const std::uint64_t before = gAllocations;
            const std::uint64_t othersBefore = gOtherAllocations;
            const auto begin = Clock::now();
            tCounting = true;
            host.run(1);
            tCounting = false;
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            if (levelEnded && phase == Phase::Play) phase = Phase::End;  // this frame asked for the popup
            keepFrameSites((phase == Phase::Resting || phase == Phase::Play) &&
                               (gSitesFrame == 0 || gSitesFrame == frames.size() + 1),
                           gAllocations - before);
            frames.push_back({phase == Phase::End ? Phase::End : counted, counted == Phase::Play && inDragWindow(at),
                              gAllocations - before, gOtherAllocations - othersBefore, ms});
            if (phase == Phase::End) ++afterEnd;
        }
        flow.clear();
        runtime.stage().removeChild(starter);
        starter.reset();
        core::app::Application::resetClassState();
    }
    platform::trace::Trace::setSink({});

    const Summary resting = summarize(frames, [](const Frame& f) { return f.phase == Phase::Resting; });
    const Summary active = summarize(frames, [](const Frame& f) { return f.dragOrCascade; });
    const Summary play = summarize(frames, [](const Frame& f) { return f.phase == Phase::Play; });
    double longest = 0;
    std::size_t longestAt = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].phase != Phase::Loading && frames[i].ms > longest) {
            longest = frames[i].ms;
            longestAt = i + 1;
        }
    const double rss = peakRssMb();
    std::size_t counts[5] = {};
    for (const Frame& f : frames) ++counts[static_cast<int>(f.phase)];

    std::printf("frames: ");
    for (int p = 0; p < 5; ++p) std::printf("%s %zu%s", kPhaseNames[p], counts[p], p < 4 ? ", " : "");
    std::printf(" (%zu of play in drags and their cascades)\n", active.frames);
    if (!levelEnded) std::printf("the level did not end within %d frames\n", kMaxFrames);
    std::printf("\n%-44s %10s %10s\n", "figure", "value", "target");
    printRow("resting: allocations/frame, median", static_cast<double>(resting.median), kRestingTarget,
             resting.median <= kRestingTarget);
    printRow("resting: allocations/frame, max", static_cast<double>(resting.max), kRestingTarget,
             resting.max <= kRestingTarget);
    printRow("play: allocations/frame, median (drags)", static_cast<double>(active.median), kPlayMedianTarget,
             active.median <= kPlayMedianTarget);
    printRow("play: allocations/frame, max", static_cast<double>(play.max), kPlayMaxTarget, play.max <= kPlayMaxTarget);
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].phase == Phase::Play && frames[i].allocations == play.max) {
            std::printf("%-44s %10zu (%.0f ms into the run)\n", "  (frame number)", i + 1,
                        static_cast<double>(i + 1) * platform::runtime::HeadlessHost::kFrameMs);
            break;
        }
    std::size_t over = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].phase == Phase::Play && frames[i].allocations > kPlayMaxTarget) {
            if (over++ == 0) std::printf("%-44s", "  play frames over the max:");
            std::printf(" #%zu (%llu)", i + 1, static_cast<unsigned long long>(frames[i].allocations));
        }
    if (over > 0) std::printf("\n");
    std::printf("%-44s %10.1f (resting %.1f, play %.1f)\n", "allocations/frame, mean (drags)", active.mean,
                resting.mean, play.mean);
    std::uint64_t others = 0;
    for (const Frame& f : frames)
        if (f.phase == Phase::Resting || f.phase == Phase::Play) others += f.others;
    std::printf("%-44s %10llu (not counted above)\n", "other libraries' allocations, rest and play",
                static_cast<unsigned long long>(others));
    printRow("longest frame after loading, ms", longest, kLongestFrameTargetMs, longest <= kLongestFrameTargetMs,
             "%10.1f");
    std::printf("%-44s %10zu\n", "  (frame number)", longestAt);
    printRow("peak RSS, MB", rss, kPeakRssTargetMb, rss < kPeakRssTargetMb, "%10.1f");
    printSites();
    return levelEnded && active.frames > 0 && resting.frames > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    dl_iterate_phdr(noteCodeRanges, nullptr);
    void* warm[4];
    (void)backtrace(warm, 4);  // its first call loads what it needs
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--sites") {
            gRecordSites = true;
        } else if (arg.starts_with("--sites-frame=")) {
            gRecordSites = true;
            gSitesFrame = std::strtoull(argv[i] + arg.find('=') + 1, nullptr, 10);
        } else if (arg.starts_with("--sites-over=")) {
            gRecordSites = true;
            gSitesOver = std::strtoull(argv[i] + arg.find('=') + 1, nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: %s [--sites | --sites-over=N | --sites-frame=N]\n", argv[0]);
            return 2;
        }
    }
    return runLevel();
}
