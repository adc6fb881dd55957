#include "engine/records_loader.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace ramondi {
namespace {

RecordsRead read_or_unreadable(const std::function<void()>& gate, const RecordsReader& read) {
  try {
    if (gate) {
      gate();
    }
    return read();
  } catch (...) {
    // Out of memory, or a file system that threw: the screen says what it says of a file it
    // could not read, and the next R tries again.
    RecordsRead failed;
    failed.records.unreadable = true;
    return failed;
  }
}

bool ended(const std::future<RecordsRead>& read) {
  return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

void RecordsLoader::start(RecordsReader read) {
  std::erase_if(let_go_, ended);
  if (pending_.valid()) {
    let_go_.push_back(std::move(pending_));
  }
  done_.reset();
  if (in_background_) {
    try {
      pending_ = std::async(std::launch::async, read_or_unreadable, gate, read);
      return;
    } catch (const std::system_error&) {
      // No thread to be had: read in this frame, slow as it is, rather than show nothing.
    }
  }
  done_ = read_or_unreadable(gate, read);
}

std::optional<RecordsRead> RecordsLoader::take(std::chrono::milliseconds wait) {
  std::optional<RecordsRead> taken = std::exchange(done_, std::nullopt);
  if (!taken && pending_.valid() && pending_.wait_for(wait) == std::future_status::ready) {
    taken = pending_.get();
  }
  return taken;
}

}  // namespace ramondi
