// Measures programs from outside, through DAMAGE on the root window: the time from exec until
// their main window is mapped and every pixel of it drawn once (first cover), and until its last
// paint (the last damage before a quiet interval: under Wine the first cover is a blank client
// area, the controls come later), and their peak resident memory. Runs two programs in pairs after
// a warm-up, A B then B A in turn, and prints medians, spreads and per-pair ratios; with --bound R
// it exits 3 when the median ratio of the last paints is above R.
//
//   first_paint [--pairs N] [--warmup N] [--quiet MS] [--bound R] PROGRAM_A PROGRAM_B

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
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A single X connection watches the root window while one program at a time is spawned, observed,
// terminated and reaped. measure() ties a run together: it empties the event queue, starts the
// clock, lets Display follow map and damage events, then turns the two time points and the child's
// resource usage into a Sample. main() collects the Samples in two vectors whose equal indexes
// belong to the same pair, and the statistics helpers reduce them for printing. Runs must not
// overlap, since they share the connection, its queue and its one damage object.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
  double firstCover;  // milliseconds from exec
  double lastPaint;
  double megabytes;
};

// When the window was first wholly drawn, and last drawn before the quiet interval.
struct Paints {
  // Arrival time of the damage event that left no pixel undrawn; lastPaint starts equal to it and
  // only moves later.
  Clock::time_point firstCover;
  Clock::time_point lastPaint;
};

class Display {
 public:
  Display() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) throw std::runtime_error("no X display");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const auto* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage || !damage->present) throw std::runtime_error("no DAMAGE extension");
    // The server assigns each extension its event numbers at run time, so the type to compare
    // against is a base plus an offset.
    damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    // DAMAGE expects the client to negotiate a version before its other requests; the reply itself
    // is not needed, only freed.
    free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1),
                                        nullptr));
    // Makes the server report the mapping of the root's children, from which waitForPaints picks
    // its window.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    damage_ = xcb_generate_id(connection_);
    // Raw rectangles bring an event for each drawing operation, even over an area already damaged;
    // the other levels report only changes to the accumulated region, so repaints could go unseen.
    xcb_damage_create(connection_, damage_, root_, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection_);
  }
  ~Display() { xcb_disconnect(connection_); }

  // Waits until a top-level window is mapped and every pixel of it has been drawn, then until no
  // damage has reached it for `quiet`.
  std::optional<Paints> waitForPaints(std::chrono::seconds limit, std::chrono::milliseconds quiet) {
    const auto deadline = Clock::now() + limit;
    // One flag per window pixel, row by row; while it is empty no window has been chosen yet.
    std::vector<bool> painted;
    int16_t left = 0, top = 0;
    uint16_t width = 0, height = 0;
    std::size_t remaining = 0;
    std::optional<Paints> paints;
    while (Clock::now() < deadline) {
      // The quiet interval must also end before the deadline: a window that is covered but keeps
      // painting until then yields nothing.
      if (paints && Clock::now() - paints->lastPaint >= quiet) {
        xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
        xcb_flush(connection_);
        return paints;
      }
      xcb_generic_event_t* event = xcb_poll_for_event(connection_);
      if (!event) {
        // xcb_poll_for_event never blocks, so the loop sleeps on the socket: at most 5 ms once
        // covered, to notice the end of the quiet interval promptly, and 50 ms before that.
        pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&ready, 1, paints ? 5 : 50);
        continue;
      }
      const auto arrived = Clock::now();
      // The top bit marks events sent by another client; masking it leaves the plain type.
      const uint8_t type = event->response_type & 0x7F;
      if (type == XCB_MAP_NOTIFY && painted.empty()) {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        auto* geometry = xcb_get_geometry_reply(
            connection_, xcb_get_geometry(connection_, map->window), nullptr);
        // Override-redirect windows (menus, tooltips) and those one pixel wide or high are passed
        // over. The first window accepted is kept for the whole run. The geometry is null if the
        // window has already gone.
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
        // Damage on the root comes in root coordinates, as does the geometry of the root's child,
        // so the two rectangles can be intersected directly. With a window at x 100, 300 wide,
        // damage at x 50, 100 wide, gives columns 100 to 149; without overlap the loops below do
        // nothing.
        const int x0 = std::max<int>(damage->area.x, left), y0 = std::max<int>(damage->area.y, top);
        const int x1 = std::min<int>(damage->area.x + damage->area.width, left + width);
        const int y1 = std::min<int>(damage->area.y + damage->area.height, top + height);
        if (x0 < x1 && y0 < y1 && paints) paints->lastPaint = arrived;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) {
            // For std::vector<bool> this is a proxy, not a copy, so assigning to it sets the flag.
            // Counting only the flags that change keeps overlapping damage from lowering remaining
            // twice.
            auto pixel = painted[std::size_t(y - top) * width + std::size_t(x - left)];
            if (!pixel) {
              pixel = true;
              --remaining;
            }
          }
        if (!paints && remaining == 0) paints = Paints{arrived, arrived};
      }
      free(event);
    }
    return std::nullopt;
  }

  // Drops whatever the last run left in the queue.
  void drain() {
    // The order matters: clear the accumulated damage, wait for the server to catch up, and only
    // then empty the queue, so that earlier events cannot count towards the next run.
    xcb_damage_subtract(connection_, damage_, XCB_NONE, XCB_NONE);
    xcb_aux_sync();
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) free(event);
  }

 private:
  void xcb_aux_sync() {
    // A round trip: once this reply is in, the events the server sent before it have been received
    // too.
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_damage_damage_t damage_;
  uint8_t damageNotify_;
};

