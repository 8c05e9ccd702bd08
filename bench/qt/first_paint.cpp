// Measures programs from outside: the time from exec until their main window is mapped and fully
// painted (seen as DAMAGE on the root window), and their peak resident memory. Runs two programs
// interleaved, A B A B ..., after a warm-up, and prints medians, spreads and per-pair ratios.
//
//   first_paint [--pairs N] [--warmup N] PROGRAM_A PROGRAM_B

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// Handed to posix_spawn so that a measured program inherits this environment, including the X
// display it should open.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
  double milliseconds;
  double megabytes;
};

// Watches the root window over one connection that serves all the runs. Call drain before starting
// a program, then waitForFirstPaint, or events from the previous run could be taken for the new
// one's.
class Display {
 public:
  Display() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("no X display");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const auto* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present) throw std::runtime_error("no DAMAGE extension");
    // The server assigns extension event numbers at run time, so the code to compare with is the
    // extension's base plus its own offset.
    damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    // DAMAGE expects the client to announce its version before other requests; the reply itself is
    // not needed and is only freed.
    free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1),
                                        nullptr));
    // Reports the mapping of the root's direct children, which is how a new top-level window is
    // noticed.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    damage_ = xcb_generate_id(connection_);
    // Raw rectangles report each drawing as it happens. The other levels leave out areas already
    // damaged, and would need a subtract after each report.
    xcb_damage_create(connection_, damage_, root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection_);
  }
  ~Display() { xcb_disconnect(connection_); }

  // Waits until a top-level window is mapped and every pixel of it has been drawn.
  bool waitForFirstPaint(std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    // One flag per pixel of the window being followed; while it is empty, no window has been
    // chosen yet.
    std::vector<bool> painted;
    int16_t left = 0, top = 0;
    uint16_t width = 0, height = 0;
    std::size_t remaining = 0;
    while (Clock::now() < deadline) {
      xcb_generic_event_t* event = xcb_poll_for_event(connection_);
      if (!event) {
        // Sleeps for 50 ms at most, so the deadline is still checked when no event arrives.
        pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&ready, 1, 50);
        continue;
      }
      // The top bit marks events sent by another client, so it is masked off to leave the type.
      const uint8_t type = event->response_type & 0x7F;
      if (type == XCB_MAP_NOTIFY && painted.empty()) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        auto* geometry = xcb_get_geometry_reply(
            connection_, xcb_get_geometry(connection_, map->window), nullptr);
        // Skips windows such as menus and tooltips, which bypass the window manager, and 1-pixel
        // helper windows. The geometry is null if the window has already gone.
        if (!map->override_redirect && geometry && geometry->width > 1 && geometry->height > 1) {
          left = geometry->x;
          top = geometry->y;
          width = geometry->width;
          height = geometry->height;
          painted.assign(std::size_t(width) * height, false);
          remaining = painted.size();
        }
        free(geometry);
      } else if (type == damageNotify_ && !painted.empty()) {
        const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        // Clips the damage to the window, both in root coordinates. For a window at x 301, 361
        // wide, damage at x 290, 100 wide, covers columns 301 to 389; with no overlap the loops do
        // not run.
        const int x0 = std::max<int>(damage->area.x, left), y0 = std::max<int>(damage->area.y, top);
        const int x1 = std::min<int>(damage->area.x + damage->area.width, left + width);
        const int y1 = std::min<int>(damage->area.y + damage->area.height, top + height);
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) {
            // This is a proxy into vector<bool>, not a copy, so assigning to it sets the flag.
            // Counting down only on the first hit keeps repeated drawing from being counted twice.
            auto pixel = painted[std::size_t(y - top) * width + std::size_t(x - left)];
            if (!pixel) {
              pixel = true;
              --remaining;
            }
          }
      }
      free(event);
      if (!painted.empty() && remaining == 0) {
        xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
        xcb_flush(connection_);
        return true;
      }
    }
    return false;
  }

  // Drops whatever the last run left in the queue.
  void drain() {
    // The round trip after the subtract makes the server finish earlier requests, so the events
    // they caused are in the queue before it is emptied.
    xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
    xcb_aux_sync();
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) free(event);
  }

 private:
  void xcb_aux_sync() {
    // A cheap request with a reply: the server handles requests in order, so its answer means that
    // all those before it are done.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_damage_damage_t damage_;
  uint8_t damageNotify_;
};

