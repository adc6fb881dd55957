// The system's session-file environment, with a disk that can fill up or refuse files under one
// directory on demand, and a password database that says what the test wants.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "session_log/session_file_env.h"

namespace ramondi::testing {

class FaultySessionEnv : public SessionFileEnv {
 public:
  // disk_fills: writes under `faulty_dir` take `room` more bytes in all, then fail as on a
  // full disk.
  // flush_fails: the disk takes the bytes but cannot confirm them (an I/O error on fsync).
  enum class Fault { none, full_disk, refuse_files, disk_fills, flush_fails };

  Fault fault = Fault::none;
  std::filesystem::path faulty_dir;                   // the fault hits paths under it only
  std::optional<std::filesystem::path> password_dir;  // the password database's home
  int writes = 0;                                     // write calls that reached the system
  int flushes = 0;                                    // flushes of files to the disk
  std::size_t room = 0;                               // what disk_fills still takes

  std::unique_ptr<SessionFile> open_append(const std::filesystem::path& path,
                                           std::error_code& error) override {
    if (hits(path, Fault::refuse_files)) {
      error = std::make_error_code(std::errc::permission_denied);
      return nullptr;
    }
    return wrap(path, SessionFileEnv::open_append(path, error));
  }
  std::unique_ptr<SessionFile> create_new(const std::filesystem::path& path,
                                          std::error_code& error) override {
    if (hits(path, Fault::refuse_files)) {
      error = std::make_error_code(std::errc::permission_denied);
      return nullptr;
    }
    return wrap(path, SessionFileEnv::create_new(path, error));
  }
  std::optional<std::filesystem::path> password_home() override { return password_dir; }

 private:
  // Forwards to the real file; writes fail with ENOSPC while the disk under it is full.
  class File final : public SessionFile {
   public:
    File(FaultySessionEnv& env, std::filesystem::path path, std::unique_ptr<SessionFile> real)
        : env_(env), path_(std::move(path)), real_(std::move(real)) {}
    std::error_code write(std::string_view bytes, std::size_t& written) override {
      const bool filling = env_.hits(path_, Fault::disk_fills);
      if (env_.hits(path_, Fault::full_disk) || (filling && env_.room == 0)) {
        return std::make_error_code(std::errc::no_space_on_device);
      }
      ++env_.writes;
      const std::error_code error =
          real_->write(filling ? bytes.substr(0, env_.room) : bytes, written);
      if (filling && !error) {
        env_.room -= written;
      }
      return error;
    }
    std::error_code offset(std::uint64_t& offset) override { return real_->offset(offset); }
    std::error_code size(std::uint64_t& size) override { return real_->size(size); }
    std::error_code last_byte(std::optional<char>& byte) override { return real_->last_byte(byte); }
    std::error_code read_at(std::uint64_t offset, std::size_t count, std::string& bytes) override {
      return real_->read_at(offset, count, bytes);
    }
    std::error_code truncate(std::uint64_t size) override { return real_->truncate(size); }
    std::error_code lock() override { return real_->lock(); }
    std::error_code flush() override {
      ++env_.flushes;
      return env_.hits(path_, Fault::flush_fails) ? std::make_error_code(std::errc::io_error)
                                                  : real_->flush();
    }
    std::error_code close() override { return real_->close(); }

   private:
    FaultySessionEnv& env_;
    std::filesystem::path path_;
    std::unique_ptr<SessionFile> real_;
  };

  bool hits(const std::filesystem::path& path, Fault kind) const {
    const std::string dir = faulty_dir.string();
    return fault == kind && path.string().compare(0, dir.size(), dir) == 0;
  }
  std::unique_ptr<SessionFile> wrap(const std::filesystem::path& path,
                                    std::unique_ptr<SessionFile> real) {
    return real ? std::make_unique<File>(*this, path, std::move(real)) : nullptr;
  }
};

}  // namespace ramondi::testing