Sample measure(Display& display, const std::string& program, std::chrono::milliseconds quiet) {
  display.drain();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const auto started = Clock::now();
  pid_t pid = 0;
  // posix_spawn does not search PATH, so the program must be given as a path.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
    throw std::runtime_error("cannot start " + program);
  const auto paints = display.waitForPaints(std::chrono::seconds(20), quiet);
  ::kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  // Checked only after the child has been terminated and reaped, so a failed run leaves no process
  // behind.
  if (!paints) throw std::runtime_error(program + " showed no painted window");
  const auto since = [&](Clock::time_point at) {
    return std::chrono::duration<double, std::milli>(at - started).count();
  };
  // Linux gives ru_maxrss in kilobytes: 51200 becomes 50.0.
  return {since(paints->firstCover), since(paints->lastPaint), usage.ru_maxrss / 1024.0};
}

// Takes a copy so that sorting leaves the caller's order, which pairs the samples, untouched. The
// values must not be empty; 3, 1, 10, 2 sort to 1, 2, 3, 10 and give 2.5.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Spread {
  double median, low, high;
};

Spread spread(const std::vector<double>& values) {
  return {median(values), *std::min_element(values.begin(), values.end()),
          *std::max_element(values.begin(), values.end())};
}

std::vector<double> column(const std::vector<Sample>& samples, double Sample::*field) {
  std::vector<double> values;
  for (const auto& s : samples) values.push_back(s.*field);
  return values;
}

// B comes first because it is the numerator: 150 ms against A's 200 ms gives 0.75. Both vectors
// need the same length.
std::vector<double> ratios(const std::vector<Sample>& b, const std::vector<Sample>& a,
                           double Sample::*field) {
  std::vector<double> values;
  for (std::size_t i = 0; i < a.size(); ++i) values.push_back(b[i].*field / a[i].*field);
  return values;
}

void report(const char* name, const std::vector<Sample>& samples) {
  const auto cover = spread(column(samples, &Sample::firstCover));
  const auto last = spread(column(samples, &Sample::lastPaint));
  const auto memory = spread(column(samples, &Sample::megabytes));
  std::printf(
      "%-10s first cover %7.1f ms (%.1f-%.1f)   last paint %7.1f ms (%.1f-%.1f)   "
      "peak RSS %6.1f MB (%.1f-%.1f)\n",
      name, cover.median, cover.low, cover.high, last.median, last.low, last.high, memory.median,
      memory.low, memory.high);
}

void reportRatio(const char* what, const Spread& ratio) {
  std::printf("B/A per pair, median: %-11s %.3f (%.3f-%.3f)\n", what, ratio.median, ratio.low,
              ratio.high);
}

}  // namespace

int main(int argc, char** argv) {
  int pairs = 20, warmup = 3;
  std::chrono::milliseconds quiet(400);
  double bound = 0;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--pairs" && i + 1 < argc)
      pairs = std::atoi(argv[++i]);
    else if (word == "--warmup" && i + 1 < argc)
      warmup = std::atoi(argv[++i]);
    else if (word == "--quiet" && i + 1 < argc)
      quiet = std::chrono::milliseconds(std::atoi(argv[++i]));
    else if (word == "--bound" && i + 1 < argc)
      bound = std::atof(argv[++i]);
    else
      programs.push_back(word);
  }
  // std::atoi turns a word that is no number into 0, which is refused here for pairs and quiet; a
  // warm-up of 0 is allowed and skips those runs.
  if (programs.size() != 2 || pairs < 1 || quiet.count() < 1) {
    std::fprintf(stderr,
                 "usage: first_paint [--pairs N] [--warmup N] [--quiet MS] [--bound R] "
                 "PROGRAM_A PROGRAM_B\n");
    return 2;
  }
  try {
    Display display;
    // The warm-up Samples are discarded.
    for (int i = 0; i < warmup; ++i)
      for (const auto& program : programs) measure(display, program, quiet);
    std::vector<Sample> a, b;
    for (int i = 0; i < pairs; ++i) {
      // Whichever runs second finds the caches the first warmed: each goes first in turn.
      if (i % 2 == 0) {
        a.push_back(measure(display, programs[0], quiet));
        b.push_back(measure(display, programs[1], quiet));
      } else {
        b.push_back(measure(display, programs[1], quiet));
        a.push_back(measure(display, programs[0], quiet));
      }
    }
    std::printf(
        "%d pairs after %d warm-up runs each, each program first in every other pair; "
        "last paint: the last damage before %lld ms of none; medians (min-max)\n",
        pairs, warmup, static_cast<long long>(quiet.count()));
    report("A baseline", a);
    report("B program", b);
    reportRatio("first cover", spread(ratios(b, a, &Sample::firstCover)));
    const auto last = spread(ratios(b, a, &Sample::lastPaint));
    reportRatio("last paint", last);
    reportRatio("peak RSS", spread(ratios(b, a, &Sample::megabytes)));
    // Without --bound the value stays 0 and nothing is judged. With 1.05, a median of 1.02 passes
    // and 1.08 exits with 3, apart from 1 for a failed run and 2 for bad usage.
    if (bound > 0) {
      const bool kept = last.median <= bound;
      std::printf("last paint B/A at most %.2f: %s\n", bound, kept ? "yes" : "NO");
      if (!kept) return 3;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "first_paint: %s\n", error.what());
    return 1;
  }
  return 0;
}