Sample measure(Display& display, const std::string& program) {
  display.drain();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  // Started before the spawn, so creating the process counts towards the time.
  const auto started = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
    throw std::runtime_error("cannot start " + program);
  const bool painted = display.waitForFirstPaint(std::chrono::seconds(20));
  // Taken before the program is told to quit, so its shutdown is not counted.
  const std::chrono::duration<double, std::milli> took = Clock::now() - started;
  ::kill(pid, SIGTERM);
  int status = 0;
  // wait4 fills this for the one child it reaps, so the peak memory is not mixed with that of
  // earlier runs.
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  // Thrown only after the child has been ended and reaped, so a failed run leaves no process
  // behind.
  if (!painted) throw std::runtime_error(program + " showed no painted window");
  // Linux gives ru_maxrss in KiB: 51200 becomes 50.
  return {took.count(), usage.ru_maxrss / 1024.0};
}

// Sorts its own copy, so the caller's order is kept. An even count averages the middle two: 1, 2,
// 4, 9 gives 3. It needs at least one value.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void report(const char* name, const std::vector<Sample>& samples) {
  std::vector<double> times, memory;
  for (const auto& s : samples) {
    times.push_back(s.milliseconds);
    memory.push_back(s.megabytes);
  }
  std::printf("%-10s first paint %7.1f ms (%.1f-%.1f)   peak RSS %6.1f MB (%.1f-%.1f)\n", name,
              median(times), *std::min_element(times.begin(), times.end()),
              *std::max_element(times.begin(), times.end()), median(memory),
              *std::min_element(memory.begin(), memory.end()),
              *std::max_element(memory.begin(), memory.end()));
}

}  // namespace

int main(int argc, char** argv) {
  int pairs = 20, warmup = 3;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--pairs" && i + 1 < argc)
      pairs = std::atoi(argv[++i]);
    else if (word == "--warmup" && i + 1 < argc)
      warmup = std::atoi(argv[++i]);
    else
      programs.push_back(word);
  }
  // At least one pair is required because the medians and minima read from non-empty lists; atoi
  // turns a word that is not a number into 0, which is refused here too.
  if (programs.size() != 2 || pairs < 1) {
    std::fprintf(stderr, "usage: first_paint [--pairs N] [--warmup N] PROGRAM_A PROGRAM_B\n");
    return 2;
  }
  try {
    Display display;
    for (int i = 0; i < warmup; ++i)
      for (const auto& program : programs) measure(display, program);
    std::vector<Sample> a, b;
    std::vector<double> timeRatios, memoryRatios;
    for (int i = 0; i < pairs; ++i) {
      // Running A and B back to back lets slow changes in the machine's load affect both halves of
      // a pair. Each ratio is B over A: 60 ms against 50 ms gives 1.2.
      a.push_back(measure(display, programs[0]));
      b.push_back(measure(display, programs[1]));
      timeRatios.push_back(b.back().milliseconds / a.back().milliseconds);
      memoryRatios.push_back(b.back().megabytes / a.back().megabytes);
    }
    std::printf("%d pairs after %d warm-up runs each; medians (min-max)\n", pairs, warmup);
    report("A baseline", a);
    report("B program", b);
    std::printf("B/A per pair, median: time %.3f (%.3f-%.3f), peak RSS %.3f (%.3f-%.3f)\n",
                median(timeRatios), *std::min_element(timeRatios.begin(), timeRatios.end()),
                *std::max_element(timeRatios.begin(), timeRatios.end()), median(memoryRatios),
                *std::min_element(memoryRatios.begin(), memoryRatios.end()),
                *std::max_element(memoryRatios.begin(), memoryRatios.end()));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "first_paint: %s\n", error.what());
    return 1;
  }
  return 0;
}
