#include "presentation/bands.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform_utils.h"

namespace ramondi {

namespace {

// Runs one band; what it throws is kept in `failure`, unless something is kept there already.
void run_band(const std::function<void(int)>& job, int band, std::exception_ptr& failure) {
  try {
    job(band);
  } catch (...) {
    if (!failure) {
      failure = std::current_exception();
    }
  }
}

// Threads that sleep between rounds: waking one costs far less than starting one, and a thread
// woken goes to an idle core, where a new one often starts beside its parent on the busy one.
class Helpers {
 public:
  ~Helpers() {
    {
      const std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) {
      thread.join();
    }
  }

  void run(int bands, int helpers, const std::function<void(int)>& job) {
    const std::lock_guard one_round(_round);  // one caller's bands at a time
    std::unique_lock lock(_mutex);
    _start(helpers);
    _job = &job;
    _bands = bands;
    _next = 0;
    _unfinished = bands;
    lock.unlock();
    _wake.notify_all();
    lock.lock();
    _take_bands(lock);
    _done.wait(lock, [this] { return _unfinished == 0; });
    _job = nullptr;
    if (_failure) {
      std::rethrow_exception(std::exchange(_failure, nullptr));
    }
  }

  // At most `helpers`; as many as were started once no more can be.
  int available(int helpers) {
    const std::lock_guard lock(_mutex);
    return _cannot_start ? std::min(helpers, static_cast<int>(_threads.size())) : helpers;
  }

 private:
  // Up to `helpers` threads in all; with none to be had, the caller runs every band. Once one
  // could not be started no more are tried: the browser build can start none, and each try
  // costs an exception.
  void _start(int helpers) {
    while (!_cannot_start && static_cast<int>(_threads.size()) < helpers) {
      try {
        _threads.emplace_back([this] { _serve(); });
      } catch (const std::system_error&) {
        _cannot_start = true;
      }
    }
  }

  void _serve() {
    std::unique_lock lock(_mutex);
    while (true) {
      _wake.wait(lock, [this] { return _stopping || _next < _bands; });
      if (_stopping) {
        return;
      }
      _take_bands(lock);
    }
  }

  // Runs bands not yet taken, with the lock released while each runs. A band that throws ends
  // as done, and the first such exception reaches the caller once every band has ended: thrown
  // on a helper, it would end the program.
  void _take_bands(std::unique_lock<std::mutex>& lock) {
    while (_next < _bands) {
      const int band = _next++;
      const std::function<void(int)>& job = *_job;
      lock.unlock();
      std::exception_ptr failure;
      run_band(job, band, failure);
      lock.lock();
      if (failure && !_failure) {
        _failure = failure;
      }
      if (--_unfinished == 0) {
        _done.notify_all();
      }
    }
  }

  std::mutex _round, _mutex;
  std::condition_variable _wake, _done;
  std::vector<std::thread> _threads;
  const std::function<void(int)>* _job = nullptr;
  int _bands = 0, _next = 0, _unfinished = 0;
  std::exception_ptr _failure;
  bool _stopping = false;
  bool _cannot_start = false;
};

Helpers& shared_helpers() {
  static Helpers shared;
  return shared;
}

}  // namespace

void run_bands(int bands, int helpers, const std::function<void(int)>& job) {
  if (bands <= 1 || helpers <= 0) {
    std::exception_ptr failure;
    for (int band = 0; band < bands; ++band) {
      run_band(job, band, failure);
    }
    if (failure) {
      std::rethrow_exception(failure);
    }
    return;
  }
  shared_helpers().run(bands, helpers, job);
}

int frame_helpers() {
  // Four threads in all, as many as a player's laptop often has cores. More drew and scaled a
  // whole full-screen frame faster still on one machine of many cores and slower on another,
  // whose next frame paid to take the frame's lines back from the other cores' caches.
  static const int wanted = std::min(4, usable_cores()) - 1;
  return shared_helpers().available(wanted);
}

}  // namespace ramondi
